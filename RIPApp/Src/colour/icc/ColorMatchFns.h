#pragma once
// An observer: its three colour-matching functions x̄, ȳ, z̄. A plain value;
// the shared standard observers are read-only.

#include "StdSpect.h"

#include <string>

class ColorMatchFns {
public:
    ColorMatchFns(StdSpect x, StdSpect y, StdSpect z, std::string name);
    virtual ~ColorMatchFns() = default;

    const StdSpect& x() const { return x_; }
    const StdSpect& y() const { return y_; }
    const StdSpect& z() const { return z_; }
    const std::string& name() const { return name_; }

private:
    StdSpect x_;
    StdSpect y_;
    StdSpect z_;
    std::string name_;
};

// Each array holds 36 samples from 380 nm in 10 nm steps.
ColorMatchFns make_color_match_fns(const double* x, const double* y, const double* z,
                                   std::string name);
