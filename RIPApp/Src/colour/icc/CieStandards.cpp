/*
 * Turns the raw CIE tables into spectrum and observer objects and hands out references to them.
 * Illuminants pass through a local helper and observers through make_color_match_fns; both apply
 * the same wavelength grid.
 */
#include "CieStandards.h"

#include "CieTables_private.h"

using namespace cie_tables;

namespace {

// The array must hold `samples` values, the last one at 380 + 35 × 10 = 730 nm.
StdSpect illuminant(const double* values, const char* name) {
    return StdSpect(first_wavelength, step, values, samples, name);
}

} // namespace

const StdSpect& cie_illuminant_d50() {
    // Being local to the function, the static is ready even when another file's static initializer
    // asks for it; a namespace-scope object might not be constructed by then.
    static const StdSpect spectrum = illuminant(d50, "D50");
    return spectrum;
}

const StdSpect& cie_illuminant_d65() {
    static const StdSpect spectrum = illuminant(d65, "D65");
    return spectrum;
}

const StdSpect& cie_illuminant_d75() {
    static const StdSpect spectrum = illuminant(d75, "D75");
    return spectrum;
}

const StdSpect& cie_illuminant_a() {
    static const StdSpect spectrum = illuminant(a, "A");
    return spectrum;
}

const StdSpect& cie_illuminant_f8() {
    static const StdSpect spectrum = illuminant(f8, "F8");
    return spectrum;
}

const StdSpect& cie_illuminant_f11() {
    static const StdSpect spectrum = illuminant(f11, "F11");
    return spectrum;
}

const ColorMatchFns& cie_observer_2() {
    static const ColorMatchFns observer =
        make_color_match_fns(x2, y2, z2, "CIE standard 2 degree observer");
    return observer;
}

const ColorMatchFns& cie_observer_10() {
    static const ColorMatchFns observer =
        make_color_match_fns(x10, y10, z10, "CIE standard 10 degree observer");
    return observer;
}
