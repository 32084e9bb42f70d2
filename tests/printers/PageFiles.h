#pragma once
// HVF page files for the print-side tests, made with the page store's own
// container and run-length coder: a composite page (grey or CMYK) or a page
// of plates, its pixels from a pattern that differs by line, column and
// channel, stored in strips of the given rows, with the tags the test asks
// for left out.

#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFFile.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace print_test {

struct PageSpec {
    int32_t width = 8;
    int32_t height = 5;
    int32_t rows_per_strip = 2;
    // 1 grey, 4 CMYK: one directory; plates > 0 makes that many plate
    // directories instead.
    int32_t mode = hvf_mode_cmyk;
    int32_t plates = 0;
    double dpi = 300.0;
    std::set<uint16_t> left_out;
    // Strips coded by a printer type's compression: stored raw, with tag
    // 32774 naming the type and this block as tag 32775.
    bool printer_coded = false;
    std::vector<uint8_t> compression_data;
    bool slug = false;
    // Strip offsets of a different length from the byte counts.
    bool mismatched_tables = false;
};

// The sample of channel c (0 for grey and plates) at line y, column x.
inline uint8_t sample(int32_t page_seed, int32_t c, int32_t y, int32_t x) {
    return uint8_t(page_seed * 31 + c * 64 + y * 7 + x * 3);
}

// One decoded line as the print side hands it on: CMYK interleaved 4 bytes
// a pixel, grey and plates 1 byte.
inline std::vector<uint8_t> expected_line(const PageSpec& spec, int32_t seed, int32_t y,
                                          int32_t plate = 0) {
    const int32_t bpp = spec.plates == 0 && spec.mode == hvf_mode_cmyk ? 4 : 1;
    std::vector<uint8_t> line(size_t(spec.width) * size_t(bpp));
    for (int32_t x = 0; x < spec.width; ++x)
        for (int32_t c = 0; c < bpp; ++c)
            line[size_t(x * bpp + c)] = sample(seed, bpp == 1 ? plate : c, y, x);
    return line;
}

inline void write_page_file(const std::wstring& path, const PageSpec& spec, int32_t seed = 0) {
    TIFFFile file;
    file.open(path, true, true);
    const int32_t directories = spec.plates > 0 ? spec.plates : 1;
    const int32_t strips = (spec.height + spec.rows_per_strip - 1) / spec.rows_per_strip;
    for (int32_t ifd = 0; ifd < directories; ++ifd) {
        const bool cmyk = spec.plates == 0 && spec.mode == hvf_mode_cmyk;
        std::vector<uint32_t> offsets;
        std::vector<uint32_t> counts;
        for (int32_t s = 0; s < strips; ++s) {
            std::vector<uint8_t> coded(
                size_t(spec.rows_per_strip) *
                size_t(packbits_max_row_size(spec.width) * 4 + spec.width * 4));
            uint8_t* out = coded.data();
            std::vector<uint8_t> work(size_t(spec.width));
            for (int32_t y = s * spec.rows_per_strip;
                 y < std::min(spec.height, (s + 1) * spec.rows_per_strip); ++y) {
                const std::vector<uint8_t> line = expected_line(spec, seed, y, ifd);
                if (spec.printer_coded) {
                    std::copy(line.begin(), line.end(), out);
                    out += line.size();
                } else if (cmyk) {
                    packbits_encode_cmyk(line.data(), out, work.data(), spec.width);
                } else {
                    const uint8_t* in = line.data();
                    packbits_encode(in, out, spec.width);
                }
            }
            const auto length = uint32_t(out - coded.data());
            counts.push_back(length);
            offsets.push_back(file.write_data(length, coded.data()));
        }
        const auto add_short = [&](uint16_t tag, uint16_t value) {
            if (!spec.left_out.count(tag))
                file.add_tag(uint32_t(ifd), tag, tiff_short, 1, &value);
        };
        const auto add_long = [&](uint16_t tag, uint32_t value) {
            if (!spec.left_out.count(tag))
                file.add_tag(uint32_t(ifd), tag, tiff_long, 1, &value);
        };
        add_long(hvf_tag::image_width, uint32_t(spec.width));
        add_long(hvf_tag::image_length, uint32_t(spec.height));
        add_short(hvf_tag::photometric, cmyk ? 5 : 0);
        add_long(hvf_tag::rows_per_strip, uint32_t(spec.rows_per_strip));
        const uint32_t resolution[2] = {uint32_t(spec.dpi * 10000), 10000};
        for (const uint16_t tag : {hvf_tag::x_resolution, hvf_tag::y_resolution})
            if (!spec.left_out.count(tag))
                file.add_tag(uint32_t(ifd), tag, tiff_rational, 1, resolution);
        add_short(hvf_tag::resolution_unit, 2);
        if (spec.mismatched_tables)
            offsets.push_back(offsets.back());
        if (!spec.left_out.count(hvf_tag::strip_offsets))
            file.add_tag(uint32_t(ifd), hvf_tag::strip_offsets, tiff_long, uint32_t(offsets.size()),
                         offsets.data());
        if (!spec.left_out.count(hvf_tag::strip_byte_counts))
            file.add_tag(uint32_t(ifd), hvf_tag::strip_byte_counts, tiff_long,
                         uint32_t(counts.size()), counts.data());
    }
    if (spec.printer_coded) {
        const std::string name = "Test Press";
        file.add_tag(0, hvf_tag::compression_type, tiff_ascii, uint32_t(name.size() + 1),
                     name.c_str());
        if (!spec.compression_data.empty())
            file.add_tag(0, hvf_tag::compression_data, tiff_byte,
                         uint32_t(spec.compression_data.size()), spec.compression_data.data());
    }
    if (spec.slug) {
        const int32_t values[5] = {1, -2, 3, -4, 5};
        file.add_tag(0, hvf_tag::slug_location, tiff_slong, 5, values);
    }
    file.close();
}

} // namespace print_test
