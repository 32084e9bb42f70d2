/*
 * Converts sRGB bytes to Lab and back through linear RGB and D50 XYZ. The matrices work with a
 * white Y of 1 while the CIELab object expects 100, so each direction rescales between them.
 */
#include "SrgbLab.h"

#include "CIELab.h"

#include <cmath>

namespace {

// The ICC connection white (D50), on the scale where Y is 100.
constexpr Coord3 d50_white{96.42, 100.0, 82.49};

// Linear sRGB to D50 XYZ (Y of white 1) and back: the sRGB primaries and D65
// white, Bradford-adapted to D50.
constexpr double rgb_to_xyz[3][3] = {
    {0.4360747, 0.3850649, 0.1430804},
    {0.2225045, 0.7168786, 0.0606169},
    {0.0139322, 0.0971045, 0.7141733},
};
constexpr double xyz_to_rgb[3][3] = {
    {3.1338561, -1.6168667, -0.4906146},
    {-0.9787684, 1.9161415, 0.0334540},
    {0.0719453, -0.2289914, 1.4052427},
};

// Bytes 0 to 10 fall on the linear part (10 / 255 = 0.0392); from 11 on the power law applies.
double decode(uint8_t byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

uint8_t encode(double linear) {
    // The negated test catches negative values and values that are not numbers before they reach
    // pow or the cast.
    if (!(linear > 0))
        return 0;
    if (linear >= 1)
        return 255;
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return uint8_t(std::lround(v * 255));
}

// Built on the first call; C++ makes the initialisation of a local static thread-safe.
const CIELab& d50_lab() {
    static const CIELab lab(d50_white);
    return lab;
}

} // namespace

Coord3 srgb_to_lab(const SrgbBytes& rgb) {
    const double linear[3] = {decode(rgb[0]), decode(rgb[1]), decode(rgb[2])};
    double xyz[3];
    // White bytes decode to 1, 1, 1, so Y is 100 times the sum of its row, which is 100.
    for (int c = 0; c < 3; ++c)
        xyz[c] = 100 * (rgb_to_xyz[c][0] * linear[0] + rgb_to_xyz[c][1] * linear[1] +
                        rgb_to_xyz[c][2] * linear[2]);
    return d50_lab().to_lab(Coord3(xyz[0], xyz[1], xyz[2]));
}

SrgbBytes lab_to_srgb(const Coord3& lab) {
    const Coord3 xyz = d50_lab().to_xyz(lab) * 0.01;
    const double v[3] = {xyz.x, xyz.y, xyz.z};
    SrgbBytes rgb{};
    for (int c = 0; c < 3; ++c)
        rgb[size_t(c)] =
            encode(xyz_to_rgb[c][0] * v[0] + xyz_to_rgb[c][1] * v[1] + xyz_to_rgb[c][2] * v[2]);
    return rgb;
}
