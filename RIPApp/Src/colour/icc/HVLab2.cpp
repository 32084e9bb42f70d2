#include "HVLab2.h"

#include "ColorMetric_private.h"

using namespace color_metric;

HVLab2::HVLab2() : cube_root_threshold_(color_metric::cube_root_threshold()) {}

void HVLab2::set_reference_white(const Coord3& xyz) {
    reference_white_ = xyz;
    flags_ |= reference_white_set;
}

void HVLab2::set_media_white(const Coord3& xyz) {
    media_white_ = xyz;
    flags_ |= media_white_set;
}

void HVLab2::set_black_point(const Coord3& xyz) {
    black_point_ = xyz;
    flags_ |= black_point_set;
}

void HVLab2::xyz_to_lab(const Coord3& xyz, Coord3& lab) const {
    if (xyz == Coord3(0.0)) {
        lab = Coord3(0.0);
        return;
    }
    const Coord3& w1 = reference_white_;
    const Coord3& w2 = media_white_;
    const Coord3& w3 = black_point_;
    // The white the colour is measured against slides from the media white
    // towards the reference white as the colour moves away from the media white.
    const Coord3 d = (w2 - xyz) / (w2 - w3);
    const Coord3 q = w2 + d * (w1 - w2);
    const Coord3 r = (xyz - w3) / (q - w3);
    lab.x = r.y > lab_threshold ? 116.0 * compand(r.y) - 16.0 : 903.3 * r.y;
    lab_ab(r, lab);
}

void HVLab2::lab_to_xyz(const Coord3& lab, Coord3& xyz) const {
    const Coord3& w1 = reference_white_;
    const Coord3& w2 = media_white_;
    const Coord3& w3 = black_point_;
    const Coord3 s = lab_ratios(lab, cube_root_threshold_);
    // The exact inverse of the sliding white of xyz_to_lab.
    const Coord3 span = w2 - w3;
    xyz = (w3 * (Coord3(2.0) * w2 * s - w3 * s - span) - w1 * w2 * s) / (w2 * s - w1 * s - span);
}
