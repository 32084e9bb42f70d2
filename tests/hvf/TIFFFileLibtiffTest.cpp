// A check from outside: a file the container writes with the standard header
// is a TIFF image that libtiff opens and reads as written.
#include "hvf/TIFFFile.h"

#include "hvf/HvfFixture.h"
#include "platform/Unicode.h"

#include <tiffio.h>

#include <array>
#include <memory>

namespace {

// Writes a 3 x 2 grey image through TIFFFile, then lets libtiff open the same path and compares
// its tags and pixels with what went in. Strip data goes first, because the offset that write_data
// returns becomes the value of the strip offset tag. The container must be closed before libtiff
// opens the path, as its IFDs reach the file at close.
class TIFFFileLibtiffTest : public hvf_test::HvfFixture {};

TEST_F(TIFFFileLibtiffTest, AStandardFileOpensInLibtiff) {
    const std::array<uint8_t, 6> pixels = {0, 64, 128, 192, 255, 7}; // 3 x 2, 8-bit grey
    {
        TIFFFile file;
        file.open(path("grey.tif"), true, false);
        // With nothing stored before it, the strip lies right behind the 8-byte header.
        const uint32_t strip = file.write_data(uint32_t(pixels.size()), pixels.data());
        const auto long_tag = [&](uint16_t tag, uint32_t v) {
            file.add_tag(0, tag, tiff_long, 1, &v);
        };
        const auto short_tag = [&](uint16_t tag, uint16_t v) {
            file.add_tag(0, tag, tiff_short, 1, &v);
        };
        const uint32_t resolution[2] = {300, 1};
        // The count of 8 is the seven letters and the closing NUL. Tags are added out of order
        // here; TIFF wants them ascending, which the container sees to.
        file.add_tag(0, TIFFTAG_SOFTWARE, tiff_ascii, 8, "Varonyx");
        file.add_tag(0, TIFFTAG_YRESOLUTION, tiff_rational, 1, resolution);
        file.add_tag(0, TIFFTAG_XRESOLUTION, tiff_rational, 1, resolution);
        long_tag(TIFFTAG_IMAGEWIDTH, 3);
        long_tag(TIFFTAG_IMAGELENGTH, 2);
        short_tag(TIFFTAG_BITSPERSAMPLE, 8);
        short_tag(TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        short_tag(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        long_tag(TIFFTAG_STRIPOFFSETS, strip);
        short_tag(TIFFTAG_SAMPLESPERPIXEL, 1);
        long_tag(TIFFTAG_ROWSPERSTRIP, 2);
        long_tag(TIFFTAG_STRIPBYTECOUNTS, uint32_t(pixels.size()));
        short_tag(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        file.close();
    }

    // The deleter closes the handle when the test ends early, and unique_ptr does not call it for
    // a null handle.
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen((folder / "grey.tif").c_str(), "r"),
                                                      TIFFClose);
    ASSERT_NE(tiff, nullptr);
    uint32_t width = 0, length = 0;
    uint16_t bits = 0;
    float x_resolution = 0;
    // libtiff keeps ownership of this text; it stays valid while the handle is open and must not
    // be freed here.
    char* software = nullptr;
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &length));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &x_resolution));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_SOFTWARE, &software));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(bits, 8);
    EXPECT_FLOAT_EQ(x_resolution, 300.0f);
    EXPECT_STREQ(software, "Varonyx");
    std::array<uint8_t, 3> line{};
    for (uint32_t row = 0; row < 2; ++row) {
        ASSERT_EQ(TIFFReadScanline(tiff.get(), line.data(), row, 0), 1);
        for (size_t p = 0; p < 3; ++p)
            EXPECT_EQ(line[p], pixels[row * 3 + p]) << "row " << row << " pixel " << p;
    }
    // libtiff returns 0 here when no further directory follows the current one.
    EXPECT_FALSE(TIFFReadDirectory(tiff.get())) << "one IFD";
}

} // namespace
