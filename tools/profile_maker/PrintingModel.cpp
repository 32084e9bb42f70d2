/*
 * Predicts the colour of a CMYK mix on a paper and finds a mix for a given colour. Forward, ink
 * amounts grow by dot gain, their densities add up in three bands, and the reflected light goes
 * through XYZ to Lab relative to the paper. Backward, the same steps are undone in reverse order,
 * with a choice of how much black to use and an ink limit in between. Between those ends the
 * separation works in printed coverage, and dot gain is taken off at the very end. A change to one
 * direction needs its counterpart in the other.
 */
#include "PrintingModel.h"

#include <algorithm>
#include <cmath>

namespace profile_maker {

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// Linear sRGB to D50 XYZ, Bradford-adapted from D65.
constexpr Matrix rgb_to_xyz = {{{0.4360747, 0.3850649, 0.1430804},
                                {0.2225045, 0.7168786, 0.0606169},
                                {0.0139322, 0.0971045, 0.7141733}}};
constexpr Vector d50 = {0.9642, 1.0, 0.8249};

Vector multiply(const Matrix& m, const Vector& v) {
    Vector out{};
    // Row times column, so m maps column vectors; the inverse built in lab_to_cmyk relies on the
    // same convention.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

double determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cramer's rule; the matrices here are far from singular.
Vector solve(const Matrix& m, const Vector& v) {
    const double d = determinant(m);
    Vector out{};
    for (int c = 0; c < 3; ++c) {
        // A fresh copy for each unknown, so that just column c holds v when its determinant is
        // taken.
        Matrix replaced = m;
        for (int r = 0; r < 3; ++r)
            replaced[r][c] = v[r];
        out[c] = determinant(replaced) / d;
    }
    return out;
}

double gained(double amount, double gain) {
    // Leaves 0 and 1 where they are and adds the full gain at 0.5. The curve rises over the whole
    // range while gain is at most 0.25; beyond that it would pass 1 before the amount does, and
    // ungained would no longer lead back.
    return amount + 4 * gain * amount * (1 - amount);
}

// The nominal amount whose dot prints as coverage: the root in [0, 1] of
// 4g a^2 - (1 + 4g) a + coverage = 0.
double ungained(double coverage, double gain) {
    // The formula below divides by the gain, so zero has to be handled apart.
    if (gain <= 0)
        return coverage;
    const double b = 1 + 4 * gain;
    // The smaller root is the one in range. With gain 0.18 and coverage 0.68, b is 1.72 and the
    // square root is 1, which gives 0.72 / 1.44 = 0.5.
    return (b - std::sqrt(b * b - 16 * gain * coverage)) / (8 * gain);
}

double lab_f(double t) {
    // Cube root with a straight line near black. The two pieces meet at t = (6/29)^3 = 216/24389
    // with the value 6/29, which is why the inverse switches at 6/29.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
}
double lab_f_inverse(double t) {
    return t > 6.0 / 29 ? t * t * t : (116 * t - 16) * 27 / 24389;
}

Lab xyz_to_lab(const Vector& xyz) {
    const double fx = lab_f(xyz[0] / d50[0]), fy = lab_f(xyz[1] / d50[1]),
                 fz = lab_f(xyz[2] / d50[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Vector lab_to_xyz(const Lab& lab) {
    const double fy = (lab.L + 16) / 116;
    return {d50[0] * lab_f_inverse(fy + lab.a / 500), d50[1] * lab_f_inverse(fy),
            d50[2] * lab_f_inverse(fy - lab.b / 200)};
}

// Media-relative XYZ scales each component by D50 over the paper's.
Vector to_relative(const PrintingCondition& condition, Vector xyz) {
    const Vector paper = paper_xyz(condition);
    // Sends the paper's own XYZ exactly to D50, so bare paper becomes L 100 with a and b at 0. No
    // component of the paper's XYZ may be zero.
    for (int i = 0; i < 3; ++i)
        xyz[i] *= d50[i] / paper[i];
    return xyz;
}

Vector from_relative(const PrintingCondition& condition, Vector xyz) {
    const Vector paper = paper_xyz(condition);
    for (int i = 0; i < 3; ++i)
        xyz[i] *= paper[i] / d50[i];
    return xyz;
}

} // namespace

std::array<double, 3> paper_xyz(const PrintingCondition& condition) {
    return multiply(rgb_to_xyz, condition.paper);
}

Lab cmyk_to_lab(const PrintingCondition& condition, const std::array<double, 4>& cmyk) {
    Vector bands{};
    for (int band = 0; band < 3; ++band) {
        double density = 0;
        // Densities add where reflectances multiply. Solid cyan on NormalBond has density 1.125 in
        // the first band, leaving 0.84 * 10^-1.125, about 0.063. Amounts outside 0 to 1 are
        // clamped before the gain is applied.
        for (int ink = 0; ink < 4; ++ink)
            density += condition.density[ink][band] *
                       gained(std::clamp(cmyk[ink], 0.0, 1.0), condition.dot_gain);
        bands[band] = condition.paper[band] * std::pow(10.0, -density);
    }
    return xyz_to_lab(to_relative(condition, multiply(rgb_to_xyz, bands)));
}

std::array<double, 4> lab_to_cmyk(const PrintingCondition& condition, const Lab& colour) {
    // Inverts the matrix a column at a time: solving for a unit vector gives the matching column
    // of the inverse.
    const Matrix xyz_to_rgb = [] {
        Matrix inverse{};
        for (int c = 0; c < 3; ++c) {
            Vector unit{};
            unit[c] = 1;
            const Vector column = solve(rgb_to_xyz, unit);
            for (int r = 0; r < 3; ++r)
                inverse[r][c] = column[r];
        }
        return inverse;
    }();
    const Vector bands = multiply(xyz_to_rgb, from_relative(condition, lab_to_xyz(colour)));

    // The density each band needs over the paper.
    Vector needed{};
    for (int band = 0; band < 3; ++band) {
        // Colours beyond the inks' reach can give zero or negative reflectance; the lower bound
        // keeps the logarithm finite. The upper bound keeps the needed density from going negative
        // for colours brighter than the paper.
        const double reflectance = std::clamp(bands[band], 1e-4, condition.paper[band]);
        needed[band] = std::log10(condition.paper[band] / reflectance);
    }

    // Black takes the grey component above its start, the colours the rest;
    // where that rest would need a negative amount of some colour, black
    // gives back as much as it must (the largest black that leaves every
    // colour positive, found by halving).
    const double darkest = std::min({needed[0], needed[1], needed[2]});
    const double black_solid =
        std::min({condition.density[3][0], condition.density[3][1], condition.density[3][2]});
    Matrix inks{};
    // Rows are bands and columns are inks here, the transpose of condition.density, so that the
    // matrix times the ink amounts gives band densities.
    for (int band = 0; band < 3; ++band)
        for (int ink = 0; ink < 3; ++ink)
            inks[band][ink] = condition.density[ink][band];
    const auto colours_for = [&](double black) {
        Vector rest{};
        // Where black alone already exceeds a band's need, the rest is held at zero instead of
        // asking for negative density.
        for (int band = 0; band < 3; ++band)
            rest[band] = std::max(0.0, needed[band] - condition.density[3][band] * black);
        return solve(inks, rest);
    };
    // Rounding leaves an unused colour a hair below zero.
    const auto all_positive = [](const Vector& v) {
        return v[0] >= -1e-9 && v[1] >= -1e-9 && v[2] >= -1e-9;
    };
    // Rises linearly from none at black_start to solid at black's weakest band. On NormalBond that
    // band is 1.35 and the start 0.3, so a common density of 0.825 gives 0.525 / 1.05 = 0.5. The
    // start must stay below the solid density for this division to work.
    double black = std::clamp(
        (darkest - condition.black_start) / (black_solid - condition.black_start), 0.0, 1.0);
    // Searching makes sense only if no black at all gives a valid mix. Otherwise the colour is out
    // of reach, the first black is kept and the clamp below cuts off the negative amounts.
    if (!all_positive(colours_for(black)) && all_positive(colours_for(0))) {
        double low = 0, high = black;
        // low stays a black that works and high one that does not. Thirty halvings shrink the gap
        // to about a billionth of the first black, and taking low ends on the valid side.
        for (int step = 0; step < 30; ++step) {
            const double middle = (low + high) / 2;
            (all_positive(colours_for(middle)) ? low : high) = middle;
        }
        black = low;
    }
    Vector colours = colours_for(black);
    for (double& c : colours)
        c = std::clamp(c, 0.0, 1.0);

    const double sum = colours[0] + colours[1] + colours[2];
    // Over the limit, black is kept and the colours shrink by one factor, which keeps their
    // proportions. With limit 2.6, black 1 and colours 0.8, 0.7 and 0.5, the factor is 1.6 / 2.0 =
    // 0.8. The test for a positive sum prevents a division by zero.
    if (sum + black > condition.total_ink && sum > 0) {
        const double scale = std::max(0.0, condition.total_ink - black) / sum;
        for (double& c : colours)
            c *= scale;
    }
    // Removing the gain last cannot break the limit: with a gain of zero or more, the nominal
    // amount is at most the coverage it prints.
    return {ungained(colours[0], condition.dot_gain), ungained(colours[1], condition.dot_gain),
            ungained(colours[2], condition.dot_gain), ungained(black, condition.dot_gain)};
}

} // namespace profile_maker
