// HVF page files over arbitrary bytes, read as a submitted job reads them
// (HVFFileReader) and as the print side does (TIFFUtil): every getter answers
// or raises its own error, strip tables only name strips inside the file, and
// the strips decode as PackBits rows without passing their data or a row.
#include "foundation/osl_exception.h"
#include "hvf/HVFFileReader.h"
#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFFile.h"
#include "hvf/TIFFUtil.h"
#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const osl_exception&) {
    }
}

void read_as_job(const std::wstring& path) {
    guarded([&] {
        HVFFileReader reader(path);
        int32_t width = 0, length = 0;
        double x = 0, y = 0;
        guarded([&] { reader.get_size(width, length); });
        guarded([&] { reader.get_resolution(x, y); });
        std::vector<uint8_t> block;
        guarded([&] { reader.get_compression_data(block); });
        guarded([&] { reader.get_settings_block(block); });
        for (const uint16_t tag :
             {hvf_tag::colour_text, hvf_tag::printer_type, hvf_tag::media, hvf_tag::ink_names})
            guarded([&] { reader.get_text(tag); });
    });
}

// Decodes the strip's rows of one byte a pixel, as far as its data goes.
void decode_strip(const std::vector<uint8_t>& strip, int32_t width) {
    std::vector<uint8_t> row(static_cast<size_t>(width));
    const uint8_t* src = strip.data();
    const uint8_t* const end = strip.data() + strip.size();
    while (src < end) {
        uint8_t* dst = row.data();
        packbits_decode(src, end, dst, width);
        if (src > end)
            __builtin_trap();
    }
}

void read_as_printer(const std::wstring& path, size_t file_size) {
    TIFFFile file;
    guarded([&] { file.open(path, false, true); });
    if (!file.is_open())
        return;
    TIFFUtil util(&file, path);
    for (uint32_t ifd = 0; ifd < std::min<uint32_t>(file.ifd_count(), 16); ++ifd) {
        guarded([&] {
            int32_t width = 0, length = 0;
            bool unit = false;
            double x = 0, y = 0;
            guarded([&] { util.get_page_geometry(ifd, width, length, unit, x, y); });
            uint32_t rows = 0, offsets = 0, counts = 0;
            util.get_strip_info(ifd, rows, offsets, counts, false);
            std::vector<uint32_t> offset_table, count_table;
            util.get_strip_tables(ifd, offsets, offset_table, counts, count_table);
            for (size_t k = 0; k < std::min(offset_table.size(), count_table.size()); ++k) {
                if (count_table[k] > file_size)
                    __builtin_trap(); // the tables were checked against the file
                std::vector<uint8_t> strip(count_table[k]);
                file.read_at(offset_table[k], count_table[k], strip.data());
                if (width > 0 && width <= 65536)
                    decode_strip(strip, width);
            }
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::ScratchFolder scratch("hvf-fuzz");
    const std::string file_name = scratch.file("00000001 001.hvf");
    fuzz_support::write_scratch(file_name, data, size);
    const std::wstring path = platform::from_utf8(file_name);
    read_as_job(path);
    read_as_printer(path, size);
    return 0;
}
