/*
 * Checks how a sampled spectrum is brought to a 10 nm grid that covers at least 380 to 730 nm, and
 * how a viewing condition turns such spectra into weights. Ramps of known values go into StdSpect,
 * and the values read back show which sample landed where. The last test passes standard and
 * widened spectra on to ViewCond and compares the sum of its weights with its white.
 */
#include "colour/icc/StdSpect.h"
#include "colour/icc/CieStandards.h"
#include "colour/icc/ViewCond.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sample i holds first + i, so an expected value tells which sample it came from: 9.0 is the
// sample at index 8.
std::vector<double> ramp(unsigned count, double first = 1.0) {
    std::vector<double> v(count);
    for (unsigned i = 0; i < count; ++i)
        v[i] = first + i;
    return v;
}

} // namespace

TEST(StdSpect, WidensShortDataToTheStandardRange) {
    const std::vector<double> data = ramp(31); // 400..700 nm
    const StdSpect s(400, 10, data.data(), 31, "short");
    EXPECT_EQ(s.name(), "short");
    ASSERT_EQ(s.count(), 36u);
    EXPECT_EQ(s.start(), 380u);
    EXPECT_EQ(s.end(), 730u);
    EXPECT_EQ(s.step(), 10u);
    EXPECT_EQ(s.wavelength(0), 380u);
    EXPECT_EQ(s.wavelength(35), 730u);
    // 380 and 390 nm lie before the data and repeat the first sample; index 2 is 400 nm, the first
    // real one. Past 700 nm, at index 32, the last sample repeats.
    EXPECT_EQ(s[0], 1.0);
    EXPECT_EQ(s[1], 1.0);
    EXPECT_EQ(s[2], 1.0);
    EXPECT_EQ(s[3], 2.0);
    EXPECT_EQ(s[32], 31.0);
    EXPECT_EQ(s[33], 31.0);
    EXPECT_EQ(s[34], 31.0);
    EXPECT_EQ(s[35], 31.0);
    EXPECT_EQ(s.at_wavelength(700), 31.0);
}

TEST(StdSpect, KeepsWiderDataAndFillsPastTheData) {
    const std::vector<double> wide = ramp(50); // 300..790 nm
    const StdSpect w(300, 10, wide.data(), 50);
    EXPECT_EQ(w.start(), 300u);
    EXPECT_EQ(w.end(), 790u);
    ASSERT_EQ(w.count(), 50u);
    EXPECT_EQ(w.at_wavelength(380), 9.0);
    EXPECT_TRUE(w.name().empty());

    // 390..740 nm: one position before the data, none lost at the end.
    const std::vector<double> late = ramp(36);
    const StdSpect l(390, 10, late.data(), 36);
    ASSERT_EQ(l.count(), 37u);
    EXPECT_EQ(l.end(), 740u);
    EXPECT_EQ(l[0], 1.0);
    EXPECT_EQ(l[1], 1.0);
    EXPECT_EQ(l[36], 36.0);

    // 300..390 nm: every position from 400 nm on takes the last sample.
    const std::vector<double> early = ramp(10);
    const StdSpect e(300, 10, early.data(), 10);
    // The range runs from the data's start to the standard end: (730 - 300) / 10 + 1 = 44
    // positions.
    ASSERT_EQ(e.count(), 44u);
    EXPECT_EQ(e.at_wavelength(390), 10.0);
    EXPECT_EQ(e.at_wavelength(730), 10.0);
}

TEST(StdSpect, RefusesBadSampling) {
    const std::vector<double> data = ramp(36);
    struct Case {
        const char* name;
        unsigned start, step;
        const double* values;
        unsigned count;
    } cases[] = {
        {"5 nm steps", 380, 5, data.data(), 36},
        {"no samples", 380, 10, data.data(), 0},
        {"no data", 380, 10, nullptr, 36},
        {"off the 10 nm grid", 385, 10, data.data(), 36},
    };
    for (const Case& c : cases) {
        try {
            StdSpect s(c.start, c.step, c.values, c.count);
            // ADD_FAILURE throws nothing, so the handler below is reached by the constructor's own
            // int only.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (int code) {
            EXPECT_EQ(code, 1) << c.name;
        }
    }
}

TEST(StdSpect, CopiesAreDeep) {
    const std::vector<double> data = ramp(36);
    StdSpect copy(cie_illuminant_a());
    EXPECT_EQ(copy.name(), "A");
    // Assignment must replace name and samples in the copy alone; the shared standard illuminant
    // is read again below.
    copy = StdSpect(380, 10, data.data(), 36, "ramp");
    EXPECT_EQ(copy.name(), "ramp");
    EXPECT_EQ(copy[5], 6.0);
    EXPECT_EQ(cie_illuminant_a().name(), "A");
    EXPECT_NE(cie_illuminant_a()[5], 6.0);
}

TEST(ViewCond, WeightsSumToTheWhite) {
    const ViewCond view(cie_illuminant_d50(), cie_observer_2());
    const std::vector<Coord3>& weights = view.weights();
    ASSERT_EQ(weights.size(), 36u);
    Coord3 sum(0.0);
    for (const Coord3& w : weights)
        sum = sum + w;
    EXPECT_NEAR(sum.y, 100.0, 1e-12);
    EXPECT_EQ(sum, view.white());
    EXPECT_EQ(&view.weights(), &weights) << "kept after the first use";

    // A wider illuminant is weighed over the same 36 wavelengths.
    std::vector<double> wide(40, 7.0); // 360..750 nm
    // 360 nm is two steps before 380 nm, hence i + 2. The four outer samples keep 7.0 and must not
    // count.
    for (unsigned i = 0; i < 36; ++i)
        wide[i + 2] = cie_illuminant_d50()[i];
    const ViewCond wider(StdSpect(360, 10, wide.data(), 40), cie_observer_2());
    EXPECT_EQ(wider.white(), view.white());
}
