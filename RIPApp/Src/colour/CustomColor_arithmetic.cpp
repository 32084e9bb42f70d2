// The colour arithmetic of a spot colour: its display colour from Lab and
// back, the filling of missing values, and the tint table.
#include "colour/CustomColor.h"

#include <cmath>

namespace {

// The display colour conversion's fixed numbers.
constexpr double display_gamma = 0.885818053;
constexpr double white_x = 0.9505;
constexpr double white_z = 1.089;
// 1 / white_x and 1 / white_z as the conversion to Lab uses them.
constexpr double inverse_white_x = 1.0520778537611783;
constexpr double inverse_white_z = 0.9182736455463728;
constexpr double xyz_to_rgb[3][3] = {
    {2.9519368, -1.29021677, -0.4721809},
    {-1.08505898, 1.99112087, 0.03662131},
    {0.08542486, -0.26946224, 1.09106755},
};
constexpr double rgb_to_xyz[3][3] = {
    {0.4497, 0.3163, 0.1845},
    {0.2446, 0.672, 0.0833},
    {0.0252, 0.1412, 0.9227},
};

// The CIE 1976 constants in the form these conversions use.
constexpr double epsilon = 0.008856;
constexpr double kappa = 903.3;
constexpr double slope = 7.787;
constexpr double offset = 16.0 / 116.0;

double stored_or(int16_t value, double fallback) {
    return value == CustomColor::unset ? fallback : value * 0.01;
}

// X or Z of the Lab to XYZ conversion from its f value.
double from_f(double f, double white) {
    const double cube = f * f * f;
    return cube > epsilon ? white * cube : white * (f - offset) / slope;
}

double to_f(double ratio) {
    return ratio > epsilon ? std::cbrt(ratio) : slope * ratio + offset;
}

uint8_t display_byte(double v) {
    v = v < 0 ? -std::pow(-v, display_gamma) : std::pow(v, display_gamma);
    if (!(v >= 0))
        v = 0;
    else if (v > 1)
        v = 1;
    return uint8_t(v * 255 + 0.5);
}

int16_t hundredths(double v) {
    return int16_t(std::trunc(v * 100));
}

constexpr int tint_knots = 5;
// Tint level of each knot and the entry measured there, from paper to solid.
constexpr int knot_levels[tint_knots] = {0, 64, 128, 192, 255};
constexpr CustomColor::Entry knot_entries[tint_knots] = {CustomColor::paper, CustomColor::tint_25,
                                                        CustomColor::tint_50, CustomColor::tint_75,
                                                        CustomColor::solid};

} // namespace

void CustomColor::LabToRgb() {
    const double l = stored_or(lab[solid][lab_l], 100.0);
    const double a = stored_or(lab[solid][lab_a], 0.0);
    const double b = stored_or(lab[solid][lab_b], 0.0);

    double fy = (l + 16) / 116;
    double y = fy * fy * fy;
    if (y <= epsilon) {
        y = l / kappa;
        fy = slope * y + offset;
    }
    const double xyz[3] = {from_f(fy + a / 500, white_x), y, from_f(fy - b / 200, white_z)};
    for (int c = 0; c < 3; ++c)
        display[size_t(c)] = display_byte(xyz_to_rgb[c][0] * xyz[0] + xyz_to_rgb[c][1] * xyz[1] +
                                          xyz_to_rgb[c][2] * xyz[2]);
}

void CustomColor::RgbToLab() {
    double rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = std::pow(display[size_t(c)] / 255.0, 1 / display_gamma);
    double xyz[3];
    for (int c = 0; c < 3; ++c)
        xyz[c] = rgb_to_xyz[c][0] * rgb[0] + rgb_to_xyz[c][1] * rgb[1] + rgb_to_xyz[c][2] * rgb[2];

    // The cube root of Y serves as fy for a and b even below the threshold.
    const double fy = std::cbrt(xyz[1]);
    const double l = xyz[1] > epsilon ? 116 * fy - 16 : kappa * xyz[1];
    const double fx = to_f(xyz[0] * inverse_white_x);
    const double fz = to_f(xyz[2] * inverse_white_z);
    lab[solid] = {hundredths(l), hundredths(500 * (fx - fy)), hundredths(200 * (fy - fz))};
}

void CustomColor::FillMissingValues() {
    for (Entry end : {solid, paper}) {
        LabEntry& entry = lab[end];
        if (entry[lab_l] == unset)
            entry[lab_l] = 10000;
        for (Channel c : {lab_a, lab_b})
            if (entry[c] == unset)
                entry[c] = 0;
    }
    for (int c = 0; c < 3; ++c) {
        const int s = lab[solid][size_t(c)];
        const int p = lab[paper][size_t(c)];
        int16_t& t75 = lab[tint_75][size_t(c)];
        int16_t& t50 = lab[tint_50][size_t(c)];
        int16_t& t25 = lab[tint_25][size_t(c)];
        if (t75 == unset) {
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
            for (int t = t0; t < t1; ++t)
                table[size_t(t)][size_t(c)] = (w0 * (t1 - t) + w1 * (t - t0)) / (100.0 * (t1 - t0));
        }
        table[tint_levels - 1][size_t(c)] = knot_values[tint_knots - 1] * 0.01;
    }
}

void CustomColor::GetTint(int level, Lab& lab_out) const {
    if (tint_table_ && level >= 0 && level < tint_levels)
        lab_out = (*tint_table_)[size_t(level)];
}
