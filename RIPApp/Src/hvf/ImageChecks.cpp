/*
 * Both checks refuse only data that is too small; a wider line or a larger frame passes, and
 * callers read just the page's part of it.
 */
#include "hvf/ImageChecks_private.h"

#include "foundation/ImageMessages.h"
#include "foundation/osl_exception.h"

void check_image_line(const ImageLineMessage& line, int32_t width) {
    if (line.get_pixel_count() < width)
        throw osl_logic_error(L"An image line is narrower than its page.");
}

void check_image_frame(const ImageFrameMessage& frame, int32_t width, int32_t lines,
                       int32_t channels) {
    const ImageFrameMessage::Layout& layout = frame.get_layout();
    const bool planar = channels == 4 && !layout.interleaved;
    // At width 1000 a CMYK row needs 1000 bytes in each plane, or 4000 when interleaved in plane
    // 0.
    const int64_t row_bytes = int64_t(width) * (planar ? 1 : channels);
    bool planes_present = frame.get_plane(0) != nullptr;
    for (int32_t p = 1; planar && p < 4; ++p)
        planes_present = planes_present && frame.get_plane(p) != nullptr;
    if (layout.pixels_per_line < width || layout.lines < lines || layout.line_stride < row_bytes ||
        !planes_present)
        throw osl_logic_error(L"An image frame does not match its page.");
}
