/*
 * Assembles an observer from three spectra, given ready-made or built from raw arrays on the CIE
 * grid.
 */
#include "ColorMatchFns.h"

#include "CieTables_private.h"

#include <utility>

using cie_tables::first_wavelength;
using cie_tables::samples;
using cie_tables::step;

ColorMatchFns::ColorMatchFns(StdSpect x, StdSpect y, StdSpect z, std::string name)
    : x_(std::move(x)), y_(std::move(y)), z_(std::move(z)), name_(std::move(name)) {}

ColorMatchFns make_color_match_fns(const double* x, const double* y, const double* z,
                                   std::string name) {
    // The arrays carry no length of their own; the shared `samples` is passed for each of them.
    return ColorMatchFns(StdSpect(first_wavelength, step, x, samples),
                         StdSpect(first_wavelength, step, y, samples),
                         StdSpect(first_wavelength, step, z, samples), std::move(name));
}
