/*
 * Checks the 16-bit interpolation table over its whole input range: the identity it starts as, a
 * table that rises and falls, and the limits on its entry count.
 */
#include "colour/icc/Lirp16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(Lirp16, NewTableIsTheIdentity) {
    const Lirp16 lirp;
    EXPECT_EQ(lirp.get_table(nullptr), 2u);
    for (uint32_t x = 0; x <= 65535; ++x)
        ASSERT_EQ(lirp.evaluate(uint16_t(x)), x);
    for (int i = 0; i < 256; ++i) {
        // An 8-bit value i stands for 257 * i, so 255 maps to 65535.
        ASSERT_EQ(lirp.lookup8(uint8_t(i)), 257 * i);
        ASSERT_EQ(lirp.evaluate_to8(uint16_t(257 * i)), i);
    }
}

TEST(Lirp16, EvaluatesWithinHalfAUnitOfTheLine) {
    const std::vector<uint16_t> table = {100, 65535, 30000, 30000, 0, 12345, 40000};
    Lirp16 lirp;
    ASSERT_TRUE(lirp.set_table(table.data(), uint32_t(table.size())));
    const double n = double(table.size() - 1);
    for (uint32_t x = 0; x <= 65535; ++x) {
        const double t = x * n / 65535;
        // The clamp keeps i + 1 inside the table at the top end: x = 65535 gives t = 6, i = 5 and
        // a fraction of 1, hence the last entry, 40000.
        const size_t i = std::min(size_t(t), table.size() - 2);
        const double exact = table[i] + (t - double(i)) * (double(table[i + 1]) - table[i]);
        const uint16_t got = lirp.evaluate(uint16_t(x));
        ASSERT_LE(std::fabs(got - exact), 0.5) << "x " << x;
        ASSERT_NEAR(lirp.evaluate_double(x), exact, 1e-9) << "x " << x;
    }
    EXPECT_EQ(lirp.evaluate(0), 100);
    EXPECT_EQ(lirp.evaluate(65535), 40000);
    // Inputs outside the range take the value at the nearer end, and NaN takes the first entry.
    EXPECT_EQ(lirp.evaluate_double(-5.0), lirp.evaluate_double(0));
    EXPECT_EQ(lirp.evaluate_double(70000.0), lirp.evaluate_double(65535));
    EXPECT_EQ(lirp.evaluate_double(std::nan("")), 100.0);
    EXPECT_EQ(lirp.lookup8(255), 40000);
}

TEST(Lirp16, EntryCountsOutsideTwoTo4096Clear) {
    std::vector<uint16_t> entries(4097, 7);
    Lirp16 lirp;
    EXPECT_TRUE(lirp.set_table(entries.data(), 4096));
    EXPECT_EQ(lirp.segments(), 4095u);
    EXPECT_FALSE(lirp.set_table(entries.data(), 4097));
    // A refused count also drops the 4096 entries set before, and the evaluators then differ:
    // `evaluate` returns its input, the other two return 0.
    EXPECT_EQ(lirp.get_table(nullptr), 0u);
    EXPECT_EQ(lirp.evaluate(1234), 1234) << "an empty table hands the input back";
    EXPECT_EQ(lirp.evaluate_double(1234), 0.0);
    EXPECT_EQ(lirp.lookup8(3), 0);
    EXPECT_FALSE(lirp.set_table(entries.data(), 1));
    // A refusal is not final: two entries, the fewest accepted, fill the table again.
    EXPECT_TRUE(lirp.set_table(entries.data(), 2));
    EXPECT_EQ(lirp.evaluate(999), 7);
}
