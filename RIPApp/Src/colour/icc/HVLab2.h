#pragma once
// CIELAB between a reference white W1, a media white W2 and a black point W3.
// With W1 = W2 and W3 = 0, as everywhere in the system, it is plain CIELAB
// relative to W1. The flags only record which points were set: conversions use
// whatever values are held.

#include "ColorMetric.h"

class HVLab2 : public ColorMetric {
public:
    enum : int { reference_white_set = 1, media_white_set = 2, black_point_set = 4 };

    HVLab2();

    Coord3 white() const override { return reference_white_; }
    // XYZ (0, 0, 0) gives Lab (0, 0, 0); L is not clamped and may be negative.
    void xyz_to_lab(const Coord3& xyz, Coord3& lab) const override;
    void lab_to_xyz(const Coord3& lab, Coord3& xyz) const override;

    void set_reference_white(const Coord3& xyz);
    void set_media_white(const Coord3& xyz);
    void set_black_point(const Coord3& xyz);

    int flags() const { return flags_; }
    const Coord3& media_white() const { return media_white_; }
    const Coord3& black_point() const { return black_point_; }

private:
    int flags_ = 0;
    Coord3 reference_white_;
    Coord3 media_white_;
    Coord3 black_point_;
    double cube_root_threshold_;
};
