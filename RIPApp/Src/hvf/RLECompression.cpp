/*
 * Codes strips of raster lines with PackBits, one coded row per channel. Prepare must succeed for
 * at least the same width before CompressCMYK, which gathers each channel in work_; CompressGray
 * reads its lines directly. The output buffer is the caller's, and GetMaxSize gives the size it
 * may need.
 */
#include "hvf/RLECompression.h"

#include "foundation/HvObject.h"
#include "hvf/PackBits.h"

#include <algorithm>
#include <new>

namespace {

constexpr int64_t strip_bytes = 1048576;

int32_t finish(uint8_t* start, uint8_t* end, int32_t* coded_length) {
    const auto length = static_cast<int32_t>(end - start);
    if (coded_length != nullptr)
        *coded_length = length;
    return length;
}

} // namespace

void* RLECompression::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvCompression::interface_name))
        return static_cast<IHvCompression*>(this);
    return nullptr;
}

int32_t RLECompression::GetLinesPerStrip(int32_t width, int32_t bytes_per_pixel) {
    const int64_t line = int64_t(width) * bytes_per_pixel;
    // A line of 5000 pixels of 4 bytes gives 1048576 / 20000 = 52 lines. A line longer than
    // strip_bytes gives 0, as an empty one does.
    return line > 0 ? static_cast<int32_t>(strip_bytes / line) : 0;
}

int32_t RLECompression::GetMaxSize(int32_t width, int32_t bytes_per_pixel, int32_t lines) {
    // The row bound applies to each channel: for width 1000 it is 1000 + 8 + 1 = 1009, so a CMYK
    // line needs up to 4036 bytes.
    return lines * bytes_per_pixel * packbits_max_row_size(width);
}

bool RLECompression::Prepare(int32_t width, int32_t bytes_per_pixel, int32_t) {
    if (bytes_per_pixel <= 1)
        return true;
    if (!work_ || work_size_ < width) {
        // One channel is gathered at a time, so width bytes are enough for any pixel size. A
        // failed allocation leaves work_ null, and the answer is false.
        work_.reset(new (std::nothrow) uint8_t[size_t(std::max(width, 0))]);
        work_size_ = work_ ? width : 0;
    }
    return work_ != nullptr;
}

int32_t RLECompression::CompressCMYK(int32_t width, int32_t lines, uint8_t** line_pointers,
                                     uint8_t* output, int32_t* coded_length) {
    uint8_t* out = output;
    for (int32_t i = 0; i < lines; ++i)
        packbits_encode_cmyk(line_pointers[i], out, work_.get(), width);
    return finish(output, out, coded_length);
}

int32_t RLECompression::CompressGray(int32_t width, int32_t lines, uint8_t** line_pointers,
                                     uint8_t* output, int32_t* coded_length) {
    uint8_t* out = output;
    for (int32_t i = 0; i < lines; ++i) {
        const uint8_t* row = line_pointers[i];
        // Moves row, a local copy, so the caller's line_pointers stay unchanged.
        packbits_encode(row, out, width);
    }
    return finish(output, out, coded_length);
}
