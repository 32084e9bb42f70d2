#include "jobs/JobArchiveProbe.h"

#include "foundation/FolderSpec.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr std::array<uint8_t, 8> signature = {0x89, 0x5A, 0x65, 0x6C, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t native_order_word = 0x01020304;
constexpr size_t header_size = 20;
// A directory of no entries: its count and the offset of the next one.
constexpr uint64_t smallest_directory = 2 + 8;

uint64_t first_directory_offset(const uint8_t* bytes, bool same_order) {
    uint8_t field[8];
    std::memcpy(field, bytes, 8);
    if (!same_order)
        std::reverse(field, field + 8);
    uint64_t value;
    std::memcpy(&value, field, 8);
    return value;
}

} // namespace

bool opens_as_job_archive(const std::wstring& path) {
    try {
        FolderSpec folder;
        std::wstring name;
        split_file_path_str(path, folder, name);
        if (folder.is_empty())
            return false;
        std::unique_ptr<FileRef> file = folder.open_file(name, 2, 0, true, true, false);
        std::array<uint8_t, header_size> header;
        if (file->read(header.data(), header_size) != header_size)
            return false;
        if (!std::equal(signature.begin(), signature.end(), header.begin()))
            return false;
        uint32_t word;
        std::memcpy(&word, header.data() + 8, 4);
        const uint64_t offset = first_directory_offset(header.data() + 12, word == native_order_word);
        if (offset == 0)
            return true;
        const uint64_t size = folder.get_file_size(name);
        return offset >= header_size && size >= smallest_directory && offset <= size - smallest_directory;
    } catch (const osl_exception&) {
        return false;
    }
}
