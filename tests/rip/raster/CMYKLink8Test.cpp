// The ICC link stage's 8-bit CMYK path against the colour library's own
// single-pixel evaluation of the same link, bit for bit, over grids whose
// step is and is not a power of two.
#include "rip/raster/CMYKLink8.h"

#include "ColourFixtures.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/vcIccLutType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace colour_stage_test;

struct ReadLink {
    explicit ReadLink(const std::filesystem::path& path) {
        iccPortableIO file;
        EXPECT_TRUE(file.open_read(path.string()));
        EXPECT_TRUE(link.read(file));
    }
    iccDeviceLink link;
};

// Every combination of 12 levels per channel (the ends, grid points and their
// neighbours among them), runs of equal pixels, and random pixels.
std::vector<uint8_t> probe_pixels() {
    const uint8_t levels[] = {0, 1, 15, 16, 17, 127, 128, 129, 200, 239, 254, 255};
    std::vector<uint8_t> pixels;
    for (uint8_t c : levels)
        for (uint8_t m : levels)
            for (uint8_t y : levels)
                for (uint8_t k : levels)
                    pixels.insert(pixels.end(), {c, m, y, k});
    for (int run = 0; run < 8; ++run)
        pixels.insert(pixels.end(), {90, 90, 40, 3});
    std::mt19937 random(7);
    for (int p = 0; p < 40000; ++p)
        for (int c = 0; c < 4; ++c)
            pixels.push_back(uint8_t(random()));
    return pixels;
}

TEST(CMYKLink8, GivesTheLibrarysPixelsToTheBit) {
    test_support::TempFolder folder;
    const std::vector<uint8_t> pixels = probe_pixels();
    for (const int grid : {2, 3, 9, 17, 21, 33}) {
        SCOPED_TRACE(grid);
        const auto path = folder.path() / ("link " + std::to_string(grid) + ".icc");
        write_device_link(path, 4, grid);
        ReadLink read(path);
        std::unique_ptr<CMYKLink8> fast = CMYKLink8::make(*read.link.transform());
        ASSERT_NE(fast, nullptr);

        std::vector<uint8_t> converted = pixels;
        fast->transform(converted.data(), converted.data(), int32_t(converted.size() / 4));
        const std::vector<uint8_t> expected = reference_8(path, pixels, 4);
        ASSERT_EQ(converted.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(int(converted[i]), int(expected[i]))
                << "pixel " << i / 4 << " (" << int(pixels[i & ~size_t(3)]) << ", "
                << int(pixels[(i & ~size_t(3)) + 1]) << ", " << int(pixels[(i & ~size_t(3)) + 2])
                << ", " << int(pixels[(i & ~size_t(3)) + 3]) << ") channel " << i % 4;
    }
}

TEST(CMYKLink8, LeavesOtherTransformsToTheLibrary) {
    test_support::TempFolder folder;
    write_device_link(folder.path() / "rgb.icc", 3, 9);
    ReadLink rgb(folder.path() / "rgb.icc");
    EXPECT_EQ(CMYKLink8::make(*rgb.link.transform()), nullptr);
}

} // namespace
