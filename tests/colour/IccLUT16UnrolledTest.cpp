// The unrolled CMYK-to-CMYK and RGB-to-CMYK LUTs against the generic iccLUT16
// paths on the same tag: equal to the bit, over dense samples and every input
// of a lattice, with runs of repeated pixels so that both caches are used.
#include "colour/icc/iccLUT16Unrolled.h"

#include "LutTags.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccSignature.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace colour_test;

namespace {

constexpr uint32_t cmyk = icc_signature("CMYK");
constexpr uint32_t rgb = icc_signature("RGB ");

// Builds a four-output tag whose channels all have different curves: the second argument of
// rising_table goes 0.5, 0.75, 1.0, 1.25 over the inputs and 1.8, 1.5, 1.2, 0.9 over the outputs.
// An unrolled path that swapped two channels would therefore give different pixels.
Bytes tag(int inputs, int grid_points) {
    MftTag t;
    t.inputs = inputs;
    t.outputs = 4;
    t.grid_points = grid_points;
    for (int i = 0; i < inputs; ++i)
        t.input_tables.push_back(rising_table(256 + 100 * i, 0.5 + 0.25 * i));
    t.clut = grid_nodes(inputs, 4, grid_points, wavy);
    for (int o = 0; o < 4; ++o)
        t.output_tables.push_back(rising_table(1024, 1.8 - 0.3 * o));
    return t.bytes();
}

// Holds an unrolled LUT and a generic one read from the same bytes. The unrolled class brings its
// own colour spaces, so in must be the input space that class stands for, or the two are not
// comparable.
template <typename Unrolled>
struct Pair {
    Unrolled unrolled;
    iccLUT16 generic;

    Pair(const Bytes& bytes, uint32_t in) : generic(in, cmyk) {
        // Each LUT reads through its own buffer, so the second read does not start where the first
        // one stopped.
        iccEioBuffer a(bytes), b(bytes);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // read is recorded here and the test goes on.
        EXPECT_TRUE(unrolled.read(&a, true));
        EXPECT_TRUE(generic.read(&b, true));
    }
};

// Inputs on and next to the grid points, at the ends, and random ones, each
// repeated now and then.
std::vector<uint16_t> dense_inputs(int inputs, int grid_points, size_t random_count) {
    std::vector<uint16_t> values;
    for (int k = 0; k < grid_points; ++k) {
        // The grid point in 16 bits, rounded. With 9 points, k = 1 lies at 8191.875 and becomes
        // 8192, so 8191, 8192 and 8193 are added. At 0 and 65535 the neighbour outside the range
        // is dropped, which leaves 3 * 9 - 2 = 25 values.
        const int at = int(k * 65535.0 / (grid_points - 1) + 0.5);
        for (int d : {-1, 0, 1})
            if (at + d >= 0 && at + d <= 65535)
                values.push_back(uint16_t(at + d));
    }
    std::mt19937 random(11);
    std::vector<uint16_t> pixels;
    for (size_t p = 0; p < random_count; ++p) {
        // Pixels alternate between lattice values, where a cell or fraction is most easily off by
        // one, and values from the whole range.
        const bool lattice = p % 2 == 0;
        for (int k = 0; k < inputs; ++k)
            pixels.push_back(lattice ? values[random() % values.size()] : uint16_t(random()));
        // Repeats the pixel just added. Each push lengthens the vector by one, so the same
        // distance from the end walks through the channels in order: with four inputs and size 4
        // it reads 0, then 1, 2 and 3.
        if (p % 7 == 0)
            for (int k = 0; k < inputs; ++k)
                pixels.push_back(pixels[pixels.size() - size_t(inputs)]);
    }
    return pixels;
}

template <typename Unrolled>
void expect_same_16(Pair<Unrolled>& pair, int inputs, int grid_points) {
    // 100000 pixels plus 14286 repeats, fed to both LUTs in the same order so that their caches go
    // through the same sequence.
    const std::vector<uint16_t> pixels = dense_inputs(inputs, grid_points, 100000);
    for (size_t p = 0; p + size_t(inputs) <= pixels.size(); p += size_t(inputs)) {
        uint16_t a[4], b[4];
        const bool ok_a = pair.unrolled.transform_16(&pixels[p], a);
        const bool ok_b = pair.generic.transform_16(&pixels[p], b);
        ASSERT_TRUE(ok_a && ok_b);
        ASSERT_TRUE(std::equal(a, a + 4, b)) << "pixel " << p / size_t(inputs);
    }
}

} // namespace

TEST(IccLUT16Unrolled, CmykToCmykSixteenBitsEqualsTheGenericPath) {
    // 2 is the smallest grid that can be read; there the whole input range is a single cell.
    for (int g : {2, 9, 17}) {
        SCOPED_TRACE(g);
        Pair<iccLUT16_CMYKtoCMYK> pair(tag(4, g), cmyk);
        expect_same_16(pair, 4, g);
    }
}

TEST(IccLUT16Unrolled, RgbToCmykSixteenBitsEqualsTheGenericPath) {
    for (int g : {2, 16, 33}) {
        SCOPED_TRACE(g);
        Pair<iccLUT16_RGBtoCMYK> pair(tag(3, g), rgb);
        expect_same_16(pair, 3, g);
    }
}

TEST(IccLUT16Unrolled, CmykToCmykEightBitsEqualsTheGenericPathOnALattice) {
    Pair<iccLUT16_CMYKtoCMYK> pair(tag(4, 9), cmyk);
    // Every input whose channels step by 15 (0, 15, ..., 255), pixel by pixel
    // and as one run per last channel.
    std::vector<uint8_t> in, out_a, out_b;
    // 18 values per channel make 18^4 = 104976 pixels. The last channel varies fastest, so
    // neighbours in the run below share their first three channels.
    for (int c = 0; c <= 255; c += 15)
        for (int m = 0; m <= 255; m += 15)
            for (int y = 0; y <= 255; y += 15)
                for (int k = 0; k <= 255; k += 15) {
                    const uint8_t pixel[4] = {uint8_t(c), uint8_t(m), uint8_t(y), uint8_t(k)};
                    uint8_t a[4], b[4];
                    ASSERT_TRUE(pair.unrolled.transform_8(pixel, a));
                    ASSERT_TRUE(pair.generic.transform_8(pixel, b));
                    ASSERT_TRUE(std::equal(a, a + 4, b)) << c << " " << m << " " << y << " " << k;
                    // Collects the pixels so that the run sees them in the order of the single
                    // calls.
                    in.insert(in.end(), pixel, pixel + 4);
                }
    out_a.assign(in.size(), 0);
    out_b.assign(in.size(), 0);
    ASSERT_TRUE(pair.unrolled.transform_8_run(in.data(), out_a.data(), int(in.size() / 4), 4, 4));
    ASSERT_TRUE(pair.generic.transform_8_run(in.data(), out_b.data(), int(in.size() / 4), 4, 4));
    EXPECT_EQ(out_a, out_b);
}

TEST(IccLUT16Unrolled, RgbToCmykEightBitsEqualsTheGenericPathOnEveryFourthValue) {
    Pair<iccLUT16_RGBtoCMYK> pair(tag(3, 17), rgb);
    // Runs of three-byte pixels with their gaps and repeats, into four bytes.
    std::vector<uint8_t> in;
    // Red and green take 0 to 252, blue 3 to 255, 64 values each. Every third blue value (3, 15,
    // 27, ...) comes twice in a row, so the run meets repeated pixels.
    for (int r = 0; r <= 255; r += 4)
        for (int g = 0; g <= 255; g += 4)
            for (int b = 3; b <= 255; b += 4)
                for (int repeat = 0; repeat < (b % 12 == 3 ? 2 : 1); ++repeat) {
                    // 0xEE fills the byte between pixels; with three inputs at a step of four it
                    // must not influence the result.
                    in.insert(in.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 0xEE});
                }
    const int count = int(in.size() / 4);
    std::vector<uint8_t> out_a(size_t(count) * 4), out_b(size_t(count) * 4);
    ASSERT_TRUE(pair.unrolled.transform_8_run(in.data(), out_a.data(), count, 4, 4));
    ASSERT_TRUE(pair.generic.transform_8_run(in.data(), out_b.data(), count, 4, 4));
    ASSERT_EQ(out_a, out_b);
    // In place, four bytes in and out.
    ASSERT_TRUE(pair.unrolled.transform_8_run(in.data(), in.data(), count, 4, 4));
    // The outputs have replaced the whole input, gap bytes included.
    EXPECT_EQ(in, out_a);
}

TEST(IccLUT16Unrolled, OtherChannelCountsUseTheGenericPaths) {
    // A CMYK-to-CMYK tag that brings three inputs is read as it stands.
    Pair<iccLUT16_CMYKtoCMYK> pair(tag(3, 5), cmyk);
    // The channel count comes from the tag and not from the class, so the unrolled code for four
    // inputs must not be used here.
    ASSERT_EQ(pair.unrolled.input_channels(), 3);
    const uint16_t in[4] = {100, 200, 60000, 0};
    uint16_t a[4], b[4];
    ASSERT_TRUE(pair.unrolled.transform_16(in, a));
    ASSERT_TRUE(pair.generic.transform_16(in, b));
    EXPECT_TRUE(std::equal(a, a + 4, b));
}

TEST(IccLUT16Unrolled, NotReadyZeroesEveryPixelOfARun) {
    iccLUT16_RGBtoCMYK lut;
    // Ten pixels of 3 bytes in and 4 bytes out; the 9s show whether each output byte is really
    // cleared.
    std::vector<uint8_t> in(30, 7), out(40, 9);
    EXPECT_FALSE(lut.transform_8_run(in.data(), out.data(), 10, 3, 4));
    EXPECT_EQ(out, std::vector<uint8_t>(40, 0));
    // An empty run has nothing to fail on, so it succeeds even on a LUT that was never read.
    EXPECT_TRUE(lut.transform_8_run(in.data(), out.data(), 0, 3, 4));
}
