// The text catalogue reader over arbitrary bytes: every text the group table
// names, in both request forms and with a small and an unlimited buffer, must
// be read or refused without a crash, an overflow or a huge allocation.
#include "foundation/LocaleGuard.h"
#include "foundation/StringDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr size_t header_size = 10;
constexpr size_t max_groups_tried = 16;
constexpr uint32_t max_numbers_tried = 64;

// Group numbers as the file gives them, read either way round: the reader
// decides the byte order, the fuzzer only needs plausible keys.
uint32_t group_key(const uint8_t* data, size_t size, size_t record, bool little_endian) {
    const size_t at = header_size + record * 8;
    if (at + 2 > size)
        return 0;
    const uint16_t number = little_endian ? uint16_t(data[at] | (data[at + 1] << 8))
                                          : uint16_t((data[at] << 8) | data[at + 1]);
    return uint32_t(number) << 16;
}

void read_all_forms(StringDataFile& file, uint32_t id) {
    std::wstring wide;
    std::string narrow;
    file.read_text(id, wide);
    file.read_text_a(id, narrow);
    wchar_t wide_buffer[16];
    char narrow_buffer[16];
    size_t capacity = sizeof wide_buffer / sizeof wide_buffer[0];
    file.read_text(id, wide_buffer, capacity);
    capacity = sizeof narrow_buffer;
    file.read_text_a(id, narrow_buffer, capacity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // 8-bit texts are converted as UTF-8, as the server does.
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    // fmemopen refuses an empty buffer; an empty temporary file stands in.
    FILE* stream = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (!stream)
        return 0;
    StringDataFile file;
    if (!file.adopt(stream))
        return 0;
    for (const uint32_t edge : {0x00000000u, 0x0000FFFFu, 0xFFFF0001u, 0x00008000u})
        read_all_forms(file, edge);
    for (size_t record = 0; record < max_groups_tried; ++record) {
        for (const bool little_endian : {true, false}) {
            const uint32_t group = group_key(data, size, record, little_endian);
            for (uint32_t number = 1; number <= max_numbers_tried; ++number)
                read_all_forms(file, group | number);
        }
    }
    return 0;
}
