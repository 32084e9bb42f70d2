/*
 * Checks iccLUT16 from the reading of a tag, through its curves and grid, to the pixel transforms
 * in 8 bits, 16 bits and doubles. The reading tests build an MftTag, turn it into bytes, read
 * those through an iccEioBuffer and compare tables, sizes or pixels with values worked out in the
 * test; others start from allocate and set nodes or tables by hand. Lab runs through many of them
 * because it scales differently: a device byte is multiplied by 257 and a Lab byte by 256, so 255
 * becomes 65535 in one case and 65280 in the other.
 */
#include "colour/icc/iccLUT16.h"

#include "GoldenBytes.h"
#include "LutTags.h"
#include "TagCoding.h"
#include "colour/icc/MdGrid16.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccLUT16Factory.h"
#include "colour/icc/iccLUT16Unrolled.h"
#include "colour/icc/iccSignature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <typeinfo>

using namespace colour_test;

namespace {

constexpr uint32_t cmyk = icc_signature("CMYK");
constexpr uint32_t rgb = icc_signature("RGB ");
constexpr uint32_t lab = icc_signature("Lab ");

// The identity tables and nodes of an 'mft1' tag, every value a byte.
MftTag mft1_identity(int inputs, int outputs) {
    MftTag tag;
    tag.eight_bit = true;
    tag.inputs = inputs;
    tag.outputs = outputs;
    Table ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] = uint16_t(i);
    tag.input_tables.assign(size_t(inputs), ramp);
    tag.output_tables.assign(size_t(outputs), ramp);
    // Output o of a node is 255 times its coordinate o, so the grid hands its inputs through. The
    // coordinates are indexed by output, so outputs must not exceed inputs.
    tag.clut = grid_nodes(inputs, outputs, 2,
                          [](int o, const std::vector<double>& x) { return 255 * x[size_t(o)]; });
    return tag;
}

// Builds a LUT, reads the tag into it and returns null when the read fails, so callers assert on
// the pointer before using it. The generic class is given the two colour spaces; any other class
// is default-constructed, and in and out then have no effect.
template <typename Lut = iccLUT16>
std::unique_ptr<iccLUT16> read(const Bytes& tag, uint32_t in, uint32_t out,
                               bool smoothing = false) {
    std::unique_ptr<iccLUT16> lut;
    if constexpr (std::is_same_v<Lut, iccLUT16>)
        lut = std::make_unique<iccLUT16>(in, out);
    else
        lut = std::make_unique<Lut>();
    iccEioBuffer buffer(tag);
    if (!lut->read(&buffer, smoothing))
        return nullptr;
    return lut;
}

// The state a failed read must leave behind: no channels, no grid, and null instead of a table
// when table 0 is asked for.
void expect_empty(const iccLUT16& lut) {
    EXPECT_EQ(lut.input_channels(), 0);
    EXPECT_EQ(lut.output_channels(), 0);
    EXPECT_EQ(lut.grid_points(), 0);
    EXPECT_EQ(lut.grid(), nullptr);
    EXPECT_EQ(lut.input_table(0), nullptr);
}

} // namespace

TEST(IccLUT16, WritesBackTheTagItRead) {
    MftTag tag = curved_mft(3, 4, 5, 37, 300);
    // Zeros, both signs and values at the ends of the 32-bit range show that the nine matrix words
    // are kept and written back bit for bit.
    tag.matrix = {0x00012345, -0x00008000, 0, 7, 65536, -1, 0x7FFFFFFF, 0, -0x7FFFFFFF};
    const Bytes bytes = tag.bytes();
    const auto lut = read(bytes, rgb, cmyk);
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->tag_size(), bytes.size());
    EXPECT_EQ(lut->encoded_size(), bytes.size());
    EXPECT_TRUE(same_bytes(encode(*lut), bytes));
}

TEST(IccLUT16, TagSizeCountsTablesAndNodes) {
    iccLUT16 lut(rgb, cmyk);
    ASSERT_TRUE(lut.allocate(3, 256, 4, 4096, 17));
    // The header takes 52 bytes, the input tables 3 * 256 * 2 = 1536, the grid 17^3 = 4913 nodes
    // of 4 outputs at 2 bytes = 39304, and the output tables 4 * 4096 * 2 = 32768.
    EXPECT_EQ(lut.tag_size(), 52u + 1536 + 39304 + 32768);
}

TEST(IccLUT16, AllocateGivesIdentityTablesAndAZeroGrid) {
    iccLUT16 lut(rgb, rgb);
    ASSERT_TRUE(lut.allocate(3, 5, 3, 3, 2));
    // Entry i of an identity table with n entries is i * 65535 / (n - 1), rounded. For n = 5 the
    // inner values 16383.75, 32767.5 and 49151.25 become 16384, 32768 and 49151.
    EXPECT_EQ(lut.input_table(2)->lirp().entries(), (Table{0, 16384, 32768, 49151, 65535}));
    EXPECT_EQ(lut.output_table(0)->lirp().entries(), (Table{0, 32768, 65535}));
    // Starts at 1 so that a transform that wrote nothing would fail the check for zeros.
    uint16_t out[3] = {1, 1, 1};
    const uint16_t in[3] = {1000, 40000, 65535};
    EXPECT_TRUE(lut.transform_16(in, out));
    EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

TEST(IccLUT16, RefusesDamagedTagsAndLeavesNothing) {
    // Applies one change to an otherwise well-formed tag, so each refusal can be put down to that
    // change.
    const auto with = [](auto change) {
        MftTag tag = curved_mft(3, 3, 2, 16, 16);
        change(tag);
        return tag.bytes();
    };
    Bytes other_type = curved_mft(3, 3, 2).bytes();
    // The type signature is the first four bytes of the tag; the rest stays a readable table tag.
    std::copy_n("mAB ", 4, other_type.begin());
    Bytes huge_grid = curved_mft(3, 3, 2, 2, 2).bytes();
    // Bytes 8 and 10 are the input count and the grid points. 255^16 is close to 2^128, so a node
    // count multiplied out in 64 bits would wrap, and a wrapped count could seem to fit the tag.
    huge_grid[8] = 16; // 16 inputs of 255 grid points, in a tag of a few bytes
    huge_grid[10] = 255;
    const struct {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"type mAB", other_type},
        {"input entries 1", with([](MftTag& t) { t.input_tables.assign(3, Table{0}); })},
        {"output entries 4097",
         with([](MftTag& t) { t.output_tables.assign(3, identity_table(4097)); })},
        {"no inputs", with([](MftTag& t) { t.inputs = 0; })},
        {"17 outputs", with([](MftTag& t) { t.outputs = 17; })},
        {"one grid point", with([](MftTag& t) { t.grid_points = 1; })},
        {"grid beyond the tag", huge_grid},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iccLUT16 lut(rgb, rgb);
        iccEioBuffer buffer(c.tag);
        EXPECT_FALSE(lut.read(&buffer, false));
        expect_empty(lut);
    }
    EXPECT_FALSE(iccLUT16(rgb, rgb).read(nullptr, false));
}

TEST(IccLUT16, RefusesATagCutShortAnywhere) {
    const Bytes whole = curved_mft(3, 4, 3, 20, 24).bytes();
    // Cuts at each length up to 60, which covers the 52-byte header and the start of the tables,
    // then at steps of 7. The odd step makes cuts land in the middle of two-byte values as well as
    // between them.
    for (size_t length = 0; length < whole.size(); length += (length < 60 ? 1 : 7)) {
        SCOPED_TRACE(length);
        const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        iccLUT16 lut(rgb, cmyk);
        iccEioBuffer buffer(cut);
        ASSERT_FALSE(lut.read(&buffer, false));
        expect_empty(lut);
    }
}

TEST(IccLUT16, EntryCountsFromTwoTo4096Read) {
    // Both ends of the accepted range in one tag: 2 input entries and 4096 output entries. The
    // refusal test above covers 1 and 4097, just outside it.
    const MftTag tag = curved_mft(3, 3, 2, 2, 4096);
    const auto lut = read(tag.bytes(), rgb, rgb);
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->input_entries(), 2);
    EXPECT_EQ(lut->output_entries(), 4096);
}

TEST(IccLUT16, EightBitTablesAndNodesScaleBy257AndLabOutputBy256) {
    // The same bytes are read twice, so a difference between the two LUTs comes from the output
    // colour space alone.
    const Bytes tag = mft1_identity(3, 3).bytes();
    const auto to_rgb = read(tag, rgb, rgb);
    const auto to_lab = read(tag, rgb, lab);
    ASSERT_TRUE(to_rgb && to_lab);
    EXPECT_TRUE(to_rgb->is_8bit());
    EXPECT_EQ(to_rgb->input_entries(), 256);
    // 255 * 257 = 65535 for device values, against 255 * 256 = 65280 for the Lab output table
    // below.
    EXPECT_EQ(to_rgb->input_table(0)->lirp().entries()[255], 65535);
    EXPECT_EQ(to_rgb->output_table(0)->lirp().entries()[255], 65535);
    EXPECT_EQ(to_lab->output_table(0)->lirp().entries()[255], 65280);
    // On a grid of two points, index 1 is the last node of each axis. Its stored byte 255 must
    // have been widened by 257 like the table entries.
    const int corner[] = {1, 1, 1};
    uint16_t node[3];
    ASSERT_TRUE(to_rgb->grid()->get_node(corner, node));
    EXPECT_EQ(node[0], 65535);
}

TEST(IccLUT16, LabInputIdentityIsStretchedOnto515Entries) {
    MftTag tag = curved_mft(3, 4, 3, 256, 256);
    // Replaces the curved input tables, because the stretch is expected for tables that do not
    // reach the top before the end.
    tag.input_tables.assign(3, identity_table(256));
    const auto lut = read(tag.bytes(), lab, cmyk);
    ASSERT_TRUE(lut);
    EXPECT_TRUE(lut->lab_prepared());
    ASSERT_EQ(lut->input_entries(), 515);
    const Table& l = lut->input_table(0)->lirp().entries();
    ASSERT_EQ(l.size(), 515u);
    for (int i = 0; i < 515; ++i) {
        // The expected L* entry is the identity value x times 257 / 256, rounded and capped. Entry
        // 257 has x = 32768 and gives 32896. Entry 512 falls exactly on x = 65280 and gives 65535,
        // so the last two entries are capped.
        const uint32_t x = uint32_t(std::floor(i * 65535.0 / 514 + 0.5));
        ASSERT_EQ(l[size_t(i)], std::min<uint32_t>(65535, (257 * x + 128) / 256)) << i;
    }
    EXPECT_EQ(lut->input_table(0)->lirp().evaluate(65280), 65535);
    // Only the first channel, L*, is stretched. The other two are resampled to the common 515
    // entries and stay an identity.
    EXPECT_EQ(lut->input_table(1)->lirp().entries(), identity_table(515));
    EXPECT_EQ(lut->input_table(2)->lirp().entries(), identity_table(515));
}

TEST(IccLUT16, LabInputReachingTheTopEarlyIsLeftAlone) {
    MftTag tag = curved_mft(3, 4, 3, 256, 256);
    // These tables reach 65535 at entry 254, while entry 255 would be 65793 and is capped. Input
    // near 65280 is thus already at the top, and stretching the table again would distort it.
    for (Table& t : tag.input_tables)
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = uint16_t(std::min<size_t>(65535, i * 65535 / 254));
    const auto lut = read(tag.bytes(), lab, cmyk);
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->input_entries(), 256);
    EXPECT_EQ(lut->input_table(0)->lirp().entries(), tag.input_tables[0]);
}

TEST(IccLUT16, LabOutputAboveTheLegacyTopIsBroughtDown) {
    MftTag tag = curved_mft(4, 3, 2, 256, 256);
    // The nodes reach 65535, above the 65280 at which legacy L* ends, and this is what triggers
    // the change to the output tables.
    tag.clut = grid_nodes(4, 3, 2, [](int, const std::vector<double>& x) { return 65535 * x[0]; });
    tag.output_tables.assign(3, identity_table(256));
    const auto lut = read(tag.bytes(), cmyk, lab);
    ASSERT_TRUE(lut);
    ASSERT_EQ(lut->output_entries(), 1024);
    const Table& l = lut->output_table(0)->lirp().entries();
    for (int i = 0; i < 1024; ++i) {
        // The expected entry is the identity value v times 256 / 257, rounded. The last one has v
        // = 65535 and gives 65280.
        const uint32_t v = uint32_t(std::floor(i * 65535.0 / 1023 + 0.5));
        ASSERT_EQ(l[size_t(i)], (256 * v + 128) / 257) << i;
    }
    EXPECT_EQ(lut->output_table(1)->lirp().entries(), identity_table(1024));

    // Nodes whose L* stays within the legacy range leave the tables alone.
    tag.clut = grid_nodes(4, 3, 2, [](int, const std::vector<double>& x) { return 65280 * x[0]; });
    const auto legacy = read(tag.bytes(), cmyk, lab);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->output_entries(), 256);
}

TEST(IccLUT16, LabOutputOfTheTopValueIs255InEightBits) {
    iccLUT16 lut(rgb, lab);
    ASSERT_TRUE(lut.allocate(3, 2, 3, 2, 2));
    const int top[] = {1, 1, 1};
    const uint16_t white[] = {65535, 65535, 65535};
    // A new grid is all zeros, so the top node is set by hand; with identity tables, full input
    // then arrives exactly on it.
    ASSERT_TRUE(lut.set_node(top, white));
    const uint8_t in[3] = {255, 255, 255};
    uint8_t out[3];
    ASSERT_TRUE(lut.transform_8(in, out));
    // Rounding 65535 to a Lab byte gives (65535 + 128) / 256 = 256, which would wrap to 0 in a
    // byte, so the result has to be capped at 255.
    EXPECT_EQ(out[0], 255);
    uint16_t wide_in[3] = {65535, 65535, 65535};
    ASSERT_TRUE(lut.transform_16_to_8(wide_in, out));
    EXPECT_EQ(out[0], 255);
}

TEST(IccLUT16, BadIndicesAndCountsChangeNothing) {
    iccLUT16 lut(rgb, cmyk);
    ASSERT_TRUE(lut.allocate(3, 16, 4, 16, 2));
    const Table values = rising_table(16, 2.0);
    // Valid input indices here are 0 to 2. Index 3 and the negative one below must be refused
    // before any table is touched, which the identity check and the transform then confirm.
    EXPECT_FALSE(lut.set_input_table(3, values.data(), true));
    EXPECT_FALSE(lut.set_output_table(-1, values.data(), true));
    EXPECT_EQ(lut.input_table(2)->lirp().entries(), identity_table(16));
    uint16_t out[4];
    const uint16_t in[3] = {0, 0, 0};
    EXPECT_TRUE(lut.transform_16(in, out));
    EXPECT_TRUE(lut.set_input_table(1, values.data(), true));
    EXPECT_EQ(lut.input_table(1)->lirp().entries(), values);

    // A refused count differs from a refused index: the LUT is left with no input channels.
    EXPECT_FALSE(lut.set_input_count(17));
    EXPECT_EQ(lut.input_channels(), 0);
}

TEST(IccLUT16, ALutWithoutGridZeroesItsOutput) {
    iccLUT16 lut(rgb, cmyk);
    ASSERT_TRUE(lut.allocate(3, 16, 4, 16, 2));
    // One grid point is too few, and the refused call leaves the LUT without a grid. Each
    // transform must then return false and still overwrite its output, so that a caller ignoring
    // the result sees zeros and not stale values.
    ASSERT_FALSE(lut.set_grid(1));
    const uint16_t in16[3] = {1, 2, 3};
    uint16_t out16[4] = {9, 9, 9, 9};
    EXPECT_FALSE(lut.transform_16(in16, out16));
    EXPECT_EQ(out16[0] | out16[1] | out16[2] | out16[3], 0);
    const uint8_t in8[6] = {1, 2, 3, 1, 2, 3};
    uint8_t out8[8];
    std::fill_n(out8, 8, uint8_t(9));
    // Two pixels, three bytes apart in the input and four in the output; both must be zeroed, not
    // just the first.
    EXPECT_FALSE(lut.transform_8_run(in8, out8, 2, 3, 4));
    EXPECT_TRUE(std::all_of(out8, out8 + 8, [](uint8_t v) { return v == 0; }));
    const double d_in[3] = {1, 2, 3};
    double d_out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(lut.evaluate(d_in, d_out));
    EXPECT_EQ(d_out[0] + d_out[3], 0.0);
}

// The 8-bit paths are the 16-bit one on 257·b (256·b for Lab input) with the
// result rounded to bytes ((v + 128) div 257; div 256, at most 255, for Lab).
TEST(IccLUT16, EightBitPathsAgreeWithTheSixteenBitOne) {
    const struct {
        uint32_t in, out;
    } pairs[] = {{rgb, cmyk}, {lab, cmyk}, {cmyk, lab}, {rgb, rgb}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.in == lab ? "Lab in" : pair.out == lab ? "Lab out" : "device");
        const int n = pair.in == cmyk ? 4 : 3, m = pair.out == cmyk ? 4 : 3;
        const auto lut = read(curved_mft(n, m, 5, 64, 64).bytes(), pair.in, pair.out);
        ASSERT_TRUE(lut);
        // Widening a byte for the 16-bit path has to match what the 8-bit path does itself: 255
        // becomes 65280 for Lab input and 65535 otherwise.
        const uint16_t step = pair.in == lab ? 256 : 257;
        // A fixed seed repeats the same pixels on each run, so a failure can be reproduced.
        std::mt19937 random(7);
        for (int p = 0; p < 3000; ++p) {
            uint8_t in8[4];
            uint16_t in16[4], expected16[4], got16[4];
            for (int k = 0; k < n; ++k) {
                in8[k] = uint8_t(random());
                in16[k] = uint16_t(in8[k] * step);
            }
            ASSERT_TRUE(lut->transform_16(in16, expected16));
            uint8_t expected8[4], got8[4];
            for (int o = 0; o < m; ++o)
                expected8[o] = pair.out == lab && o < 3
                                   ? uint8_t(std::min(255, (expected16[o] + 128) / 256))
                                   : uint8_t((expected16[o] + 128) / 257);
            ASSERT_TRUE(lut->transform_8(in8, got8));
            ASSERT_TRUE(std::equal(got8, got8 + m, expected8));
            // With 16-bit output nothing is rounded to bytes, so this must equal the 16-bit result
            // exactly.
            ASSERT_TRUE(lut->transform_8_to_16(in8, got16));
            ASSERT_TRUE(std::equal(got16, got16 + m, expected16));
            ASSERT_TRUE(lut->transform_16_to_8(in16, got8));
            ASSERT_TRUE(std::equal(got8, got8 + m, expected8));
        }
    }
}

TEST(IccLUT16, DoubleEvaluationFollowsTheSixteenBitOne) {
    // Two inputs: both precisions interpolate n-linearly.
    const auto lut = read(curved_mft(2, 3, 9, 128, 128).bytes(), icc_signature("2CLR"), rgb);
    ASSERT_TRUE(lut);
    std::mt19937 random(3);
    for (int p = 0; p < 2000; ++p) {
        const uint16_t in[2] = {uint16_t(random()), uint16_t(random())};
        const double real_in[2] = {double(in[0]), double(in[1])};
        uint16_t out[3];
        double real_out[3];
        ASSERT_TRUE(lut->transform_16(in, out));
        ASSERT_TRUE(lut->evaluate(real_in, real_out));
        // The integer path rounds to whole numbers along the way, so the two may differ by up to 3
        // steps of 65535.
        for (int o = 0; o < 3; ++o)
            ASSERT_NEAR(out[o], real_out[o], 3.0) << in[0] << ", " << in[1];
    }
    // Curve values run from 0 to 1 on both sides: 0.5 is looked up at 32767.5 and the result
    // divided by 65535.
    EXPECT_NEAR(lut->input_curve_value(1, 0.5),
                lut->input_table(1)->lirp().evaluate_double(32767.5) / 65535, 1e-12);
    // This LUT has inputs 0 and 1, so channel 2 does not exist and yields 0.
    EXPECT_EQ(lut->input_curve_value(2, 0.5), 0.0);
}

TEST(IccLUT16, EqualPixelsInARowGiveEqualResults) {
    const auto lut = read(curved_mft(3, 4, 5).bytes(), rgb, cmyk);
    ASSERT_TRUE(lut);
    const uint16_t in[3] = {100, 20000, 65535};
    uint16_t first[4], second[4];
    ASSERT_TRUE(lut->transform_16(in, first));
    ASSERT_TRUE(lut->transform_16(in, second));
    EXPECT_TRUE(std::equal(first, first + 4, second));
    // In place: the input is taken before the output is written.
    uint16_t buffer[4] = {100, 20000, 65535, 0};
    // The buffer has a fourth element because four outputs are written over three inputs.
    ASSERT_TRUE(lut->transform_16(buffer, buffer));
    EXPECT_TRUE(std::equal(buffer, buffer + 4, first));
}

TEST(IccLUT16, CopiesKeepTheirClassAndResults) {
    const Bytes tag = curved_mft(4, 4, 5).bytes();
    std::unique_ptr<iccLUT16> lut = new_icc_lut16(cmyk, cmyk);
    iccEioBuffer buffer(tag);
    ASSERT_TRUE(lut->read(&buffer, true));
    const std::unique_ptr<iccLUT16> copy = clone_icc_lut16(lut.get());
    ASSERT_TRUE(copy);
    // typeid of the dereferenced pointer gives the dynamic class. Equal bytes and pixels would not
    // reveal a clone that had fallen back to the generic class, since both give the same results.
    EXPECT_EQ(typeid(*copy), typeid(iccLUT16_CMYKtoCMYK));
    EXPECT_EQ(typeid(*copy->grid()), typeid(*lut->grid()));
    EXPECT_NE(copy->grid(), lut->grid()) << "the grid's scratch is the copy's own";
    EXPECT_TRUE(same_bytes(encode(*copy), encode(*lut)));
    const uint16_t in[4] = {1, 30000, 40000, 65535};
    uint16_t a[4], b[4];
    ASSERT_TRUE(lut->transform_16(in, a));
    ASSERT_TRUE(copy->transform_16(in, b));
    EXPECT_TRUE(std::equal(a, a + 4, b));
    // The factory chooses by colour space pair: RGB to CMYK has an unrolled class, Lab to CMYK
    // gets the generic one.
    EXPECT_EQ(typeid(*new_icc_lut16(rgb, cmyk)), typeid(iccLUT16_RGBtoCMYK));
    EXPECT_EQ(typeid(*new_icc_lut16(lab, cmyk)), typeid(iccLUT16));
}

// One LUT per raster stage: stages on threads of their own, each running a
// copy of the same LUT, get the original's results pixel for pixel and share
// nothing they write (the thread sanitizer sees any sharing).
TEST(IccLUT16, StagesRunningCopiesOnTheirOwnThreadsGetTheSameResults) {
    const Bytes tag = curved_mft(4, 4, 5).bytes();
    for (const bool unrolled : {true, false}) {
        SCOPED_TRACE(unrolled ? "unrolled class" : "generic class");
        const std::unique_ptr<iccLUT16> lut =
            unrolled ? new_icc_lut16(cmyk, cmyk) : std::make_unique<iccLUT16>(cmyk, cmyk);
        iccEioBuffer buffer(tag);
        ASSERT_TRUE(lut->read(&buffer, true));
        std::vector<uint8_t> line(4 * 4096);
        std::mt19937 random(7);
        for (uint8_t& v : line)
            v = uint8_t(random() % 4 == 0 ? 0 : random()); // runs of equal pixels too
        // Computed on the original before any thread starts, as the reference for both stages.
        std::vector<uint8_t> expected(line.size());
        ASSERT_TRUE(lut->transform_8_run(line.data(), expected.data(), 4096, 4, 4));

        // Sized before the threads start, so no vector reallocates while a stage writes, and each
        // stage has its own.
        std::vector<std::vector<uint8_t>> got(2, std::vector<uint8_t>(line.size()));
        std::vector<std::unique_ptr<iccLUT16>> copies;
        // The copies are made here on the main thread, so the stages never touch the original.
        for (int stage = 0; stage < 2; ++stage)
            copies.push_back(clone_icc_lut16(lut.get()));
        std::vector<std::thread> stages;
        // The stage number is captured by value because the loop variable moves on while the
        // thread runs; the rest is captured by reference and outlives the join below.
        for (size_t stage = 0; stage < 2; ++stage)
            stages.emplace_back([&, stage] {
                // Several passes make it likelier that the two threads really overlap.
                for (int pass = 0; pass < 4; ++pass)
                    copies[stage]->transform_8_run(line.data(), got[stage].data(), 4096, 4, 4);
            });
        // The results may be read only after both joins.
        for (std::thread& t : stages)
            t.join();
        for (const auto& result : got)
            EXPECT_EQ(result, expected);
    }
}
