/*
 * Supplies the ink and paper figures that the printing model calculates with. For the press, one
 * set of toner densities is combined with a row of the paper table, which brings the white, a
 * density factor and the dot gain; ink limit and black start are shared by the papers. The
 * short-run print is a fixed condition of its own.
 */
#include "Conditions.h"

#include <iterator>

namespace profile_maker {

namespace {

// The press's toners at their full density on a good coated paper.
constexpr std::array<std::array<double, 3>, 4> toner = {{
    {1.25, 0.45, 0.15}, // cyan
    {0.08, 1.25, 0.55}, // magenta
    {0.02, 0.08, 0.95}, // yellow
    {1.55, 1.55, 1.50}, // black
}};

struct Paper {
    std::wstring_view media_type;
    std::array<double, 3> white;
    double density_scale; // how much of the toners' density the paper holds
    // What the middle of the scale gains: with 0.18, a nominal 0.5 prints as 0.68.
    double dot_gain;
};

constexpr Paper papers[] = {
    {L"Commercial", {0.90, 0.90, 0.88}, 1.05, 0.12},
    {L"Publication", {0.86, 0.86, 0.83}, 0.92, 0.16},
    {L"NormalBond", {0.84, 0.85, 0.84}, 0.90, 0.18},
    {L"EHWBond", {0.85, 0.86, 0.85}, 0.92, 0.17},
    {L"HWBond", {0.85, 0.85, 0.84}, 0.91, 0.17},
    {L"Transparency", {0.92, 0.92, 0.92}, 1.00, 0.10},
    {L"Superwhite", {0.92, 0.92, 0.94}, 1.00, 0.13},
    {L"DUDCover", {0.86, 0.86, 0.82}, 0.95, 0.15},
};

// A sum of the four inks as fractions, so 2.6 means 260 percent coverage.
constexpr double press_ink_limit = 2.6;
constexpr double press_black_start = 0.3;

} // namespace

PrintingCondition press_condition(std::wstring_view media_type) {
    // The fallback is chosen by position: the NormalBond row has to stay at index 2. Keywords are
    // matched exactly, including case.
    const Paper* paper = &papers[2];
    for (const Paper& p : papers)
        if (p.media_type == media_type)
            paper = &p;
    PrintingCondition condition{paper->white, toner, paper->dot_gain, press_ink_limit,
                                press_black_start};
    // Scales the condition's own copy and leaves the shared table alone. On NormalBond, cyan's
    // first band becomes 1.25 * 0.90 = 1.125.
    for (auto& ink : condition.density)
        for (double& band : ink)
            band *= paper->density_scale;
    return condition;
}

PrintingCondition short_run_condition() {
    return {{0.86, 0.86, 0.82},
            {{{1.15, 0.40, 0.12}, {0.07, 1.15, 0.50}, {0.02, 0.07, 0.90}, {1.45, 1.45, 1.40}}},
            0.20,
            3.0,
            0.4};
}

} // namespace profile_maker
