/*
 * Holds one raster line in several layouts and converts between them when a caller takes one. Puts
 * and takes move whole blocks in and out; interleaved CMYK and planes 0 to 3 are two forms of the
 * same colours, merged by take_cmyk and split by get_separation. The format is updated along the
 * way, and take_cmyk reads it to choose its source.
 */
#include "ImageData.h"

#include "foundation/osl_exception.h"

#include <cstddef>

namespace {

// Planes below this index are C, M, Y and K; those from it upwards are the extra separations.
constexpr int32_t process_planes = 4;

bool valid_plane(int32_t index) {
    return index >= 0 && index < ImageData::plane_count;
}

} // namespace

bool ImageData::has_extra_separations() const {
    for (int32_t i = process_planes; i < plane_count; ++i)
        if (planes_[static_cast<size_t>(i)])
            return true;
    return false;
}

bool ImageData::has_cmyk_plane() const {
    for (int32_t i = 0; i < process_planes; ++i)
        if (planes_[static_cast<size_t>(i)])
            return true;
    return false;
}

void ImageData::set_format_unless_extra(Format format) {
    // Extra planes outrank the given format: with plane 5 set, put_cmyk leaves 16, not 4.
    format_ = has_extra_separations() ? format_separations : format;
}

void ImageData::put_cmyk(Buffer buffer) {
    cmyk_ = std::move(buffer);
    set_format_unless_extra(format_cmyk);
}

ImageData::Buffer ImageData::take_cmyk() {
    const size_t pixels = pixel_count_ > 0 ? static_cast<size_t>(pixel_count_) : 0;
    if (format_ == format_gray) {
        // The trailing () zeroes the block, so C, M and Y stay 0 and only K is filled: grey 10,
        // 200 becomes 0 0 0 10 0 0 0 200.
        Buffer cmyk(new uint8_t[pixels * 4]());
        if (gray_)
            for (size_t p = 0; p < pixels; ++p)
                cmyk[p * 4 + 3] = gray_[p];
        gray_.reset();
        format_ = format_empty;
        return cmyk;
    }
    Buffer cmyk = std::move(cmyk_);
    // Planes are merged only when there is no interleaved buffer; each is released once copied,
    // and a missing one leaves its zeros.
    if (!cmyk) {
        cmyk.reset(new uint8_t[pixels * 4]());
        for (size_t k = 0; k < process_planes; ++k) {
            if (const Buffer& plane = planes_[k])
                for (size_t p = 0; p < pixels; ++p)
                    cmyk[p * 4 + k] = plane[p];
            planes_[k].reset();
        }
    }
    set_format_unless_extra(format_empty);
    return cmyk;
}

void ImageData::put_separation(int32_t index, Buffer buffer) {
    if (!valid_plane(index))
        throw osl_logic_error(L"invalid separation in put_separation");
    planes_[static_cast<size_t>(index)] = std::move(buffer);
    set_format_unless_extra(format_cmyk);
}

ImageData::Buffer ImageData::get_separation(int32_t index) {
    if (!valid_plane(index))
        throw osl_logic_error(L"invalid separation in get_separation");
    // All four planes are split out at once because the interleaved block is freed afterwards.
    // Pixel 1 of plane 2 comes from byte 1 * 4 + 2 = 6, so the block must hold 4 bytes for each
    // pixel.
    if (index < process_planes && cmyk_) {
        const size_t pixels = pixel_count_ > 0 ? static_cast<size_t>(pixel_count_) : 0;
        for (size_t k = 0; k < process_planes; ++k) {
            planes_[k].reset(new uint8_t[pixels]);
            for (size_t p = 0; p < pixels; ++p)
                planes_[k][p] = cmyk_[p * 4 + k];
        }
        cmyk_.reset();
    }
    Buffer plane = std::move(planes_[static_cast<size_t>(index)]);
    // Judged after the plane has left: taking the last extra one drops the format to 4 or 0, while
    // another still set keeps it.
    if (!has_extra_separations())
        format_ = (cmyk_ || has_cmyk_plane()) ? format_cmyk : format_empty;
    return plane;
}

void ImageData::put_gray(Buffer buffer) {
    gray_ = std::move(buffer);
    // This value sends take_cmyk down its grey branch.
    format_ = format_gray;
}

ImageData::Buffer ImageData::take_gray() {
    format_ = format_empty;
    return std::move(gray_);
}

void ImageData::put_rgb(Buffer buffer) {
    rgb_ = std::move(buffer);
}

ImageData::Buffer ImageData::take_rgb() {
    format_ = format_empty;
    return std::move(rgb_);
}
