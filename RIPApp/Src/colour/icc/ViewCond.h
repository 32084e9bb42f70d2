#pragma once
// An illuminant seen by an observer: the tristimulus weights of the 36
// wavelengths 380..730 nm and the white point. Both are computed on first use
// and kept, without a lock: one ViewCond belongs to one thread.

#include "ColorMatchFns.h"
#include "Coord3.h"

#include <vector>

class ViewCond {
public:
    static constexpr unsigned weight_count = 36; // 380..730 nm every 10 nm

    ViewCond(const StdSpect& illuminant, const ColorMatchFns& observer);
    virtual ~ViewCond() = default;

    // The XYZ of the perfect reflecting diffuser, Y = 100.
    const Coord3& white() const;
    // Per wavelength, the illuminant times the observer, scaled so that the Y
    // weights sum to 100.
    const std::vector<Coord3>& weights() const;

    const StdSpect& illuminant() const { return illuminant_; }
    const ColorMatchFns& observer() const { return observer_; }

private:
    StdSpect illuminant_;
    ColorMatchFns observer_;
    mutable bool white_valid_ = false;
    mutable Coord3 white_;
    mutable bool weights_valid_ = false;
    mutable std::vector<Coord3> weights_;
};
