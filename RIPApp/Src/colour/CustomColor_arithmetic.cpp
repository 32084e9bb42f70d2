// The colour arithmetic of a spot colour: its display colour from Lab and
// back, the filling of missing values, and the tint table.
#include "colour/CustomColor.h"

#include "colour/icc/SrgbLab.h"

#include <cmath>

namespace {

// Gives a stored value in Lab units, so 5324 becomes 53.24.
double stored_or(int16_t value, double fallback) {
    return value == CustomColor::unset ? fallback : value * 0.01;
}

// Rounds to the nearest step instead of cutting: 53.237 becomes 5324, not 5323. Halves go away
// from zero, so negative a and b values round like positive ones.
int16_t hundredths(double v) {
    return int16_t(std::lround(v * 100));
}

constexpr int tint_knots = 5;
// Tint level of each knot and the entry measured there, from paper to solid.
constexpr int knot_levels[tint_knots] = {0, 64, 128, 192, 255};
// Must stay in step with knot_levels: element k of both arrays describes the same knot.
constexpr CustomColor::Entry knot_entries[tint_knots] = {CustomColor::paper, CustomColor::tint_25,
                                                         CustomColor::tint_50, CustomColor::tint_75,
                                                         CustomColor::solid};

} // namespace

void CustomColor::LabToRgb() {
    display =
        lab_to_srgb(Coord3(stored_or(lab[solid][lab_l], 100.0), stored_or(lab[solid][lab_a], 0.0),
                           stored_or(lab[solid][lab_b], 0.0)));
}

// Only the solid entry changes; the tints, the paper and a tint table already built keep their
// values.
void CustomColor::RgbToLab() {
    const Coord3 v = srgb_to_lab(display);
    lab[solid] = {hundredths(v.x), hundredths(v.y), hundredths(v.z)};
}

void CustomColor::FillMissingValues() {
    // The ends come first because the tint formulas below use both and would otherwise take the
    // unset marker for a measurement.
    for (Entry end : {solid, paper}) {
        LabEntry& entry = lab[end];
        if (entry[lab_l] == unset)
            entry[lab_l] = 10000;
        for (Channel c : {lab_a, lab_b})
            if (entry[c] == unset)
                entry[c] = 0;
    }
    // Each channel is filled on its own, from the darkest tint to the lightest, so a later step
    // can use what an earlier one filled in. With solid 2000, paper 10000 and no tints, t75 =
    // (6000 + 10000) / 4 = 4000, t50 = (8000 + 10000) / 3 = 6000 and t25 = (6000 + 10000) / 2 =
    // 8000.
    for (int c = 0; c < 3; ++c) {
        const int s = lab[solid][size_t(c)];
        const int p = lab[paper][size_t(c)];
        int16_t& t75 = lab[tint_75][size_t(c)];
        int16_t& t50 = lab[tint_50][size_t(c)];
        int16_t& t25 = lab[tint_25][size_t(c)];
        if (t75 == unset) {
            // The nearest known lighter entry serves as the other end, weighted by its distance.
            if (t50 != unset)
                t75 = int16_t((s + t50) / 2);
            else if (t25 != unset)
                t75 = int16_t((2 * s + t25) / 3);
            else
                t75 = int16_t((3 * s + p) / 4);
        }
        if (t50 == unset)
            t50 = int16_t(t25 != unset ? (t75 + t25) / 2 : (2 * t75 + p) / 3);
        if (t25 == unset)
            t25 = int16_t((t50 + p) / 2);
    }
}

// Only the paper is checked for unset here, so the solid and tint entries must be filled
// beforehand. An existing table is overwritten in place.
void CustomColor::BuildTintTable() {
    if (!tint_table_)
        tint_table_ = std::make_unique<TintTable>();
    TintTable& table = *tint_table_;
    for (int c = 0; c < 3; ++c) {
        int knot_values[tint_knots];
        for (int k = 0; k < tint_knots; ++k)
            knot_values[k] = lab[knot_entries[k]][size_t(c)];
        // The paper counts as white where it is not measured.
        if (knot_values[0] == unset)
            knot_values[0] = c == lab_l ? 10000 : 0;
        for (int k = 0; k + 1 < tint_knots; ++k) {
            const int t0 = knot_levels[k], t1 = knot_levels[k + 1];
            const int w0 = knot_values[k], w1 = knot_values[k + 1];
            // Linear between two knots, with the division by 100 returning to Lab units. From
            // paper 10000 to tint_25 8000, level 16 gives (10000 * 48 + 8000 * 16) / 6400 = 95.0.
            // The upper knot is left to the next segment.
            for (int t = t0; t < t1; ++t)
                table[size_t(t)][size_t(c)] = (w0 * (t1 - t) + w1 * (t - t0)) / (100.0 * (t1 - t0));
        }
        // No segment reaches level 255, so the solid value is written here.
        table[tint_levels - 1][size_t(c)] = knot_values[tint_knots - 1] * 0.01;
    }
}

void CustomColor::GetTint(int level, Lab& lab_out) const {
    if (tint_table_ && level >= 0 && level < tint_levels)
        lab_out = (*tint_table_)[size_t(level)];
}
