#pragma once
// What the archive and list tests share: the server's English texts and
// whole files (byte strings as hex: support/ByteStrings.h).

#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"
#include "support/ByteStrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace archive_test {

// The catalogue the build puts into the program folder, so that errors carry
// their real texts.
inline void open_english_texts() {
    ASSERT_TRUE(test_support::open_english_catalogue());
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_bytes(const std::filesystem::path& path, std::string_view data) {
    std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
}

} // namespace archive_test
