#pragma once
// Chromatic adaptation in a cone space, with Lab relative to the reference
// white of the adapted colours.
//
// States: unset (fewer than all three of reference white, source white and
// black point set: the Lab conversions give zeros) -> ready (the factors are
// computed by update() the moment the last point is set) -> recomputed on
// every later change of a point or of the cone matrix. The base adaptation is
// linear (von Kries with a black offset); derived classes replace update(),
// adapt() and unadapt().

#include "ColorMetric.h"

#include <array>

class coneAdapt : public ColorMetric {
public:
    enum : int { reference_white_set = 1, source_white_set = 2, black_point_set = 4, all_set = 7 };

    using Matrix = std::array<double, 9>; // row-major

    coneAdapt();

    Coord3 white() const override { return reference_white_; }
    // L is clamped below at 0.
    void xyz_to_lab(const Coord3& xyz, Coord3& lab) const override;
    void lab_to_xyz(const Coord3& lab, Coord3& xyz) const override;

    virtual void update();
    // A source colour (XYZ) to the reference.
    virtual Coord3 adapt(const Coord3& xyz) const;
    // A reference colour (XYZ) back to the source.
    virtual Coord3 unadapt(const Coord3& xyz) const;

    void set_reference_white(const Coord3& xyz);
    void set_source_white(const Coord3& xyz);
    void set_black_point(const Coord3& xyz);
    // Clears the flags, then sets the three points in this order.
    void set_points(const Coord3& reference, const Coord3& source, const Coord3& black);
    // Also stores the inverse; a singular matrix is not detected.
    void set_cone_matrix(const double (&m)[9]);

    const Coord3& source_white() const { return source_white_; }
    const Coord3& black_point() const { return black_point_; }
    bool ready() const { return flags_ == all_set; }

protected:
    Coord3 to_cone(const Coord3& xyz) const { return multiply(matrix_, xyz); }
    Coord3 from_cone(const Coord3& cone) const { return multiply(inverse_, cone); }
    static Coord3 multiply(const Matrix& m, const Coord3& v);

private:
    void point_changed(int bit);

    Matrix matrix_;
    Matrix inverse_;
    int flags_ = 0;
    Coord3 reference_white_;
    Coord3 source_white_;
    Coord3 black_point_;
    Coord3 cone_scales_{1.0};
    Coord3 black_cone_;
    double cube_root_threshold_;
};
