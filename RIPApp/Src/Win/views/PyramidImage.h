#pragma once
// A preview pyramid's level as an image the window toolkit draws: the level's
// pixels are blue, green, red, top row first, each row width x 3 bytes (the
// width padded so that a row is a whole number of 32-bit words).
//
// The image shares the level's pixels: it is valid while the level lives
// unchanged.

#include "hvf/ImagePyramid.h"

#include <QImage>

#include <cstdint>

inline QImage pyramid_level_image(const PyramidLevel& level) {
    if (!level.valid || level.bytes_per_pixel != 3 || level.width <= 0 || level.height <= 0 ||
        level.pixels.size() < size_t(level.width) * size_t(level.height) * 3)
        return {};
    return QImage(level.pixels.data(), level.width, level.height, qsizetype(level.width) * 3,
                  QImage::Format_BGR888);
}
