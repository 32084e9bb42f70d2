#pragma once
// A TIFF page read back as a viewer reads it, for tests of what the presses
// write.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// The TIFF file as a viewer reads it.
struct TiffImage {
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, bits = 0, photometric = 0, unit = 0;
    float x_dpi = 0, y_dpi = 0;
    std::vector<uint8_t> pixels;
};

inline TiffImage read_tiff(const std::filesystem::path& path) {
    TiffImage image;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr) {
        ADD_FAILURE() << "libtiff cannot open " << path;
        return image;
    }
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &image.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &image.height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &image.samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &image.bits);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &image.photometric);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &image.unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &image.x_dpi);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &image.y_dpi);
    const tmsize_t row_bytes = TIFFScanlineSize(tiff);
    image.pixels.resize(size_t(row_bytes) * image.height);
    for (uint32_t row = 0; row < image.height; ++row)
        TIFFReadScanline(tiff, image.pixels.data() + size_t(row_bytes) * row, row, 0);
    TIFFClose(tiff);
    return image;
}

} // namespace test_support
