/*
 * Drives the LUT classes through their public operations: setting elements, testing readiness, and
 * converting single pixels or runs. The evaluate calls work through the curves and the CLUT, while
 * the transform calls use the MFT copy where there is one and must deal with its legacy Lab
 * encoding and with repeated pixels. Helpers build curves, grids and small LUTs with known nodes,
 * so expected values can be worked out by hand or by a second route. The tests start from the fact
 * that a new LUT is already ready, and call clear where they need an empty one.
 */
#include "colour/icc/vcIccLutType.h"

#include "LutTags.h"
#include "colour/icc/MdGrid16Factory.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccLUT16Factory.h"
#include "colour/icc/iccParametricCurve.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcException.h"
#include "colour/icc/vcIccLutAtoBType.h"
#include "colour/icc/vcIccLutBtoAType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace colour_test;

namespace {

constexpr uint32_t cmyk = icc_signature("CMYK");
constexpr uint32_t rgb = icc_signature("RGB ");
constexpr uint32_t lab = icc_signature("Lab ");
constexpr uint32_t gray = icc_signature("GRAY");

iccCurve table_curve(const Table& t) {
    iccCurve c;
    EXPECT_TRUE(c.set_curve(t.data(), int(t.size())));
    return c;
}

// A grid whose nodes sit at their own coordinates: the identity map.
std::unique_ptr<MdGrid16> identity_grid(int channels) {
    // Two grid points per channel put the nodes at the corners, where each coordinate is 0 or 1,
    // so output o of a node is 0 or 65535 according to input o.
    auto grid = new_md_grid16(channels, channels, 2);
    const Table nodes = grid_nodes(channels, channels, 2, [](int o, const std::vector<double>& x) {
        return 65535 * x[size_t(o)];
    });
    std::copy(nodes.begin(), nodes.end(), grid->table());
    return grid;
}

// An iccLUT16 of two grid points with identity tables and the given nodes.
std::unique_ptr<iccLUT16> lut16(uint32_t in, uint32_t out, int n, int m, const Table& nodes) {
    auto lut = new_icc_lut16(in, out);
    // The arguments are inputs, input entries, outputs, output entries and grid points. The nodes
    // must therefore hold 2 to the power n groups of m values.
    EXPECT_TRUE(lut->allocate(n, 256, m, 256, 2));
    std::vector<int> index(static_cast<size_t>(n), 0);
    for (size_t node = 0; node < nodes.size() / size_t(m); ++node) {
        EXPECT_TRUE(lut->set_node(index.data(), &nodes[node * size_t(m)]));
        // Counts the index up like an odometer with the last input fastest: 000, 001, 010. A digit
        // that reaches 2 returns to 0 and carries to the one before it, and the loop stops at the
        // first digit that does not overflow.
        for (int k = n - 1; k >= 0 && ++index[size_t(k)] == 2; --k)
            index[size_t(k)] = 0;
    }
    return lut;
}

// The elements the public operations can set: B and A curves, matrix, CLUT.
struct Elements {
    // The order matters to the tables that fill this by position: {true, false, true, true} is B,
    // CLUT and A without a matrix.
    bool b = true, matrix = false, clut = false, a = false;
};

// Starts with clear because a new LUT already has elements, which would otherwise count in the
// readiness test. The side counts come from the LUT itself, so the same code fits both directions.
void fill(vcIccLutType& lut, const Elements& e) {
    lut.clear();
    const iccCurve identity;
    if (e.b) {
        lut.reset_b_curves(lut.b_side_channels());
        for (int i = 0; i < lut.b_side_channels(); ++i)
            lut.set_b_curve(i, &identity);
    }
    if (e.matrix) {
        const int32_t values[12] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536, 0, 0, 0};
        lut.set_matrix(values);
    }
    // The grid lives only until the end of this statement, so the LUT has to take a copy and not
    // keep the pointer.
    if (e.clut)
        lut.set_clut(new_md_grid16(lut.input_channels(), lut.output_channels(), 2).get());
    if (e.a) {
        lut.reset_a_curves(lut.a_side_channels());
        for (int i = 0; i < lut.a_side_channels(); ++i)
            lut.set_a_curve(i, &identity);
    }
}

} // namespace

TEST(VcIccLutType, ASpaceOutsideTheTableHasNoChannelsAndIsNeverReady) {
    // An unknown signature leaves zero channels and no space on that side. The known side cannot
    // make up for it: neither LUT becomes ready, and a transform fails.
    vcIccLutAtoBType atob(icc_signature("ABCD"), cmyk);
    EXPECT_EQ(atob.input_channels(), 0);
    EXPECT_EQ(atob.input_space(), icc_no_signature);
    EXPECT_FALSE(atob.is_ready());
    vcIccLutBtoAType btoa(lab, icc_signature("ABCD"));
    EXPECT_EQ(btoa.output_channels(), 0);
    EXPECT_FALSE(btoa.is_ready());
    const uint16_t in[3] = {1, 2, 3};
    uint16_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(btoa.transform_16(in, out));
}

TEST(VcIccLutType, NewLutsMapEverythingToZeros) {
    vcIccLutAtoBType atob(rgb, cmyk);
    EXPECT_TRUE(atob.is_ready());
    EXPECT_EQ(atob.tag_type(), icc_signature("mft1"));
    // A new AtoB LUT has no MFT copy and a new BtoA LUT has one, so the loop below covers
    // transforms with and without a copy.
    EXPECT_EQ(atob.mft_copy(), nullptr);
    vcIccLutBtoAType btoa(lab, cmyk);
    EXPECT_TRUE(btoa.is_ready());
    EXPECT_EQ(btoa.tag_type(), icc_signature("mft1"));
    EXPECT_FALSE(btoa.sixteen_bit());
    ASSERT_NE(btoa.mft_copy(), nullptr);
    for (vcIccLutType* lut :
         {static_cast<vcIccLutType*>(&atob), static_cast<vcIccLutType*>(&btoa)}) {
        const uint16_t in[3] = {65535, 1234, 40000};
        // The outputs start at 9, so a call that returns true without writing would show. The
        // values are joined by OR because the result is 0 only if all four are 0.
        uint16_t out[4] = {9, 9, 9, 9};
        EXPECT_TRUE(lut->evaluate_16(in, out));
        EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
        EXPECT_TRUE(lut->transform_16(in, out));
        EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
    }
}

// The forms with M curves come from tags only; the reader's tests cover them.
TEST(VcIccLutType, TheReadyTestTakesTheFormsOnly) {
    // B curves alone change no colour space, so that form counts only where input and output are
    // the same. A matrix needs M curves beside it, and a CLUT needs A curves.
    const struct {
        const char* name;
        uint32_t in, out;
        Elements e;
        bool ready;
    } cases[] = {
        {"B alone, same spaces", rgb, rgb, {}, true},
        {"B alone, Lab to RGB", lab, rgb, {}, false},
        {"B, CLUT, A", rgb, cmyk, {true, false, true, true}, true},
        {"B, CLUT, A with a matrix", rgb, lab, {true, true, true, true}, false},
        {"B and matrix without M", rgb, lab, {true, true, false, false}, false},
        {"no B", rgb, cmyk, {false, false, true, true}, false},
        {"CLUT without A", rgb, cmyk, {true, false, true, false}, false},
        {"Lab to GRAY, B, CLUT, A", lab, gray, {true, false, true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcIccLutBtoAType lut(c.in, c.out);
        fill(lut, c.e);
        // The return value of validate and the state it leaves for is_ready must agree.
        EXPECT_EQ(lut.validate(), c.ready);
        EXPECT_EQ(lut.is_ready(), c.ready);
    }
}

TEST(VcIccLutType, AnEmptyCurveSlotKeepsTheLutFromBeingReady) {
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(lut.is_ready());
    // The reset leaves three empty slots, and readiness is lost at once. It returns when the last
    // slot is filled, without a call to validate.
    lut.reset_a_curves(3);
    EXPECT_FALSE(lut.is_ready());
    const iccCurve identity;
    for (int i = 0; i < 3; ++i)
        lut.set_a_curve(i, &identity);
    EXPECT_TRUE(lut.is_ready());
    // Each of the three slots is filled, but CMYK output needs four B curves, so full slots alone
    // are not enough.
    lut.reset_b_curves(3); // one short of the output channels
    for (int i = 0; i < 3; ++i)
        lut.set_b_curve(i, &identity);
    EXPECT_FALSE(lut.is_ready());
}

TEST(VcIccLutType, CurveIndicesOutsideTheSlotsAreRefused) {
    vcIccLutAtoBType lut(rgb, cmyk);
    const iccCurve identity;
    // Valid indices run from 0 to the side's channel count less one: 0 to 2 for the A curves and 0
    // to 3 for the B curves here. A refused index changes nothing, so the LUT stays ready.
    EXPECT_FALSE(lut.set_a_curve(-1, &identity));
    EXPECT_FALSE(lut.set_a_curve(3, &identity));
    EXPECT_FALSE(lut.set_b_curve(4, &identity));
    EXPECT_TRUE(lut.is_ready());
    iccParametricCurve para;
    EXPECT_TRUE(lut.set_b_curve(3, &para));
    // The B side of an AtoB LUT is its output, so this is the curve just set. The cast shows that
    // it is still parametric after being stored.
    EXPECT_NE(dynamic_cast<const iccParametricCurve*>(lut.output_curve(3)), nullptr);
}

TEST(VcIccLutType, AClutOfOtherChannelCountsIsRefused) {
    vcIccLutAtoBType lut(cmyk, lab);
    const auto grid = new_md_grid16(3, 3, 5);
    // Unlike a refused curve index, a refused CLUT also removes the one that was there, so the LUT
    // stops being ready until a fitting grid is set. The curves stay, and the grid is all that has
    // to be supplied again.
    EXPECT_FALSE(lut.set_clut(grid.get()));
    EXPECT_EQ(lut.clut(), nullptr);
    EXPECT_EQ(lut.grid_count(0), 0);
    EXPECT_FALSE(lut.is_ready());
    const auto right = new_md_grid16(4, 3, 5);
    EXPECT_TRUE(lut.set_clut(right.get()));
    EXPECT_EQ(lut.grid_count(3), 5);
    EXPECT_TRUE(lut.is_ready());
}

TEST(VcIccLutType, ElementsRunInTheirClassesOrder) {
    const iccCurve a = table_curve(rising_table(64, 0.5)), b = table_curve(rising_table(64, 1.5));
    const auto grid = identity_grid(3);
    const uint16_t in[3] = {10000, 30000, 50000};

    vcIccLutAtoBType atob(rgb, lab);
    vcIccLutBtoAType btoa(lab, rgb);
    for (vcIccLutType* lut :
         {static_cast<vcIccLutType*>(&atob), static_cast<vcIccLutType*>(&btoa)}) {
        // Both LUTs get the same curves and the same grid, so only the order in which their class
        // runs them can make the results differ.
        lut->clear();
        lut->reset_a_curves(3);
        lut->reset_b_curves(3);
        for (int i = 0; i < 3; ++i) {
            lut->set_a_curve(i, &a);
            lut->set_b_curve(i, &b);
        }
        lut->set_clut(grid.get());
        ASSERT_TRUE(lut->validate());
    }
    // A, CLUT, B against B, CLUT, A: the (nearly) identity grid lets the
    // curve order show.
    const auto through = [&](const iccCurve& first, const iccCurve& last) {
        // Works out the expected pixel stage by stage, with 16-bit values between the stages as in
        // evaluate_16. Keeping fractions here could differ from it in the last unit.
        uint16_t v[3], w[3];
        for (int k = 0; k < 3; ++k)
            v[k] = first.lirp().evaluate(in[k]);
        EXPECT_TRUE(grid->interpolate(v, w));
        for (int k = 0; k < 3; ++k)
            w[k] = last.lirp().evaluate(w[k]);
        return std::vector<uint16_t>(w, w + 3);
    };
    uint16_t out[3];
    ASSERT_TRUE(atob.evaluate_16(in, out));
    EXPECT_EQ(std::vector<uint16_t>(out, out + 3), through(a, b));
    ASSERT_TRUE(btoa.evaluate_16(in, out));
    EXPECT_EQ(std::vector<uint16_t>(out, out + 3), through(b, a));
}

TEST(VcIccLutType, FirstPixelOfZerosIsComputed) {
    // Two grid points on three inputs give 8 nodes of 4 outputs. They all hold the same value, so
    // any input must give 12345.
    Table nodes(size_t(8) * 4, 12345);
    const auto source = lut16(rgb, cmyk, 3, 4, nodes);
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(lut.assign_lut16(*source));
    // A transform remembers the previous pixel. Its memory must not take an all-zero first pixel
    // for one already converted, or the output would stay at zero.
    const uint16_t zeros[3] = {};
    uint16_t out[4] = {};
    ASSERT_TRUE(lut.transform_16(zeros, out));
    EXPECT_EQ(out[0], 12345);
    const uint8_t zero_bytes[3] = {};
    uint8_t out8[4] = {};
    ASSERT_TRUE(lut.transform_8(zero_bytes, out8));
    // The 16-bit result is rounded to a byte: (12345 + 128) / 257 = 48.
    EXPECT_EQ(out8[0], (12345 + 128) / 257);
}

TEST(VcIccLutType, RepeatedInputsGiveTheCachedResult) {
    const Bytes bytes = curved_mft(3, 4, 9).bytes();
    vcIccLutAtoBType lut(rgb, cmyk);
    iccEioBuffer buffer(bytes);
    ASSERT_TRUE(lut.read(&buffer, false));
    const uint16_t a[3] = {100, 40000, 65535}, b[3] = {5, 6, 7};
    uint16_t first[4], other[4], again[4];
    ASSERT_TRUE(lut.transform_16(a, first));
    ASSERT_TRUE(lut.transform_16(a, again));
    EXPECT_TRUE(std::equal(first, first + 4, again));
    // The other colour takes the place of the remembered one. Going back to the first must give
    // its own result again, not the one just stored for b.
    ASSERT_TRUE(lut.transform_16(b, other));
    ASSERT_TRUE(lut.transform_16(a, again));
    EXPECT_TRUE(std::equal(first, first + 4, again));
}

TEST(VcIccLutType, LabReachesTheMftCopyInTheLegacyEncoding) {
    // A Lab-to-RGB copy whose input tables already reach the top by 0xFF80,
    // so that reading leaves them as they are.
    MftTag tag;
    tag.inputs = 3;
    tag.outputs = 3;
    tag.grid_points = 17;
    Table steep(256);
    // The table reaches 65535 at index 254. The legacy top 65280 falls at 65280 * 255 / 65535,
    // about 254.01, so the curve is already full there.
    for (size_t i = 0; i < 256; ++i)
        steep[i] = uint16_t(std::min<size_t>(65535, i * 65535 / 254));
    tag.input_tables.assign(3, steep);
    tag.clut = grid_nodes(3, 3, 17, wavy);
    tag.output_tables.assign(3, identity_table(256));
    const Bytes bytes = tag.bytes();
    vcIccLutBtoAType lut(lab, rgb);
    iccEioBuffer buffer(bytes);
    ASSERT_TRUE(lut.read(&buffer, false));
    const auto copy = clone_icc_lut16(lut.mft_copy());

    const uint16_t full[3] = {65535, 32896, 0};
    // The legacy encoding is 256/257 of the full range: 65535 becomes 65280 and 32896 becomes
    // 32768. The LUT must do this itself, so the separate clone is given the converted values
    // directly.
    const uint16_t legacy[3] = {65280, 32768, 0};
    uint16_t got[3], expected[3];
    ASSERT_TRUE(lut.transform_16(full, got));
    ASSERT_TRUE(copy->transform_16(legacy, expected));
    EXPECT_TRUE(std::equal(got, got + 3, expected));

    const uint8_t bytes_in[3] = {255, 128, 0};
    // A byte goes to the legacy scale by 256, not 257: 255 * 256 = 65280 and 128 * 256 = 32768.
    const uint16_t legacy8[3] = {65280, 32768, 0};
    uint8_t got8[3];
    ASSERT_TRUE(lut.transform_8(bytes_in, got8));
    ASSERT_TRUE(copy->transform_16(legacy8, expected));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(got8[k], (expected[k] + 128) / 257);
}

TEST(VcIccLutType, LabLeavesTheMftCopyInTheFullRangeEncoding) {
    const struct {
        uint16_t legacy_l;
        uint16_t full_l;
        uint8_t byte_l;
    } cases[] = {{65280, 65535, 255}, {65535, 65535, 255}, {32768, 32896, 128}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legacy_l);
        // Every node carries the same L*, so the input values do not matter and the result shows
        // the conversion alone.
        Table nodes = grid_nodes(
            3, 3, 2, [&](int o, const std::vector<double>&) { return o == 0 ? c.legacy_l : 0; });
        const auto source = lut16(rgb, lab, 3, 3, nodes);
        vcIccLutAtoBType lut(rgb, lab);
        ASSERT_TRUE(lut.assign_lut16(*source));
        const uint16_t in[3] = {1, 2, 3};
        uint16_t out[3];
        ASSERT_TRUE(lut.transform_16(in, out));
        EXPECT_EQ(out[0], c.full_l);
        const uint8_t in8[3] = {1, 2, 3};
        uint8_t out8[3];
        ASSERT_TRUE(lut.transform_8(in8, out8));
        EXPECT_EQ(out8[0], c.byte_l);
    }
}

TEST(VcIccLutType, RunsStopAtTheFirstFailureAndZeroTheRest) {
    vcIccLutAtoBType lut(rgb, cmyk);
    // The emptied LUT fails at the first pixel. The whole output of 10 pixels with 4 channels must
    // then be zero, so none of the old 9s is left to pass for a colour.
    lut.clear();
    std::vector<uint8_t> in(30, 77), out(40, 9);
    EXPECT_FALSE(lut.transform_8_pixels(in.data(), out.data(), 10, 3, 4));
    EXPECT_EQ(out, std::vector<uint8_t>(40, 0));
    std::vector<uint16_t> in16(30, 77), out16(40, 9);
    EXPECT_FALSE(lut.transform_16_pixels(in16.data(), out16.data(), 10, 3, 4));
    EXPECT_EQ(out16, std::vector<uint16_t>(40, 0));
    // A run of no pixels succeeds even on a LUT that is not ready, because no pixel is there to
    // fail.
    EXPECT_TRUE(lut.transform_8_pixels(in.data(), out.data(), 0, 3, 4));
}

TEST(VcIccLutType, InPlaceRunsEqualSeparateBuffers) {
    const Bytes bytes = curved_mft(4, 4, 9).bytes();
    vcIccLutAtoBType lut(cmyk, cmyk);
    iccEioBuffer buffer(bytes);
    ASSERT_TRUE(lut.read(&buffer, false));
    std::mt19937 random(5);
    std::vector<uint8_t> pixels(4000);
    for (auto& v : pixels)
        v = uint8_t(random() % 4 * 85);
    std::vector<uint8_t> separate(pixels.size());
    // The separate run has to come first, since the in-place run overwrites its own input.
    ASSERT_TRUE(lut.transform_8_pixels(pixels.data(), separate.data(), 1000, 4, 4));
    ASSERT_TRUE(lut.transform_8_pixels(pixels.data(), pixels.data(), 1000, 4, 4));
    EXPECT_EQ(pixels, separate);
    std::vector<uint16_t> wide(4000), wide_out(4000);
    for (auto& v : wide)
        v = uint16_t(random());
    ASSERT_TRUE(lut.transform_16_pixels(wide.data(), wide_out.data(), 1000, 4, 4));
    ASSERT_TRUE(lut.transform_16_pixels(wide.data(), wide.data(), 1000, 4, 4));
    EXPECT_EQ(wide, wide_out);
}

// Pages are runs of one colour, and text two colours taking turns: runs and
// turns converted in place, where each result overwrites its input, give
// what each pixel gives on its own.
TEST(VcIccLutType, InPlaceRunsOfOneColourEqualSinglePixels) {
    const Bytes bytes = curved_mft(4, 4, 9).bytes();
    vcIccLutAtoBType lut(cmyk, cmyk);
    iccEioBuffer buffer(bytes);
    ASSERT_TRUE(lut.read(&buffer, false));
    std::mt19937 random(11);
    std::vector<uint8_t> pixels;
    // Adds runs of 1 to 9 equal pixels until there are at least 1000 pixels of 4 bytes.
    while (pixels.size() < 4000) {
        const uint8_t colour[4] = {uint8_t(random()), uint8_t(random()), uint8_t(random()),
                                   uint8_t(random())};
        for (size_t n = random() % 9 + 1; n > 0; --n)
            pixels.insert(pixels.end(), colour, colour + 4);
    }
    // Two colours taking turns, now and then a third between them.
    const uint8_t ink[4] = {0, 0, 0, 255}, paper[4] = {0, 0, 0, 0}, third[4] = {90, 0, 40, 7};
    for (int i = 0; i < 60; ++i) {
        // Each seventh step takes the third colour; otherwise even steps take ink and odd steps
        // paper, each for 1 to 3 pixels.
        const uint8_t* colour = i % 7 == 6 ? third : i % 2 == 0 ? ink : paper;
        for (size_t n = random() % 3 + 1; n > 0; --n)
            pixels.insert(pixels.end(), colour, colour + 4);
    }
    // A pixel that equals the result of the one before it is no run.
    const uint8_t first[4] = {10, 20, 30, 40};
    uint8_t result[4];
    ASSERT_TRUE(lut.transform_8(first, result));
    // The case means something only if the conversion changes the colour; otherwise the two pixels
    // would be a true run.
    ASSERT_FALSE(std::equal(first, first + 4, result));
    pixels.insert(pixels.end(), first, first + 4);
    pixels.insert(pixels.end(), result, result + 4);
    const int count = int(pixels.size() / 4);
    std::vector<uint8_t> single(pixels.size());
    // The single results must be taken before the in-place call below replaces the inputs.
    for (int p = 0; p < count; ++p)
        ASSERT_TRUE(lut.transform_8(&pixels[size_t(p) * 4], &single[size_t(p) * 4]));
    ASSERT_TRUE(lut.transform_8_pixels(pixels.data(), pixels.data(), count, 4, 4));
    EXPECT_EQ(pixels, single);
}

TEST(VcException, EachClassHasItsText) {
    const struct {
        std::unique_ptr<vcException> e;
        const char* text;
    } cases[] = {
        {std::make_unique<vcException>(), "vcException: Unknown Error"},
        {std::make_unique<vcIccProfileReadError>(), "vcException: Profile Read Error"},
        {std::make_unique<vcIccProfileMiscError>(), "vcException: Miscellaneous Error"},
        {std::make_unique<vcIccProfileUnImpError>(), "vcException: Unimplemented Error"},
        {std::make_unique<vcDataError>(), "vcException: Data Error"},
    };
    // The text is asked for through a pointer to the base class, so each derived class must answer
    // with its own message there too.
    for (const auto& c : cases)
        EXPECT_STREQ(c.e->what(), c.text);
}
