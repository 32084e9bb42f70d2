#pragma once
// A filesystem path as the server's wide strings hold it (UTF-8 decoded).

#include "platform/Unicode.h"

#include <filesystem>
#include <string>

namespace test_support {

inline std::wstring wide(const std::filesystem::path& path) {
    return platform::from_utf8(path.string());
}

} // namespace test_support
