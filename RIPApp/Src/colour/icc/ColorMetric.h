#pragma once
// The colorimetric conversions between XYZ and CIELAB relative to a white
// point, behind one abstract interface. XYZ is on the scale where the white's
// Y is 100; L runs 0..100, a and b are unbounded unless clamped. Metric objects
// are made and used by one thread, for one load or one conversion run.

#include "Coord3.h"

class ColorMetric {
public:
    virtual ~ColorMetric() = default;

    // The reference white, XYZ.
    virtual Coord3 white() const = 0;
    virtual void xyz_to_lab(const Coord3& xyz, Coord3& lab) const = 0;
    virtual void lab_to_xyz(const Coord3& lab, Coord3& xyz) const = 0;

    Coord3 to_lab(const Coord3& xyz) const {
        Coord3 lab;
        xyz_to_lab(xyz, lab);
        return lab;
    }
    Coord3 to_xyz(const Coord3& lab) const {
        Coord3 xyz;
        lab_to_xyz(lab, xyz);
        return xyz;
    }
};

// low when the value is below low or not a number, high when above high.
double clamp_value(double value, double low, double high);
// L to 0..100, a and b to −128..127.
void clamp_lab(Coord3& lab);
