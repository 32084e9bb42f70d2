#pragma once
// The Bradford chromatic adaptation with its non-linear blue response: colours
// measured under a source white (a paper or media white) to a reference white
// (D50), and Lab relative to the reference white. Made with both whites and a
// zero black point, so it is ready at once.

#include "coneAdapt.h"

class BradfordLab : public coneAdapt {
public:
    BradfordLab(const Coord3& reference_white, const Coord3& source_white);

    void update() override;
    Coord3 adapt(const Coord3& xyz) const override;
    Coord3 unadapt(const Coord3& xyz) const override;

    // False (the only mode the system uses): the blue response is adapted
    // with an exponent. A change takes effect at the next update().
    bool linear = false;

private:
    double exponent_ = 1.0;
    double r_scale_ = 1.0;
    double g_scale_ = 1.0;
    double b_scale_ = 1.0;
    Coord3 black_;
    double y_scale_ = 1.0;
};
