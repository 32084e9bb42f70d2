/*
 * Clamps a frame's sizes at zero, checks its layout once as a whole, and then addresses rows
 * without further checks.
 */
#include "rip/raster/FrameRows.h"

#include "colour/ColorTweak.h"
#include "foundation/osl_exception.h"

#include <algorithm>

int32_t frame_width(const ImageFrameMessage& frame) {
    return std::max(frame.get_layout().pixels_per_line, 0);
}

int32_t frame_lines(const ImageFrameMessage& frame) {
    return std::max(frame.get_layout().lines, 0);
}

void check_frame(const ImageFrameMessage& frame, size_t row_bytes, int32_t planes) {
    // An empty frame passes whatever its stride or planes, since no row of it will be touched.
    if (frame_lines(frame) == 0 || row_bytes == 0)
        return;
    const int32_t stride = frame.get_layout().line_stride;
    // The sign is tested first: as a size_t, a stride of -1 would be huge and pass.
    if (stride < 0 || static_cast<size_t>(stride) < row_bytes)
        throw osl_logic_error(L"The frame's lines are longer than its line stride.");
    for (int32_t p = 0; p < planes; ++p)
        if (frame.get_plane(p) == nullptr)
            throw osl_logic_error(L"The frame lacks a plane its page's colours need.");
}

uint8_t* frame_row(const ImageFrameMessage& frame, int32_t plane, int32_t y) {
    // Widened before multiplying: row 50000 at a stride of 50000 lies 2500000000 bytes in, too far
    // for 32 bits.
    return frame.get_plane(plane) +
           static_cast<size_t>(y) * static_cast<size_t>(frame.get_layout().line_stride);
}

void curve_grey_frame(const ImageFrameMessage& frame, const ColorTweak& tweak) {
    const int32_t width = frame_width(frame);
    check_frame(frame, static_cast<size_t>(width), 1);
    for (int32_t y = 0; y < frame_lines(frame) && width > 0; ++y) {
        uint8_t* row = frame_row(frame, 0, y);
        tweak.apply_black_8(row, row, width);
    }
}
