/*
 * Moves colours from a source white and black to a reference white by scaling in cone space, and
 * converts the result to and from Lab. The setters record which points are known, and once all
 * three are, each change runs update(), whose factors adapt and unadapt use. The points are kept
 * in XYZ, so a new cone matrix can be applied to them afterwards.
 */
#include "coneAdapt.h"

#include "ColorMetric_private.h"

#include <algorithm>

using namespace color_metric;

namespace {

constexpr coneAdapt::Matrix identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The cofactors over the determinant.
coneAdapt::Matrix invert(const coneAdapt::Matrix& m) {
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // The cofactors are placed transposed, as the inverse requires: c01 belongs to row 0, column 1
    // of m but lands in row 1, column 0.
    return {c00 / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
            c01 / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
            c02 / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
}

} // namespace

coneAdapt::coneAdapt()
    : matrix_(identity), inverse_(identity),
      cube_root_threshold_(color_metric::cube_root_threshold()) {}

Coord3 coneAdapt::multiply(const Matrix& m, const Coord3& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// update() is virtual, so a derived class's factors are refreshed here too.
void coneAdapt::point_changed(int bit) {
    flags_ |= bit;
    if (ready())
        update();
}

void coneAdapt::set_reference_white(const Coord3& xyz) {
    reference_white_ = xyz;
    point_changed(reference_white_set);
}

void coneAdapt::set_source_white(const Coord3& xyz) {
    source_white_ = xyz;
    point_changed(source_white_set);
}

void coneAdapt::set_black_point(const Coord3& xyz) {
    black_point_ = xyz;
    point_changed(black_point_set);
}

void coneAdapt::set_points(const Coord3& reference, const Coord3& source, const Coord3& black) {
    // With the flags cleared, update() runs once, after the third point, and never on a mix of old
    // and new points.
    flags_ = 0;
    set_reference_white(reference);
    set_source_white(source);
    set_black_point(black);
}

void coneAdapt::set_cone_matrix(const double (&m)[9]) {
    std::copy(std::begin(m), std::end(m), matrix_.begin());
    inverse_ = invert(matrix_);
    if (ready())
        update();
}

void coneAdapt::update() {
    // The black comes first because the scales are measured from it. In one cone channel,
    // reference 90, source 85 and black 5 give a scale of 90 / 80 = 1.125; adapt takes 25 to 22.5,
    // and unadapt takes it back.
    black_cone_ = to_cone(black_point_);
    cone_scales_ = to_cone(reference_white_) / (to_cone(source_white_) - black_cone_);
}

Coord3 coneAdapt::adapt(const Coord3& xyz) const {
    return from_cone((to_cone(xyz) - black_cone_) * cone_scales_);
}

Coord3 coneAdapt::unadapt(const Coord3& xyz) const {
    return from_cone(to_cone(xyz) / cone_scales_ + black_cone_);
}

void coneAdapt::xyz_to_lab(const Coord3& xyz, Coord3& lab) const {
    if (!ready()) {
        lab = Coord3(0.0);
        return;
    }
    const Coord3 r = adapt(xyz) / reference_white_;
    lab.x = std::max(0.0, 116.0 * compand(r.y) - 16.0);
    lab_ab(r, lab);
}

void coneAdapt::lab_to_xyz(const Coord3& lab, Coord3& xyz) const {
    if (!ready()) {
        xyz = Coord3(0.0);
        return;
    }
    // Undoes xyz_to_lab in reverse order: ratios, reference white, then source. Colours whose L
    // was clamped to 0 do not come back exactly.
    xyz = unadapt(reference_white_ * lab_ratios(lab, cube_root_threshold_));
}
