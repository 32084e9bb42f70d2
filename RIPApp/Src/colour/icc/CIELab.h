#pragma once
// Plain CIELAB relative to one white: the white serves as both the reference
// and the media white, and the black point is zero.

#include "HVLab2.h"

class CIELab : public ColorMetric {
public:
    // The white is zero until set_white.
    CIELab();
    explicit CIELab(const Coord3& white);

    Coord3 white() const override { return lab_.white(); }
    void xyz_to_lab(const Coord3& xyz, Coord3& lab) const override { lab_.xyz_to_lab(xyz, lab); }
    void lab_to_xyz(const Coord3& lab, Coord3& xyz) const override { lab_.lab_to_xyz(lab, xyz); }

    void set_white(const Coord3& white);

private:
    HVLab2 lab_;
};
