#pragma once
// The CIELAB companding shared by the metrics: the cube root with its linear
// foot, and its inverse.

#include "Coord3.h"

#include <cmath>

namespace color_metric {

constexpr double lab_threshold = 0.008856;
constexpr double lab_slope = 7.787;
constexpr double lab_offset = 16.0 / 116.0;

// The cube root of lab_threshold, where the inverse changes branch.
inline double cube_root_threshold() {
    return std::cbrt(lab_threshold);
}

inline double compand(double t) {
    return t > lab_threshold ? std::cbrt(t) : lab_slope * t + lab_offset;
}

inline double expand(double u, double threshold) {
    return u > threshold ? u * u * u : (u - lab_offset) * (1.0 / lab_slope);
}

// The companded ratios of a Lab value (step 1 of every Lab to XYZ conversion):
// the relative XYZ, white = 1.
inline Coord3 lab_ratios(const Coord3& lab, double threshold) {
    double uy = (lab.x + 16.0) * (1.0 / 116.0);
    if (uy < threshold)
        uy = lab.x * (lab_slope / 903.3) + lab_offset;
    const double ux = uy + 0.002 * lab.y;
    const double uz = uy - 0.005 * lab.z;
    return {expand(ux, threshold), expand(uy, threshold), expand(uz, threshold)};
}

// a and b of relative XYZ ratios.
inline void lab_ab(const Coord3& r, Coord3& lab) {
    const double fx = compand(r.x), fy = compand(r.y), fz = compand(r.z);
    lab.y = 500.0 * (fx - fy);
    lab.z = 200.0 * (fy - fz);
}

} // namespace color_metric
