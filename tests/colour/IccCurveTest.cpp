/*
 * Checks how iccCurve reads, samples, smooths, inverts and writes an ICC 'curv' tag. The helpers
 * build tag bytes and expected tables; the tests load a curve and compare what lirp()
 * interpolates, what count() and get_curve() report and what encode() writes. These can differ: an
 * identity counts 0 entries and a gamma counts 1, yet both are written as tables. A refused read
 * has to end in the identity. The smoothing flag outlives a single table, so its order relative to
 * the table calls matters.
 */
#include "colour/icc/iccCurve.h"

#include "GoldenBytes.h"
#include "TagCoding.h"
#include "colour/icc/iccEioBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace colour_test;

namespace {

// Twelve bytes of type, reserved word and entry count come first, then two bytes per value.
// Padding rounds the length up to a multiple of 4: five values give 12 + 10 = 22 bytes, padded to
// 24.
Bytes curv_tag(const std::vector<uint16_t>& values, bool padded = true) {
    ByteBuilder b;
    b.sig("curv").u32(0).u32(uint32_t(values.size()));
    for (uint16_t v : values)
        b.u16(v);
    Bytes bytes = b;
    if (padded)
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

bool is_identity(const iccTrc& curve) {
    return curve.lirp().entries() == std::vector<uint16_t>{0, 65535};
}

// The product is cut to 16 bits, so (n - 1) * step has to stay within 65535 for the table to rise
// steadily; 256 entries with step 257 end exactly at 255 * 257 = 65535.
std::vector<uint16_t> ramp(size_t n, uint16_t step) {
    std::vector<uint16_t> t(n);
    for (size_t k = 0; k < n; ++k)
        t[k] = uint16_t(k * step);
    return t;
}

} // namespace

TEST(IccCurve, IdentityIsWrittenAsTwoEntries) {
    iccCurve curve;
    const Bytes tag = curv_tag({});
    iccEioBuffer in(tag);
    ASSERT_TRUE(curve.read(&in));
    EXPECT_EQ(curve.count(), 0);
    // The counter is wider than 16 bits so that it can pass 65535 and end the loop. 65535 is 17 *
    // 3855, so the upper end point is tested too.
    for (uint32_t x = 0; x <= 65535; x += 17)
        ASSERT_EQ(curve.lirp().evaluate(uint16_t(x)), x);
    EXPECT_EQ(curve.size(), 16u);
    EXPECT_TRUE(same_bytes(encode(curve), curv_tag({0, 65535})));
    EXPECT_EQ(curve.get_curve(nullptr), 0);
}

TEST(IccCurve, GammasAreSampledAboveTheFloorLine) {
    iccCurve straight;
    // Gamma words have 8 fraction bits, so 0x0100 is exponent 1.0 and sample i is i / 255 * 65535
    // = 257 * i.
    const uint16_t one = 0x0100;
    ASSERT_TRUE(straight.set_curve(&one, 1));
    EXPECT_EQ(straight.lirp().entries(), ramp(256, 257)) << "x^1 lies above 0.01·x everywhere";
    EXPECT_TRUE(straight.smoothed());

    iccCurve steep;
    const uint16_t g = 0x0233;
    ASSERT_TRUE(steep.set_curve(&g, 1));
    const auto table = steep.lirp().entries();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], 0);
    bool power_took_over = false;
    // Each sample is the larger of the rounded power and a line of slope 0.01. At i = 1 the power
    // rounds to 0 and the line to 3, so the table holds 3; at i = 6 the power gives 17 against 15
    // and takes over.
    for (int i = 1; i < 256; ++i) {
        const double x = i / 255.0;
        const int power = int(std::floor(std::pow(x, 0x233 / 256.0) * 65535 + 0.5));
        const int floor_line = int(std::floor(0.01 * x * 65535 + 0.5));
        ASSERT_EQ(table[size_t(i)], std::max(power, floor_line)) << i;
        if (!power_took_over && power > floor_line)
            power_took_over = i > 1;
    }
    EXPECT_TRUE(power_took_over) << "the table starts on the floor line";
    EXPECT_EQ(table[1], uint16_t(std::floor(0.01 / 255 * 65535 + 0.5)));

    // The gamma word is kept beside its samples: get_curve() returns the one word, while the
    // written tag holds the expanded table.
    uint16_t word = 0;
    EXPECT_EQ(steep.get_curve(&word), 1);
    EXPECT_EQ(word, 0x0233);
    EXPECT_EQ(steep.size(), 12u + 512u) << "written as its 256 samples";
}

TEST(IccCurve, TablesReadAndWriteByteForByte) {
    const std::vector<uint16_t> values = {0, 1000, 30000, 65535, 12};
    iccCurve curve;
    const Bytes tag = curv_tag(values);
    iccEioBuffer in(tag);
    ASSERT_TRUE(curve.read(&in));
    EXPECT_EQ(in.position(), 24u) << "the padding is consumed";
    EXPECT_EQ(curve.count(), 5);
    EXPECT_EQ(curve.lirp().entries(), values);
    EXPECT_EQ(curve.size(), 24u);
    EXPECT_TRUE(same_bytes(encode(curve), tag));

    // A tag that ends without its padding, as profiles often store it.
    iccCurve unpadded;
    // One value makes a tag of 14 bytes, two short of the padded length. The padding carries no
    // data, so its absence must not fail the read.
    const Bytes unpadded_tag = curv_tag({0x0180}, false);
    iccEioBuffer short_in(unpadded_tag);
    EXPECT_TRUE(unpadded.read(&short_in));
    EXPECT_EQ(unpadded.gamma(), 0x0180);
}

TEST(IccCurve, DamagedTagsLeaveTheIdentity) {
    std::vector<uint16_t> big(4097, 3);
    Bytes wrong_type = curv_tag({1, 2, 3});
    wrong_type[0] = 'p';
    Bytes huge_count = curv_tag({1, 2, 3});
    // Byte 8 is the top byte of the big-endian count, which becomes 0x80000003. That is far beyond
    // the data and would turn negative in a signed 32-bit integer.
    huge_count[8] = 0x80;
    const Bytes three = curv_tag({1, 2, 3});
    struct Case {
        const char* name;
        Bytes tag;
        bool ok;
    };
    // The 15 bytes hold the header, one whole value and half of the second; the 6 bytes end inside
    // the reserved word.
    const Case cases[] = {
        {"4096 entries", curv_tag(std::vector<uint16_t>(4096, 9)), true},
        {"4097 entries", curv_tag(big), false},
        {"wrong type", wrong_type, false},
        {"count beyond the tag", huge_count, false},
        {"values cut short", Bytes(three.begin(), three.begin() + 15), false},
        {"header cut short", Bytes{'c', 'u', 'r', 'v', 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iccCurve curve;
        // The curve starts with a table of its own, so that a refused tag is seen to replace it by
        // the identity instead of leaving the old entries.
        const uint16_t old[] = {5, 6, 7};
        curve.set_curve(old, 3);
        iccEioBuffer in(c.tag);
        EXPECT_EQ(curve.read(&in), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(is_identity(curve));
            EXPECT_EQ(curve.count(), 0);
        }
    }
    iccCurve curve;
    EXPECT_FALSE(curve.read(nullptr));
    EXPECT_FALSE(curve.write(nullptr));
    EXPECT_FALSE(curve.set_curve(nullptr, 4));
    EXPECT_FALSE(curve.set_curve(big.data(), 4097));
    EXPECT_TRUE(is_identity(curve));
}

TEST(IccCurve, SmoothingAveragesOnlyAroundAKink) {
    // A ramp with one spike: a window of 2 either side (100 entries) spreads
    // the spike over five entries and leaves the straight parts exactly.
    std::vector<uint16_t> table = ramp(100, 600);
    table[50] = uint16_t(table[50] + 3000);
    iccCurve curve;
    std::vector<uint16_t> smoothed = table;
    ASSERT_TRUE(curve.smooth_table(smoothed.data(), 100));
    for (size_t k = 0; k < 100; ++k) {
        // Five neighbours on a straight ramp average to the middle one. The spike adds 3000 / 5 =
        // 600 to each window that contains it, which are those centred on 48 to 52.
        const int expected = k >= 48 && k <= 52 ? int(k) * 600 + 600 : int(k) * 600;
        ASSERT_EQ(smoothed[k], expected) << k;
    }
    EXPECT_TRUE(curve.smoothed());

    // Below 50 entries, and without a kink, nothing changes.
    std::vector<uint16_t> small = ramp(49, 1000);
    // The ramp has 20000 here, so the kink is large and it is the length below 50 that leaves the
    // table alone.
    small[20] = 60000;
    const auto kept = small;
    ASSERT_TRUE(curve.smooth_table(small.data(), 49));
    EXPECT_EQ(small, kept);
    std::vector<uint16_t> gentle = ramp(200, 300);
    // Raising one entry by 60 makes the steps around it 360 and 240, which differ by exactly the
    // limit of 120.
    gentle[100] = uint16_t(gentle[100] + 60);
    const auto gentle_kept = gentle;
    ASSERT_TRUE(curve.smooth_table(gentle.data(), 200));
    EXPECT_EQ(gentle, gentle_kept) << "a change of slope of exactly 120 is not yet a kink";
}

TEST(IccCurve, SmoothingFlagSmoothsWhatIsSetAndOnlyOnce) {
    std::vector<uint16_t> table = ramp(100, 600);
    table[50] = uint16_t(table[50] + 3000);

    iccCurve plain;
    ASSERT_TRUE(plain.set_curve(table.data(), 100));
    EXPECT_FALSE(plain.smoothed());
    EXPECT_EQ(plain.lirp().entries(), table);
    // Turning the flag on changes the table already held, not just later ones, and get_curve()
    // then hands back the smoothed entries instead of the raw ones.
    ASSERT_TRUE(plain.set_smoothing(true));
    EXPECT_TRUE(plain.smoothed());
    const auto once = plain.lirp().entries();
    EXPECT_EQ(once[50], 50 * 600 + 600);
    ASSERT_TRUE(plain.set_smoothing(true));
    EXPECT_EQ(plain.lirp().entries(), once) << "an already smoothed table is left alone";
    uint16_t out[100];
    EXPECT_EQ(plain.get_curve(out), 100);
    EXPECT_EQ(out[50], once[50]) << "the stored table is the smoothed one";

    // Read with the flag on: smoothed while reading and again when set.
    iccCurve reading;
    // The flag is set before the read, so two passes apply. The second still finds a kink: after
    // one pass entries 47, 48 and 49 are 28200, 29400 and 30000, so the step drops from 1200 to
    // 600.
    reading.set_smoothing(true);
    const Bytes tag = curv_tag(table);
    iccEioBuffer in(tag);
    ASSERT_TRUE(reading.read(&in));
    EXPECT_TRUE(reading.smoothing());
    EXPECT_NE(reading.lirp().entries(), once) << "smoothed twice";
    ASSERT_TRUE(reading.set_curve(table.data(), 100));
    EXPECT_EQ(reading.lirp().entries(), once) << "the flag stays on for later sets";
}

TEST(IccCurve, InversionComposesToTheIdentity) {
    // y = 0.2x + 0.8x² keeps a slope of at least 0.2, so its inverse is steep
    // by at most 5: a 1024-entry inverse of a 256-entry table stays within 12
    // units (0.02 %) of the identity when composed either way.
    std::vector<uint16_t> table(256);
    for (int k = 0; k < 256; ++k) {
        const double x = k / 255.0;
        table[size_t(k)] = uint16_t(std::floor((0.2 * x + 0.8 * x * x) * 65535 + 0.5));
    }
    iccCurve curve;
    ASSERT_TRUE(curve.set_curve(table.data(), 256));
    const auto inverse = curve.invert();
    ASSERT_TRUE(inverse);
    const auto* as_curve = dynamic_cast<const iccCurve*>(inverse.get());
    ASSERT_TRUE(as_curve);
    EXPECT_EQ(as_curve->count(), 1024);
    int worst = 0;
    // Every 16-bit value is tried in both orders, since curve after inverse and inverse after
    // curve round and interpolate differently.
    for (uint32_t y = 0; y <= 65535; ++y) {
        worst = std::max(
            worst,
            std::abs(int(curve.lirp().evaluate(inverse->lirp().evaluate(uint16_t(y)))) - int(y)));
        worst = std::max(
            worst,
            std::abs(int(inverse->lirp().evaluate(curve.lirp().evaluate(uint16_t(y)))) - int(y)));
    }
    EXPECT_LE(worst, 12);
}

TEST(IccCurve, TablesOutOfOrderStillInvert) {
    // A damaged table need not rise: its inverse is still a curve of 1024
    // entries, whatever it looks like.
    const std::vector<uint16_t> tables[] = {
        {0, 100, 0, 50},
        {65535, 0, 65535, 0, 30000},
        {0, 5, 5, 5, 10, 10, 10},
    };
    // These tables fall back, swing between the extremes or stay level. On a level stretch several
    // inputs share one output, so no unique inverse exists and one still has to be returned.
    for (const auto& table : tables) {
        iccCurve curve;
        ASSERT_TRUE(curve.set_curve(table.data(), int(table.size())));
        const auto inverse = curve.invert();
        ASSERT_TRUE(inverse);
        EXPECT_EQ(inverse->get_table(nullptr), 1024u);
    }
}

TEST(IccCurve, InvertingIdentitiesAndGammas) {
    const iccCurve identity;
    const auto back = identity.invert();
    ASSERT_TRUE(back);
    EXPECT_TRUE(is_identity(*back));

    struct Case {
        uint16_t gamma;
        uint16_t inverse;
    };
    // A gamma and its inverse multiply to 0x0100 * 0x0100 = 65536: 65536 / 512 = 128, and 65536 /
    // 563 = 116.4 is stored as 116 = 0x0074. The word 3 gives 21845 = 0x5555, which still fits 16
    // bits.
    for (const Case& c :
         {Case{0x0200, 0x0080}, Case{0x0233, 0x0074}, Case{0x0080, 0x0200}, Case{3, 0x5555}}) {
        SCOPED_TRACE(c.gamma);
        iccCurve curve;
        curve.set_curve(&c.gamma, 1);
        const auto inverse = curve.invert();
        ASSERT_TRUE(inverse);
        EXPECT_EQ(static_cast<const iccCurve&>(*inverse).gamma(), c.inverse);
        EXPECT_EQ(static_cast<const iccCurve&>(*inverse).count(), 1);
    }
    iccCurve zero;
    const uint16_t none = 0;
    zero.set_curve(&none, 1);
    EXPECT_TRUE(is_identity(*zero.invert())) << "gamma 0 inverts to the identity";

    // 65536 / 1 does not fit a gamma word: the same samples come as a table.
    iccCurve smallest;
    const uint16_t tiny = 1;
    smallest.set_curve(&tiny, 1);
    const auto inverse = smallest.invert();
    ASSERT_TRUE(inverse);
    const auto& table_curve = static_cast<const iccCurve&>(*inverse);
    EXPECT_EQ(table_curve.count(), 256);
    const auto samples = table_curve.lirp().entries();
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        // The gamma 1 / 256 inverts to exponent 256, whose power is close to zero over most of the
        // range. The floor line decides there: at i = 128 it gives 329.
        ASSERT_EQ(samples[size_t(i)], std::max(std::floor(std::pow(x, 256.0) * 65535 + 0.5),
                                               std::floor(0.01 * x * 65535 + 0.5)))
            << i;
    }
}
