#pragma once
// Page, line and frame messages for the page-store stage tests.

#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/PageMessages.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hvf_test {

using Bytes = std::vector<uint8_t>;

inline PageBeginMessage* page_begin(int32_t width, int32_t lines, double dpi, int32_t page_number,
                                    int32_t mode) {
    PageGeometry geometry;
    geometry.pixels_per_line = width;
    geometry.lines = lines;
    geometry.x_resolution = dpi;
    geometry.y_resolution = dpi;
    return new PageBeginMessage(geometry, page_number, L"", 1, mode);
}

inline ImageData::Buffer buffer_of(const Bytes& bytes) {
    ImageData::Buffer b(new uint8_t[bytes.size()]);
    std::memcpy(b.get(), bytes.data(), bytes.size());
    return b;
}

// A line of interleaved CMYK pixels.
inline ImageLineMessage* cmyk_line(const Bytes& pixels) {
    auto* line = new ImageLineMessage(int32_t(pixels.size() / 4));
    line->put_cmyk(buffer_of(pixels));
    return line;
}

inline ImageLineMessage* gray_line(const Bytes& pixels) {
    auto* line = new ImageLineMessage(int32_t(pixels.size()));
    line->put_gray(buffer_of(pixels));
    return line;
}

// A line of a separated page: its plate in plane 4.
inline ImageLineMessage* plate_line(const Bytes& pixels) {
    auto* line = new ImageLineMessage(int32_t(pixels.size()));
    line->put_separation(4, buffer_of(pixels));
    return line;
}

} // namespace hvf_test
