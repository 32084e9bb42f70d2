#pragma once
// Text catalogue files for tests, made with the catalogue compiler's own
// writer, and raw bytes for damaged ones.

#include "CatalogueWriter.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using catalogue_compiler::CatalogueEntry;
using catalogue_compiler::TextKind;

// Writes bytes to folder/name and answers the path.
std::filesystem::path write_file(const std::filesystem::path& folder, const std::string& name,
                                 std::string_view bytes);

// A catalogue of the entries (rising ids) in folder/name.
std::filesystem::path
write_catalogue_file(const std::filesystem::path& folder, const std::string& name,
                     const std::vector<CatalogueEntry>& entries,
                     platform::ByteOrder order = platform::ByteOrder::little_endian,
                     TextKind kind = TextKind::utf16);

} // namespace test_support
