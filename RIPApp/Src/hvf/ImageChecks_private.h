#pragma once
// What the page stages check of the image data that reaches them, so that a
// line or frame smaller than its page is refused (osl_logic_error) before
// any of it is read.

#include <cstdint>

class ImageFrameMessage;
class ImageLineMessage;

void check_image_line(const ImageLineMessage& line, int32_t width);
// channels: 4 for CMYK (interleaved in plane 0, or planes 0 to 3), 1 for a
// single plane.
void check_image_frame(const ImageFrameMessage& frame, int32_t width, int32_t lines,
                       int32_t channels);
