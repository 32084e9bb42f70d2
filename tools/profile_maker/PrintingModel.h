#pragma once
// A printing condition as a small optical model, from which the profile
// maker samples its tables.
//
// Each ink covers a fraction of the paper after dot gain; the coverages add
// densities over the paper in three bands (red, green, blue light), and the
// bands' reflectances are taken as linear sRGB primaries, adapted to D50, to
// give the colour. The model is smooth and monotone in every ink, which is
// all a synthetic profile needs; it characterises no real press.
//
// Colours are relative to the paper, as the tables of a version 2 output
// profile hold them: the paper itself is L* 100.

#include <array>

namespace profile_maker {

struct PrintingCondition {
    // Reflectance of the paper in the red, green and blue bands.
    std::array<double, 3> paper;
    // Density of each solid ink (cyan, magenta, yellow, black) over the paper,
    // per band.
    std::array<std::array<double, 3>, 4> density;
    // Extra coverage at 50 % (0.15: a 50 % dot prints as 65 %).
    double dot_gain;
    // Most ink the separation lays down, 2.6 for 260 %.
    double total_ink;
    // Density of the darkest component at which black starts to replace the
    // three colours.
    double black_start;
};

struct Lab {
    double L, a, b;
};

// The D50 colour of the paper (X, Y, Z with Y of a perfect white 1).
std::array<double, 3> paper_xyz(const PrintingCondition& condition);

// The colour of the ink amounts (0..1 each), relative to the paper.
Lab cmyk_to_lab(const PrintingCondition& condition, const std::array<double, 4>& cmyk);

// The ink amounts that print a colour relative to the paper, with black
// replacing the grey component and the total held to the ink limit; colours
// beyond the inks' reach come out as the nearest the clamped amounts give.
std::array<double, 4> lab_to_cmyk(const PrintingCondition& condition, const Lab& colour);

} // namespace profile_maker
