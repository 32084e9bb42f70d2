#pragma once
// The samples of one image line as the raster stages work on them: a row of
// exactly the page's width, in one of three forms.
//
// A line is not trusted to match its page: a line with fewer pixels than the
// page, or without the buffer its page calls for, gives a row whose missing
// samples are 0; a longer line is cut to the page. So a stage never reads or
// writes past a row, whatever lines it is given.

#include "foundation/ImageData.h"
#include "foundation/ImageMessages.h"

#include <cstddef>
#include <cstdint>

enum class RowForm {
    cmyk,   // the interleaved CMYK buffer, 4 bytes a pixel (built from the planes when needed)
    single, // the single-channel (grey) buffer, 1 byte a pixel
    plate,  // separation plane 4, 1 byte a pixel: one plate of a separated page
    rgb,    // the RGB buffer, 3 bytes a pixel, which the colour-conversion stages take
};

constexpr int32_t bytes_per_pixel(RowForm form) {
    return form == RowForm::cmyk ? 4 : form == RowForm::rgb ? 3 : 1;
}

// Bytes of a row of pixels in the form; 0 for a negative count.
size_t row_bytes(RowForm form, int32_t pixels);

// A zeroed row of pixels in the form.
ImageData::Buffer new_row(RowForm form, int32_t pixels);

// Detaches the line's samples in the form as a row of exactly pixels pixels.
ImageData::Buffer take_row(ImageLineMessage& line, RowForm form, int32_t pixels);

// Stores a row in the form; the line must be as wide as the row.
void put_row(ImageLineMessage& line, RowForm form, ImageData::Buffer row);
