// The TIFF container over arbitrary bytes, in both header forms: the file
// opens or is refused with its own error, and every value of the tags that
// page files and images use reads, in every wanted type, or is refused,
// without a crash, an endless chain or an allocation beyond the file.
#include "foundation/osl_exception.h"
#include "hvf/TIFFFile.h"
#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr uint16_t wanted_types[] = {tiff_byte,  tiff_ascii,    tiff_short,  tiff_long,
                                     tiff_slong, tiff_rational, tiff_double, tiff_wide};

void read_tag(TIFFFile& file, uint32_t ifd, uint16_t tag, size_t file_size) {
    uint32_t count = 0;
    try {
        count = file.get_count(ifd, tag);
    } catch (const osl_exception&) {
        return;
    }
    // A count the file could not hold was refused above.
    if (count > file_size + 4)
        __builtin_trap();
    std::vector<uint64_t> room(size_t(count) + 1);
    for (const uint16_t type : wanted_types) {
        try {
            file.get_tag(ifd, tag, count, type, tiff_element_size(type), room.data());
        } catch (const osl_exception&) {
        }
    }
    std::vector<wchar_t> text(size_t(count) + 1);
    try {
        file.get_wide_tag(ifd, tag, count + 1, text.data());
    } catch (const osl_exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::ScratchFolder scratch("tiff-fuzz");
    const std::string file_name = scratch.file("input.tif");
    fuzz_support::write_scratch(file_name, data, size);
    for (const bool variant : {false, true}) {
        TIFFFile file;
        try {
            file.open(platform::from_utf8(file_name), false, variant);
        } catch (const osl_exception&) {
            continue;
        }
        for (uint32_t ifd = 0; ifd < std::min<uint32_t>(file.ifd_count(), 20); ++ifd) {
            for (uint16_t tag = 254; tag <= 340; ++tag)
                read_tag(file, ifd, tag, size);
            for (uint16_t tag = 32768; tag <= 32776; ++tag)
                read_tag(file, ifd, tag, size);
        }
        uint8_t strip[64];
        for (const uint32_t offset : {0u, uint32_t(size / 2), uint32_t(size), 0xFFFFFFF0u}) {
            try {
                file.read_at(offset, sizeof strip, strip);
            } catch (const osl_exception&) {
            }
        }
    }
    return 0;
}
