/*
 * Moves sample rows out of and into image lines, fitting them to the width the caller asks for.
 * take_row detaches the line's buffer and reuses it when the widths agree, otherwise copies what
 * fits into a zeroed row; put_row is the way back for the same form.
 */
#include "RasterRows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t plate_plane = 4;

ImageData::Buffer detach(ImageLineMessage& line, RowForm form) {
    switch (form) {
    case RowForm::cmyk:
        return line.take_cmyk();
    case RowForm::single:
        return line.take_gray();
    case RowForm::plate:
        return line.get_separation(plate_plane);
    case RowForm::rgb:
        return line.take_rgb();
    }
    return {};
}

} // namespace

size_t row_bytes(RowForm form, int32_t pixels) {
    return pixels > 0 ? static_cast<size_t>(pixels) * static_cast<size_t>(bytes_per_pixel(form))
                      : 0;
}

// The trailing parentheses zero the array, which take_row relies on for missing pixels. A count of
// 0 or less gives an empty array, not a null buffer.
ImageData::Buffer new_row(RowForm form, int32_t pixels) {
    return ImageData::Buffer(new uint8_t[row_bytes(form, pixels)]());
}

ImageData::Buffer take_row(ImageLineMessage& line, RowForm form, int32_t pixels) {
    ImageData::Buffer samples = detach(line, form);
    if (samples && line.get_pixel_count() == pixels)
        return samples;
    ImageData::Buffer row = new_row(form, pixels);
    if (samples) {
        // Clamped at both ends so that the copy stays inside both buffers. A CMYK line of 100
        // pixels on a page of 120 copies 400 bytes and leaves the last 80 at 0.
        const int32_t common = std::min(std::max(line.get_pixel_count(), 0), std::max(pixels, 0));
        std::memcpy(row.get(), samples.get(), row_bytes(form, common));
    }
    return row;
}

void put_row(ImageLineMessage& line, RowForm form, ImageData::Buffer row) {
    switch (form) {
    case RowForm::cmyk:
        line.put_cmyk(std::move(row));
        break;
    case RowForm::single:
        line.put_gray(std::move(row));
        break;
    case RowForm::plate:
        line.put_separation(plate_plane, std::move(row));
        break;
    case RowForm::rgb:
        line.put_rgb(std::move(row));
        break;
    }
}
