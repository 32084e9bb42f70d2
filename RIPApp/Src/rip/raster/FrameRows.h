#pragma once
// The rows of an ImageFrameMessage as the colour stages walk them: every
// row at its plane's start plus y times the line stride, checked against the
// layout before any is touched, so a stage never reads or writes past the
// rows a frame describes.

#include "foundation/ImageMessages.h"

#include <cstddef>
#include <cstdint>

class ColorTweak;

// osl_logic_error unless each of the first planes planes is set and each
// line of row_bytes bytes fits within the line stride. Negative sizes count
// as 0.
void check_frame(const ImageFrameMessage& frame, size_t row_bytes, int32_t planes);

int32_t frame_width(const ImageFrameMessage& frame);
int32_t frame_lines(const ImageFrameMessage& frame);

// Row y of the plane; check_frame first.
uint8_t* frame_row(const ImageFrameMessage& frame, int32_t plane, int32_t y);

// A grey frame's one channel, in its first plane, through the tweak's black
// curve, row by row.
void curve_grey_frame(const ImageFrameMessage& frame, const ColorTweak& tweak);
