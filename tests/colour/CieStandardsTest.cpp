#include "colour/icc/CieStandards.h"
#include "colour/icc/ViewCond.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The standard illuminant and observer tables are entered by hand from the CIE
// publications; these tests check them against what they must give.

namespace {

struct WhiteCase {
    const char* name;
    const StdSpect& (*illuminant)();
    const ColorMatchFns& (*observer)();
    // X and Z of the 36-sample white, to 4 decimals (Y = 100), computed in
    // exact arithmetic from the published tables.
    double x, z;
    // The CIE chromaticity of the illuminant (full range, 5 nm), and how far
    // the 380..730 nm, 10 nm sum may be from it.
    double cie_x, cie_y, tolerance;
};

const WhiteCase white_cases[] = {
    {"D50 2", cie_illuminant_d50, cie_observer_2, 96.3844, 82.4525, 0.34567, 0.35850, 2e-4},
    {"D50 10", cie_illuminant_d50, cie_observer_10, 96.7238, 81.4613, 0.34773, 0.35952, 2e-4},
    {"D65 2", cie_illuminant_d65, cie_observer_2, 95.0143, 108.8280, 0.31272, 0.32903, 2e-4},
    {"D65 10", cie_illuminant_d65, cie_observer_10, 94.8232, 107.3927, 0.31382, 0.33100, 2e-4},
    {"D75 2", cie_illuminant_d75, cie_observer_2, 94.9397, 122.5503, 0.29902, 0.31485, 2e-4},
    {"D75 10", cie_illuminant_d75, cie_observer_10, 94.4305, 120.7126, 0.29968, 0.31740, 2e-4},
    {"A 2", cie_illuminant_a, cie_observer_2, 109.8159, 35.5480, 0.44757, 0.40745, 2e-4},
    {"A 10", cie_illuminant_a, cie_observer_10, 111.1492, 35.1974, 0.45117, 0.40594, 2e-4},
    // Line spectra sampled every 10 nm stray further from the fine sum.
    {"F8 2", cie_illuminant_f8, cie_observer_2, 96.3367, 81.8964, 0.34609, 0.35986, 1e-3},
    {"F8 10", cie_illuminant_f8, cie_observer_10, 97.1099, 80.9763, 0.34902, 0.35939, 1e-3},
    {"F11 2", cie_illuminant_f11, cie_observer_2, 100.7550, 63.8779, 0.38052, 0.37713, 1e-3},
    {"F11 10", cie_illuminant_f11, cie_observer_10, 103.7615, 65.4049, 0.38541, 0.37123, 1e-3},
};

// CIE daylight components S0, S1, S2 at 380..730 nm.
const double s0[36] = {63.4,  65.8,  94.8,  104.8, 105.9, 96.8,  113.9, 125.6, 125.5,
                       121.3, 121.3, 113.5, 113.1, 110.8, 106.5, 108.8, 105.3, 104.4,
                       100.0, 96.0,  95.1,  89.1,  90.5,  90.3,  88.4,  84.0,  85.1,
                       81.9,  82.6,  84.9,  81.3,  71.9,  74.3,  76.4,  63.3,  71.7};
const double s1[36] = {38.5,  35.0,  43.4,  46.3,  43.9,  37.1,  36.7,  35.9,  32.6,
                       27.9,  24.3,  20.1,  16.2,  13.2,  8.6,   6.1,   4.2,   1.9,
                       0.0,   -1.6,  -3.5,  -3.5,  -5.8,  -7.2,  -8.6,  -9.5,  -10.9,
                       -10.7, -12.0, -14.0, -13.6, -12.0, -13.3, -12.9, -10.6, -11.6};
const double s2[36] = {3.0,  1.2,  -1.1, -0.5, -0.7, -1.2, -2.6, -2.9, -2.8, -2.6, -2.6, -1.8,
                       -1.5, -1.3, -1.2, -1.0, -0.5, -0.3, 0.0,  0.2,  0.5,  2.1,  3.2,  4.1,
                       4.7,  5.1,  6.7,  7.3,  8.6,  9.8,  10.2, 8.3,  9.6,  8.5,  7.0,  7.6};

// The daylight of a nominal temperature, with the CIE's radiation-constant
// correction and its M1, M2 rounded to three decimals.
double daylight_power(double nominal, unsigned index) {
    const double t = nominal * 1.4388 / 1.4380;
    const double x = t <= 7000
                         ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                         : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    const double y = -3.0 * x * x + 2.870 * x - 0.275;
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    const double m1 = std::round((-1.3515 - 1.7703 * x + 5.9114 * y) / m * 1000) / 1000;
    const double m2 = std::round((0.0300 - 31.4424 * x + 30.0717 * y) / m * 1000) / 1000;
    return s0[index] + m1 * s1[index] + m2 * s2[index];
}

double planck_a(unsigned nm) {
    const double c = 1.435e7 / 2848;
    return 100 * std::pow(560.0 / nm, 5) * std::expm1(c / 560) / std::expm1(c / nm);
}

} // namespace

TEST(CieStandards, NamesAndSampling) {
    const std::pair<const StdSpect*, const char*> illuminants[] = {
        {&cie_illuminant_d50(), "D50"}, {&cie_illuminant_d65(), "D65"},
        {&cie_illuminant_d75(), "D75"}, {&cie_illuminant_a(), "A"},
        {&cie_illuminant_f8(), "F8"},   {&cie_illuminant_f11(), "F11"},
    };
    for (const auto& [spectrum, name] : illuminants) {
        EXPECT_EQ(spectrum->name(), name);
        EXPECT_EQ(spectrum->start(), 380u);
        EXPECT_EQ(spectrum->end(), 730u);
        EXPECT_EQ(spectrum->count(), 36u);
        if (spectrum->name()[0] != 'F') {
            EXPECT_EQ(spectrum->at_wavelength(560), 100.0) << name;
        }
    }
    EXPECT_EQ(cie_observer_2().name(), "CIE standard 2 degree observer");
    EXPECT_EQ(cie_observer_10().name(), "CIE standard 10 degree observer");
    EXPECT_EQ(&cie_illuminant_d50(), &cie_illuminant_d50()) << "one object for the program";
}

TEST(CieStandards, WhitePoints) {
    for (const WhiteCase& c : white_cases) {
        SCOPED_TRACE(c.name);
        const ViewCond view(c.illuminant(), c.observer());
        const Coord3 w = view.white();
        EXPECT_NEAR(w.x, c.x, 5e-5);
        EXPECT_NEAR(w.y, 100.0, 1e-12);
        EXPECT_NEAR(w.z, c.z, 5e-5);
        const double sum = w.x + w.y + w.z;
        EXPECT_NEAR(w.x / sum, c.cie_x, c.tolerance);
        EXPECT_NEAR(w.y / sum, c.cie_y, c.tolerance);
    }
    // The whites the system relies on, as given to three decimals.
    const Coord3 d50 = ViewCond(cie_illuminant_d50(), cie_observer_2()).white();
    EXPECT_NEAR(d50.x, 96.384, 5e-4);
    EXPECT_NEAR(d50.z, 82.453, 5e-4);
    const Coord3 d65 = ViewCond(cie_illuminant_d65(), cie_observer_2()).white();
    EXPECT_NEAR(d65.x, 95.014, 5e-4);
    EXPECT_NEAR(d65.z, 108.828, 5e-4);
}

TEST(CieStandards, IlluminantTablesFollowTheirDefinitions) {
    struct Case {
        const char* name;
        const StdSpect& spectrum;
        double nominal;   // temperature; 0 for Planck's A
        double half_unit; // half of the last decimal the table keeps
    } cases[] = {
        {"D50", cie_illuminant_d50(), 5000, 0.005},
        {"D65", cie_illuminant_d65(), 6500, 0.05},
        {"D75", cie_illuminant_d75(), 7500, 0.005},
        {"A", cie_illuminant_a(), 0, 0.005},
    };
    for (const Case& c : cases)
        for (unsigned i = 0; i < 36; ++i) {
            const unsigned nm = 380 + 10 * i;
            const double expected = c.nominal ? daylight_power(c.nominal, i) : planck_a(nm);
            EXPECT_NEAR(c.spectrum[i], expected, c.half_unit + 1e-9)
                << c.name << " at " << nm << " nm";
        }
}

TEST(CieStandards, ObserversMatchAnEqualEnergyWhite) {
    // The three functions of each observer have nearly equal sums: an
    // equal-energy spectrum is white. The tables end at 730 nm, where x̄ and ȳ
    // still carry a little.
    for (const ColorMatchFns* observer : {&cie_observer_2(), &cie_observer_10()}) {
        double x = 0, y = 0, z = 0;
        for (unsigned i = 0; i < 36; ++i) {
            x += observer->x()[i];
            y += observer->y()[i];
            z += observer->z()[i];
        }
        const double sum = x + y + z;
        EXPECT_NEAR(x / sum, 1.0 / 3, 5e-4) << observer->name();
        EXPECT_NEAR(y / sum, 1.0 / 3, 5e-4) << observer->name();
    }
}
