/*
 * Builds tag bytes in memory, reads them into AtoB and BtoA LUT objects and checks what the reader
 * made of them. One group of tests uses the element tags (mAB and mBA), with their curves, matrix
 * and CLUT; the other uses the older mft1 and mft2 tables, including the adjustments made for Lab.
 * A read either gives a ready LUT or leaves the object emptied, which expect_cleared checks. The
 * values are then followed through the curves, the nodes or an evaluation.
 */
#include "colour/icc/vcIccLutType.h"

#include "LutTags.h"
#include "colour/icc/MdGrid16.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccParametricCurve.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutAtoBType.h"
#include "colour/icc/vcIccLutBtoAType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace colour_test;

namespace {

constexpr uint32_t cmyk = icc_signature("CMYK");
// A signature is four characters long, so shorter names are filled up with spaces.
constexpr uint32_t rgb = icc_signature("RGB ");
constexpr uint32_t lab = icc_signature("Lab ");
constexpr uint32_t xyz = icc_signature("XYZ ");

bool read(vcIccLutType& lut, const Bytes& tag, bool smoothing = false) {
    iccEioBuffer buffer(tag);
    return lut.read(&buffer, smoothing);
}

// What a refused read or assignment must leave behind. A new LUT of known spaces starts out ready
// with elements of its own, so these checks also show that the failure removed the old contents
// and left no half-read element.
void expect_cleared(const vcIccLutType& lut) {
    EXPECT_FALSE(lut.is_ready());
    EXPECT_TRUE(lut.a_curves().empty());
    EXPECT_TRUE(lut.b_curves().empty());
    EXPECT_TRUE(lut.m_curves().empty());
    EXPECT_TRUE(lut.matrix().empty());
    EXPECT_EQ(lut.clut(), nullptr);
    EXPECT_EQ(lut.mft_copy(), nullptr);
    EXPECT_EQ(lut.tag_type(), icc_no_signature);
}

// Sets a grid count for the used inputs only; the remaining entries keep their defaults. The
// values hold one entry per output for each node, so 3 inputs, 4 outputs and 9 points give 9 * 9 *
// 9 * 4 = 2916 values.
AbTag::Clut clut16(int inputs, int outputs, int g) {
    AbTag::Clut clut;
    for (int k = 0; k < inputs; ++k)
        clut.grid_counts[size_t(k)] = uint8_t(g);
    clut.values = grid_nodes(inputs, outputs, g, wavy);
    return clut;
}

// A-CLUT-B from three to four channels.
AbTag a_clut_b(const char* type = "mAB ") {
    AbTag tag;
    tag.type = type;
    tag.inputs = 3;
    tag.outputs = 4;
    // B curves stand on the four-channel side and A curves on the three-channel side. Numbers in
    // para_element are fixed point with 16 fraction bits, so 2 * 65536 is an exponent of 2.0; an
    // empty curv element is the identity.
    tag.b_curves = {curv_element(rising_table(64, 1.2)), para_element(0, {2 * 65536}),
                    curv_element({}), curv_element(rising_table(300, 0.9))};
    tag.clut = clut16(3, 4, 9);
    tag.a_curves = {curv_element(rising_table(128, 0.7)), curv_element({}),
                    para_element(0, {65536})};
    // In a BtoA tag the B side is the input, so the four B curves then belong to four inputs.
    if (std::string(type) == "mBA ")
        std::swap(tag.inputs, tag.outputs);
    return tag;
}

} // namespace

TEST(VcIccLutRead, ReadsTheElementsOfAnAtoBTag) {
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(read(lut, a_clut_b().bytes()));
    EXPECT_TRUE(lut.is_ready());
    EXPECT_EQ(lut.tag_type(), icc_signature("mAB "));
    EXPECT_EQ(lut.a_curves().size(), 3u);
    EXPECT_EQ(lut.b_curves().size(), 4u);
    // The second B curve was written as a para element and must stay parametric, not become a
    // table.
    EXPECT_NE(dynamic_cast<const iccParametricCurve*>(lut.b_curves()[1].get()), nullptr);
    EXPECT_EQ(lut.grid_count(2), 9);
    EXPECT_TRUE(lut.sixteen_bit());
    EXPECT_EQ(lut.mft_copy(), nullptr);
}

TEST(VcIccLutRead, TagsOfTheOtherDirectionAreRefused) {
    vcIccLutAtoBType atob(rgb, cmyk);
    EXPECT_FALSE(read(atob, a_clut_b("mBA ").bytes()));
    expect_cleared(atob);
    vcIccLutBtoAType btoa(cmyk, rgb);
    EXPECT_FALSE(read(btoa, a_clut_b("mAB ").bytes()));
    expect_cleared(btoa);
}

// Every tag below reads exactly when its elements form a ready LUT.
TEST(VcIccLutRead, ElementFormsAndDamagedTags) {
    // The matrix comes first, row by row, then the three offsets. 65536 is 1.0, so this is the
    // identity with 1.0 added to the first channel.
    const std::array<int32_t, 12> offset_one = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536, 65536, 0, 0};
    // Each case changes a fresh tag, so no case carries over the damage of another.
    const auto with = [](auto change) {
        AbTag tag = a_clut_b();
        change(tag);
        return tag.bytes();
    };
    // Cut inside the CLUT nodes (a curve cut short reads as the identity).
    Bytes truncated = a_clut_b().bytes();
    truncated.resize(truncated.size() / 2);
    Bytes offset_beyond = a_clut_b().bytes();
    // Bytes 28 to 31 hold the offset of the A curves, high byte first. Setting the two low bytes
    // gives 0xFFF0 = 65520, while the tag takes only some thousands of bytes.
    offset_beyond[31] = 0xF0, offset_beyond[30] = 0xFF; // A curves far past the end
    const struct {
        const char* name;
        uint32_t in, out;
        Bytes tag;
        bool reads;
    } cases[] = {
        {"A, CLUT, B", rgb, cmyk, a_clut_b().bytes(), true},
        {"no B curves", rgb, cmyk, with([](AbTag& t) { t.b_curves.clear(); }), false},
        {"B alone, same spaces", rgb, rgb, with([](AbTag& t) {
             t.outputs = 3, t.b_curves.resize(3), t.a_curves.clear(), t.clut.reset();
         }),
         true},
        {"B, matrix, M", rgb, xyz, with([&](AbTag& t) {
             // Matrix and M curves work on three channels, so the tag is cut down to three outputs
             // and three B curves before they are added.
             t.outputs = 3, t.b_curves.resize(3), t.a_curves.clear(), t.clut.reset();
             t.matrix = offset_one, t.m_curves = identity_curves(3);
         }),
         true},
        {"all five", cmyk, lab, with([&](AbTag& t) {
             // A curves stand on the input side, so a fourth one is needed for the fourth input,
             // and the CLUT is rebuilt to match.
             t.inputs = 4, t.outputs = 3, t.b_curves.resize(3),
             t.a_curves.push_back(curv_element({}));
             t.clut = clut16(4, 3, 5), t.matrix = offset_one, t.m_curves = identity_curves(3);
         }),
         true},
        {"A, CLUT, B with a matrix", rgb, cmyk, with([&](AbTag& t) { t.matrix = offset_one; }),
         false},
        {"channel counts differ", rgb, cmyk, with([](AbTag& t) { t.outputs = 3; }), false},
        {"CLUT precision 3", rgb, cmyk, with([](AbTag& t) { t.clut->precision = 3; }), false},
        {"CLUT grid count 1", rgb, cmyk, with([](AbTag& t) { t.clut->grid_counts[1] = 1; }), false},
        {"CLUT nodes beyond the tag", rgb, cmyk, with([](AbTag& t) {
             // These counts call for 255 * 255 * 255 * 4 = 66,325,500 values while the tag still
             // holds 2916, so the reader has to compare the counts with the bytes that are there.
             t.clut->grid_counts = {255, 255, 255};
         }),
         false},
        {"curve of another type", rgb, cmyk,
         with([](AbTag& t) { std::copy_n("sf32", 4, t.a_curves[1].begin()); }), false},
        {"offset beyond the tag", rgb, cmyk, offset_beyond, false},
        {"cut short", rgb, cmyk, truncated, false},
        {"empty", rgb, cmyk, Bytes{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new LUT, so the result depends on this tag alone.
        vcIccLutAtoBType lut(c.in, c.out);
        EXPECT_EQ(read(lut, c.tag), c.reads);
        if (!c.reads)
            expect_cleared(lut);
        else
            EXPECT_TRUE(lut.is_ready());
    }
}

// One byte per value is read as 257 times itself, which takes 255 to 65535. Node n holds n * 10 +
// output, at most 73, so each value tells its node and channel.
TEST(VcIccLutRead, EightBitClutNodesScaleBy257WithTheLastInputFastest) {
    AbTag tag = a_clut_b();
    tag.clut = AbTag::Clut{};
    tag.clut->grid_counts = {2, 2, 2};
    tag.clut->precision = 1;
    for (int node = 0; node < 8; ++node)
        for (int o = 0; o < 4; ++o)
            tag.clut->values.push_back(uint16_t(node * 10 + o));
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(read(lut, tag.bytes()));
    EXPECT_FALSE(lut.sixteen_bit());
    // With the last input fastest, {0, 0, 1} is node 1, whose channel 0 holds 10. {1, 0, 0} is
    // node 4, whose channel 3 holds 43.
    const int third_input_up[] = {0, 0, 1}, first_input_up[] = {1, 0, 0};
    uint16_t values[4];
    ASSERT_TRUE(lut.clut()->get_node(third_input_up, values));
    EXPECT_EQ(values[0], 257 * 10);
    ASSERT_TRUE(lut.clut()->get_node(first_input_up, values));
    EXPECT_EQ(values[3], 257 * 43);
}

TEST(VcIccLutRead, MatrixOffsetsAddOnTheSixteenBitScaleAndResultsAreHeld) {
    AbTag tag;
    tag.inputs = 3;
    tag.outputs = 3;
    tag.b_curves = identity_curves(3);
    tag.m_curves = identity_curves(3);
    // Row 0 adds 1.0: one unit. Row 1 doubles. Row 2 negates.
    tag.matrix = std::array<int32_t, 12>{65536, 0, 0, 0, 2 * 65536, 0, 0, 0, -65536, 65536, 0, 0};
    vcIccLutAtoBType lut(rgb, xyz);
    ASSERT_TRUE(read(lut, tag.bytes()));
    // After the identity M curves the rows give 1000 + 1 = 1001, 2 * 40000 = 80000 and -5. The
    // last two leave the range and are held at 65535 and 0.
    const uint16_t in[3] = {1000, 40000, 5};
    uint16_t out[3];
    ASSERT_TRUE(lut.evaluate_16(in, out));
    EXPECT_EQ(out[0], 1001);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 0);
    const double real_in[3] = {1000, 40000, 5};
    double real_out[3];
    ASSERT_TRUE(lut.evaluate(real_in, real_out));
    // Unrounded; the B curves after the matrix hold what passes the range.
    EXPECT_DOUBLE_EQ(real_out[0], 1001.0);
    EXPECT_DOUBLE_EQ(real_out[1], 65535.0);
    EXPECT_DOUBLE_EQ(real_out[2], 0.0);
}

TEST(VcIccLutRead, MftTablesHave256EntriesOrTheirOwnCounts) {
    MftTag eight = curved_mft(3, 4, 2, 256, 256);
    eight.eight_bit = true;
    // The 8-bit form stores bytes, so tables and nodes are brought down first: 65535 >> 8 is 255,
    // which the reader widens to 65535 again.
    for (auto* tables : {&eight.input_tables, &eight.output_tables})
        for (Table& t : *tables)
            for (uint16_t& v : t)
                v = uint16_t(v >> 8);
    for (uint16_t& v : eight.clut)
        v = uint16_t(v >> 8);
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(read(lut, eight.bytes()));
    EXPECT_EQ(lut.tag_type(), icc_signature("mft1"));
    EXPECT_FALSE(lut.sixteen_bit());
    EXPECT_EQ(lut.input_curve(0)->lirp().entries().size(), 256u);
    EXPECT_EQ(lut.output_curve(0)->lirp().entries().back(), 65535);

    vcIccLutBtoAType wide(rgb, cmyk);
    // 2 and 4096 are the smallest and largest table sizes the mft2 type allows.
    ASSERT_TRUE(read(wide, curved_mft(3, 4, 2, 2, 4096).bytes()));
    EXPECT_EQ(wide.tag_type(), icc_signature("mft2"));
    EXPECT_EQ(wide.input_curve(2)->lirp().entries().size(), 2u);
    EXPECT_EQ(wide.output_curve(3)->lirp().entries().size(), 4096u);
    EXPECT_EQ(wide.b_curves().size(), 3u); // the input side of a BtoA LUT
}

TEST(VcIccLutRead, MftElementModelEvaluatesLikeItsCopy) {
    vcIccLutAtoBType lut(rgb, cmyk);
    ASSERT_TRUE(read(lut, curved_mft(3, 4, 17, 256, 1024).bytes(), true));
    ASSERT_NE(lut.mft_copy(), nullptr);
    // The LUT evaluates by its curves and nodes, the copy by its own tables. Both must agree to
    // the last unit, with smoothing asked for as well, or a result would depend on the route
    // taken.
    iccLUT16 copy(*lut.mft_copy());
    std::mt19937 random(1);
    for (int p = 0; p < 5000; ++p) {
        const uint16_t in[3] = {uint16_t(random()), uint16_t(random()), uint16_t(random())};
        uint16_t a[4], b[4];
        ASSERT_TRUE(lut.evaluate_16(in, a));
        ASSERT_TRUE(copy.transform_16(in, b));
        ASSERT_TRUE(std::equal(a, a + 4, b));
    }
}

TEST(VcIccLutRead, MftMatrixMustBeTheIdentityForXyzOutput) {
    MftTag tag = curved_mft(3, 3, 2, 16, 16);
    vcIccLutAtoBType identity(rgb, xyz);
    EXPECT_TRUE(read(identity, tag.bytes()));
    // One unit is 1/65536, the smallest possible step away from the identity. It is enough for a
    // refusal with XYZ output, while Lab output accepts the same tag.
    tag.matrix[1] = 1;
    vcIccLutAtoBType other(rgb, xyz);
    EXPECT_FALSE(read(other, tag.bytes()));
    expect_cleared(other);
    vcIccLutAtoBType not_xyz(rgb, lab);
    EXPECT_TRUE(read(not_xyz, tag.bytes()));
}

TEST(VcIccLutRead, MftChannelCountsMustMatchTheSpaces) {
    vcIccLutAtoBType lut(cmyk, lab);
    // The tag has three inputs and CMYK has four, although the three outputs fit Lab.
    EXPECT_FALSE(read(lut, curved_mft(3, 3, 2, 16, 16).bytes()));
    expect_cleared(lut);
}

TEST(VcIccLutRead, LabInputCurveAtItsTopIsResampledToTheNearestSize) {
    const struct {
        int entries;
        size_t resampled;
    } cases[] = {{4000, 4096}, {300, 256}, {768, 512}, {1500, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        MftTag tag = curved_mft(3, 4, 3, c.entries, 256);
        Table steep(static_cast<size_t>(c.entries));
        // The table rises in a straight line and reaches 65535 at 99.5% of its length, then stays
        // there. The legacy top, 65280 of 65535, lies at about 99.6%, just beyond that point.
        for (size_t i = 0; i < steep.size(); ++i)
            steep[i] = uint16_t(
                std::min(65535.0, std::floor(i * 65535.0 / (0.995 * double(steep.size() - 1)))));
        tag.input_tables.assign(3, steep);
        vcIccLutBtoAType lut(lab, cmyk);
        ASSERT_TRUE(read(lut, tag.bytes()));
        const Lirp16& l = lut.input_curve(0)->lirp();
        ASSERT_EQ(l.entries().size(), c.resampled);
        // L* arrives in full range: its top samples the stored curve at 65280.
        const iccCurve stored = [&] {
            iccCurve curve;
            curve.set_curve(steep.data(), int(steep.size()));
            return curve;
        }();
        EXPECT_EQ(l.entries().back(), stored.lirp().evaluate(65280));
        EXPECT_EQ(lut.input_curve(1)->lirp().entries().back(), 65535);
    }
}

TEST(VcIccLutRead, LabOutputCurvesAreBroughtToTheFullRange) {
    // Output L* curve ending at 65280: every entry scales by 65535/65280.
    MftTag tag = curved_mft(4, 3, 2, 16, 256);
    tag.output_tables.assign(3, identity_table(256));
    // The arithmetic must be unsigned: 65535 * 65280 = 4,278,124,800 is too large for a signed int
    // but still fits 32 unsigned bits. The check below stays within the same limit, and its 32640
    // is half the divisor, for rounding to nearest.
    for (uint16_t& v : tag.output_tables[0])
        v = uint16_t(v * 65280u / 65535u);
    vcIccLutAtoBType lut(cmyk, lab);
    ASSERT_TRUE(read(lut, tag.bytes()));
    const Table& l = lut.output_curve(0)->lirp().entries();
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_EQ(l[i],
                  std::min<uint32_t>(65535, (65535u * tag.output_tables[0][i] + 32640) / 65280));
    EXPECT_EQ(l.back(), 65535);

    // Curves reaching 65535 and nodes reaching 65535: channels 1 and 2 scale by 257/256.
    tag.output_tables.assign(3, identity_table(256));
    // Only the first input drives the nodes, so their largest value is 65535 in each channel. L*
    // then needs no scaling, and its curve must come back unchanged.
    tag.clut = grid_nodes(4, 3, 2, [](int, const std::vector<double>& x) { return 65535 * x[0]; });
    vcIccLutAtoBType top(cmyk, lab);
    ASSERT_TRUE(read(top, tag.bytes()));
    EXPECT_EQ(top.output_curve(0)->lirp().entries(), identity_table(256));
    EXPECT_EQ(top.output_curve(1)->lirp().entries()[128],
              (257u * identity_table(256)[128] + 128) / 256);

    // Nodes below 65535: the nodes scale by 65535 over their largest L*.
    tag.clut = grid_nodes(4, 3, 2, [](int, const std::vector<double>& x) { return 65300 * x[0]; });
    vcIccLutAtoBType nodes(cmyk, lab);
    ASSERT_TRUE(read(nodes, tag.bytes()));
    // The first input at its end gives the largest node, stored as 65300 and scaled to 65300 *
    // 65535 / 65300 = 65535.
    const int top_node[] = {1, 0, 0, 0};
    uint16_t v[3];
    ASSERT_TRUE(nodes.clut()->get_node(top_node, v));
    EXPECT_EQ(v[0], 65535);
}

TEST(VcIccLutRead, AssignRefusesALutOfOtherCounts) {
    iccLUT16 source(rgb, rgb);
    ASSERT_TRUE(source.allocate(3, 16, 3, 16, 2));
    vcIccLutAtoBType lut(rgb, cmyk);
    // The source has three outputs and CMYK needs four. The refusal empties the LUT but does not
    // spoil it: the fitting source below is accepted by the same object.
    EXPECT_FALSE(lut.assign_lut16(source));
    expect_cleared(lut);
    iccLUT16 fits(rgb, cmyk);
    ASSERT_TRUE(fits.allocate(3, 16, 4, 16, 5));
    // The 8-bit mark alone makes the result an mft1 LUT that is not sixteen-bit; the grid count
    // comes from the last argument of allocate.
    fits.set_8bit(true);
    EXPECT_TRUE(lut.assign_lut16(fits));
    EXPECT_EQ(lut.tag_type(), icc_signature("mft1"));
    EXPECT_EQ(lut.grid_count(0), 5);
    EXPECT_FALSE(lut.sixteen_bit());
}
