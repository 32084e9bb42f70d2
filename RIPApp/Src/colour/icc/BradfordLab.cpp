/*
 * Adapts colours between two whites by scaling their cone responses, the blue one also through a
 * power. update() derives the factors from the whites and the black point; adapt() applies them
 * and unadapt() undoes them in reverse order.
 */
#include "BradfordLab.h"

#include <cmath>

namespace {

constexpr double bradford[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135,
                                0.0367, 0.0389, -0.0685, 1.0296};

// Luminances at or below zero would divide by zero in the normalisation.
constexpr double least_luminance = 0.0001;

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is set aside and
// put back: -0.25 to the power 0.5 gives -0.5.
double signed_power(double v, double p) {
    return std::copysign(std::pow(std::fabs(v), p), v);
}

} // namespace

BradfordLab::BradfordLab(const Coord3& reference_white, const Coord3& source_white) {
    set_cone_matrix(bradford);
    set_points(reference_white, source_white, Coord3(0.0));
}

void BradfordLab::update() {
    black_ = black_point();
    const Coord3& ref = white();
    const Coord3 reference = to_cone(Coord3(ref.x / ref.y, 1.0, ref.z / ref.y));
    const Coord3& src = source_white();
    const double d = src.y - black_.y;
    const Coord3 source = to_cone(Coord3((src.x - black_.x) / d, 1.0, (src.z - black_.z) / d));
    // Both whites were brought to luminance 1 above, so the cone factors carry only the colour
    // shift and this one the luminance.
    y_scale_ = ref.y / d;
    exponent_ = std::pow(source.z / reference.z, 0.0834);
    r_scale_ = reference.x / source.x;
    g_scale_ = reference.y / source.y;
    // Divides by the source blue after the power, so that the source white lands exactly on
    // reference.z.
    b_scale_ = linear ? reference.z / source.z : reference.z / std::pow(source.z, exponent_);
}

Coord3 BradfordLab::adapt(const Coord3& xyz) const {
    const double y = xyz.y - black_.y;
    const double d = y > 0 ? y : least_luminance;
    const Coord3 cone = to_cone(Coord3((xyz.x - black_.x) / d, y / d, (xyz.z - black_.z) / d));
    const double b = linear ? cone.z * b_scale_ : signed_power(cone.z, exponent_) * b_scale_;
    // For the source white, d * y_scale_ is ref.y, which gives back the reference white.
    return from_cone(Coord3(cone.x * r_scale_, cone.y * g_scale_, b)) * (d * y_scale_);
}

Coord3 BradfordLab::unadapt(const Coord3& xyz) const {
    const double c = xyz.y > 0 ? xyz.y : least_luminance;
    const Coord3 cone = to_cone(Coord3(xyz.x / c, xyz.y / c, xyz.z / c));
    double b = cone.z / b_scale_;
    if (!linear)
        b = signed_power(b, 1.0 / exponent_);
    return from_cone(Coord3(cone.x / r_scale_, cone.y / g_scale_, b)) * (c / y_scale_) + black_;
}
