/*
 * Writes test files from raw bytes or from catalogue entries, the latter turned into bytes by the
 * catalogue compiler first.
 */
#include "support/CatalogueFixture.h"

#include <fstream>
#include <stdexcept>

namespace test_support {

std::filesystem::path write_file(const std::filesystem::path& folder, const std::string& name,
                                 std::string_view bytes) {
    const auto path = folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, as write does nothing on a failed stream.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    // The stream closes on return, so the caller can read the whole file.
    return path;
}

std::filesystem::path write_catalogue_file(const std::filesystem::path& folder,
                                           const std::string& name,
                                           const std::vector<CatalogueEntry>& entries,
                                           platform::ByteOrder order, TextKind kind) {
    return write_file(folder, name, catalogue_compiler::write_catalogue(entries, order, kind));
}

} // namespace test_support
