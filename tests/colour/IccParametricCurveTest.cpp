/*
 * Checks that iccParametricCurve turns its parameters into the right sample table, tag bytes and
 * inverse. Parameters go in as 16.16 fixed-point words, through set_parameters or a tag read from
 * an iccEioBuffer, and the resulting table is compared with a separate floating-point version of
 * each function. Input that is refused has to leave the curve in its reset state, whatever it held
 * before.
 */
#include "colour/icc/iccParametricCurve.h"

#include "GoldenBytes.h"
#include "TagCoding.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccEioBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace colour_test;

namespace {

// 16.16 fixed point, rounded to nearest: 1.0 becomes 65536, and -0.1, or -6553.6, becomes -6554.
int32_t fixed(double v) {
    return int32_t(std::lround(v * 65536));
}

// The number of parameters is not checked against the type, so tags that are cut short or of an
// unknown type can be built too.
Bytes para_tag(uint16_t type, const std::vector<int32_t>& parameters) {
    ByteBuilder b;
    b.sig("para").u32(0).u16(type).u16(0);
    for (int32_t p : parameters)
        b.u32(uint32_t(p));
    return b;
}

// Reset means type 0 with an exponent of 1.0 (65536) and a straight two-entry table.
bool is_reset(const iccParametricCurve& c) {
    return c.function_type() == 0 && c.parameters() == std::vector<int32_t>{65536} &&
           c.lirp().entries() == std::vector<uint16_t>{0, 65535};
}

// The function of each type at x, clamped to 0..1, for checking the samples.
double function(int type, const std::vector<double>& p, double x) {
    const double g = p[0];
    double y = 0;
    switch (type) {
    case 0:
        y = std::pow(x, g);
        break;
    case 1:
        // Below -b/a the base is negative, and pow would give NaN for a fractional exponent.
        y = x >= -p[2] / p[1] ? std::pow(p[1] * x + p[2], g) : 0;
        break;
    case 2:
        y = x >= -p[2] / p[1] ? std::pow(p[1] * x + p[2], g) + p[3] : p[3];
        break;
    case 3:
        y = x >= p[4] ? std::pow(p[1] * x + p[2], g) : p[3] * x;
        break;
    case 4:
        y = x >= p[4] ? std::pow(p[1] * x + p[2], g) + p[5] : p[3] * x + p[6];
        break;
    }
    // NaN fails both comparisons, so without its own check it would be returned as it is.
    return std::isnan(y) || y < 0 ? 0 : y > 1 ? 1 : y;
}

} // namespace

TEST(IccParametricCurve, EachTypeIsSampledIntoTheTable) {
    struct Case {
        int type;
        std::vector<double> parameters;
    };
    // Type 4 jumps at its breakpoint, from about 0.07 on the line to about 0.017 on the power, so
    // a wrong choice of branch shows. At x = 1 it reaches 1.01 and exercises the clamp.
    const Case cases[] = {
        {0, {1.8}},
        {1, {2.4, 1.1, -0.1}},
        {2, {2.2, 0.9, 0.05, 0.02}},
        {3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}},
        {4, {2.6, 0.95, 0.05, 0.5, 0.1, 0.01, 0.02}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<int32_t> words;
        std::vector<double> exact;
        for (double p : c.parameters) {
            words.push_back(fixed(p));
            // The expected samples use the parameter as stored, 117965 / 65536 for 1.8, so that
            // its rounding does not count as a sampling error.
            exact.push_back(words.back() / 65536.0);
        }
        iccParametricCurve curve;
        ASSERT_TRUE(curve.set_parameters(uint16_t(c.type), words.data(), int(words.size())));
        const auto table = curve.lirp().entries();
        ASSERT_EQ(table.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            const double x = i / 255.0;
            double expected = std::floor(function(c.type, exact, x) * 65535 + 0.5);
            // Type 0 is held at or above a line of slope 0.01. At entry 1 the line gives 2.57 and
            // the power 3.05, and both round to 3.
            if (c.type == 0)
                expected = std::max(expected, std::floor(0.01 * x * 65535 + 0.5));
            ASSERT_EQ(table[size_t(i)], expected) << i;
        }
        EXPECT_EQ(curve.size(), 12u + 4 * words.size());
        // Written and read back unchanged.
        const Bytes tag = encode(curve);
        EXPECT_TRUE(same_bytes(tag, para_tag(uint16_t(c.type), words)));
        iccParametricCurve back;
        iccEioBuffer in(tag);
        ASSERT_TRUE(back.read(&in));
        EXPECT_EQ(back.parameters(), words);
        EXPECT_EQ(back.lirp().entries(), table);
    }
}

TEST(IccParametricCurve, SizesOfTheTypes) {
    iccParametricCurve curve;
    EXPECT_EQ(curve.size(), 16u) << "a new curve is type 0";
    const int32_t seven[7] = {65536, 65536, 0, 0, 0, 0, 0};
    ASSERT_TRUE(curve.set_parameters(4, seven, 7));
    EXPECT_EQ(curve.size(), 40u);
    // The first entry is for type -1 and the last for type 5: types outside 0 to 4 take no
    // parameters.
    const int counts[] = {0, 1, 3, 4, 5, 7, 0};
    for (int type = -1; type <= 5; ++type)
        EXPECT_EQ(iccParametricCurve::parameter_count(type), counts[type + 1]) << type;
}

TEST(IccParametricCurve, BadParametersLeaveTheResetCurve) {
    struct Case {
        const char* name;
        Bytes tag;
    };
    // With a = 0 the breakpoint -b/a would divide by zero. The short tag holds two of the five
    // parameters of type 3.
    const Case cases[] = {
        {"type 1 with a = 0", para_tag(1, {fixed(2.2), 0, fixed(0.1)})},
        {"type 2 with a = 0", para_tag(2, {fixed(2.2), 0, fixed(0.1), 0})},
        {"type 5", para_tag(5, {fixed(1), fixed(1)})},
        {"parameters cut short", para_tag(3, {fixed(2.4), fixed(1)})},
        {"wrong type", Bytes{'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iccParametricCurve curve;
        // An exponent of 2.0 is set first, so that a failed read which kept the old curve would be
        // caught.
        const int32_t g = fixed(2.0);
        curve.set_parameters(0, &g, 1);
        iccEioBuffer in(c.tag);
        EXPECT_FALSE(curve.read(&in));
        EXPECT_TRUE(is_reset(curve));
    }
    iccParametricCurve curve;
    const int32_t three[3] = {65536, 65536, 0};
    EXPECT_FALSE(curve.set_parameters(0, three, 3)) << "type 0 takes one parameter";
    EXPECT_TRUE(is_reset(curve));
    EXPECT_FALSE(curve.read(nullptr));
}

TEST(IccParametricCurve, InversesOfTheTypes) {
    // Type 0: the reciprocal exponent.
    iccParametricCurve gamma;
    // 1 / 2.5 is 0.4, or 26214.4 in fixed point, which is stored as 26214.
    const int32_t g = fixed(2.5);
    gamma.set_parameters(0, &g, 1);
    auto inverse = gamma.invert();
    ASSERT_TRUE(inverse);
    const auto& p0 = static_cast<const iccParametricCurve&>(*inverse);
    EXPECT_EQ(p0.function_type(), 0);
    EXPECT_EQ(p0.parameters()[0], int32_t(0.4 * 65536 + 0.5));

    // Type 1 with b = 0: type 4 with c', e', f' zero.
    iccParametricCurve one;
    // y = (0.5x)^2 gives x = (4y)^0.5, so the inverse has g' = 0.5 (32768) and a' = 0.5^-2 = 4
    // (262144).
    const int32_t p1[] = {fixed(2.0), fixed(0.5), 0};
    one.set_parameters(1, p1, 3);
    inverse = one.invert();
    ASSERT_TRUE(inverse);
    const auto& q = static_cast<const iccParametricCurve&>(*inverse);
    EXPECT_EQ(q.function_type(), 4);
    ASSERT_EQ(q.parameters().size(), 7u);
    EXPECT_EQ(q.parameters()[0], 32768);
    EXPECT_EQ(q.parameters()[1], int32_t(std::pow(0.5, -2.0) * 65536 + 0.5));
    EXPECT_EQ(q.parameters()[3], 0);
    EXPECT_EQ(q.parameters()[5], 0);
    EXPECT_EQ(q.parameters()[6], 0);

    // Type 2: its c is copied as it stands into d'.
    iccParametricCurve two;
    // The power branch yields nothing below c, so c is where the power branch of the inverse
    // begins.
    const int32_t p2[] = {fixed(2.2), fixed(0.9), fixed(0.1), 1234};
    two.set_parameters(2, p2, 4);
    inverse = two.invert();
    ASSERT_TRUE(inverse);
    EXPECT_EQ(static_cast<const iccParametricCurve&>(*inverse).parameters()[4], 1234);

    // Types 3 and 4: a 1024-entry table that undoes the curve.
    iccParametricCurve srgb;
    const int32_t p3[] = {fixed(2.4), fixed(1 / 1.055), fixed(0.055 / 1.055), fixed(1 / 12.92),
                          fixed(0.04045)};
    srgb.set_parameters(3, p3, 5);
    inverse = srgb.invert();
    ASSERT_TRUE(inverse);
    const auto* table = dynamic_cast<const iccCurve*>(inverse.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->count(), 1024);
    // The sRGB curve is flat near black (slope 1/12.92), so the composition
    // is held to 0.1 % above the toe.
    for (uint32_t x = 2048; x <= 65535; x += 7) {
        const int there_and_back = inverse->lirp().evaluate(srgb.lirp().evaluate(uint16_t(x)));
        ASSERT_NEAR(there_and_back, int(x), 66) << x;
    }

    // No inverse where g or a is 0, or for an unknown type.
    iccParametricCurve flat;
    const int32_t zero = 0;
    flat.set_parameters(0, &zero, 1);
    EXPECT_EQ(flat.invert(), nullptr);
    iccParametricCurve no_gamma;
    const int32_t p1z[] = {0, fixed(1), 0};
    no_gamma.set_parameters(1, p1z, 3);
    EXPECT_EQ(no_gamma.invert(), nullptr);
}
