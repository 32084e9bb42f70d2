#pragma once
// CIELAB relative to a media white (a paper), with the arithmetic of CIELab.

#include "HVLab2.h"

class RelCIELab : public ColorMetric {
public:
    explicit RelCIELab(const Coord3& media_white);

    Coord3 white() const override { return lab_.white(); }
    void xyz_to_lab(const Coord3& xyz, Coord3& lab) const override { lab_.xyz_to_lab(xyz, lab); }
    void lab_to_xyz(const Coord3& lab, Coord3& xyz) const override { lab_.lab_to_xyz(lab, xyz); }

private:
    HVLab2 lab_;
};
