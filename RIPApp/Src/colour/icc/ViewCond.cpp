/*
 * Multiplies an illuminant by an observer's curves to get weights per wavelength, and sums those
 * to get the white point. white() calls weights(), so either may be asked for first. The object
 * holds its own copies of both inputs and has no setters, so the kept results stay valid.
 */
#include "ViewCond.h"

#include "CieTables_private.h"

using cie_tables::first_wavelength;
using cie_tables::step;

ViewCond::ViewCond(const StdSpect& illuminant, const ColorMatchFns& observer)
    : illuminant_(illuminant), observer_(observer) {}

const std::vector<Coord3>& ViewCond::weights() const {
    if (weights_valid_)
        return weights_;
    weights_.assign(weight_count, Coord3());
    double luminance = 0.0;
    for (unsigned i = 0; i < weight_count; ++i) {
        // Every spectrum covers at least 380..730 nm, whatever its own start.
        const unsigned nm = first_wavelength + i * step;
        const double s = illuminant_.at_wavelength(nm);
        weights_[i] = Coord3(observer_.x().at_wavelength(nm), observer_.y().at_wavelength(nm),
                             observer_.z().at_wavelength(nm)) *
                      s;
        luminance += weights_[i].y;
    }
    // If the Y products sum to 1056, k is 10.56 and the scaled ones sum to 100; the illuminant's
    // overall level cancels out.
    const double k = 0.01 * luminance;
    for (Coord3& w : weights_)
        w = Coord3(w.x / k, w.y / k, w.z / k);
    // Set last, so that an exception above leaves the weights to be computed again.
    weights_valid_ = true;
    return weights_;
}

const Coord3& ViewCond::white() const {
    if (white_valid_)
        return white_;
    white_ = Coord3(0.0);
    for (const Coord3& w : weights())
        white_ = white_ + w;
    white_valid_ = true;
    return white_;
}
