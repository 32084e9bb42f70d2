#pragma once
// The CIE tables the standard illuminants and observers are built from: 36
// samples each, 380 to 730 nm every 10 nm, the grid of every observer table
// and of the tristimulus weights.

namespace cie_tables {

constexpr unsigned first_wavelength = 380;
constexpr unsigned step = 10;
constexpr unsigned samples = 36;

extern const double d50[samples];
extern const double d65[samples];
extern const double d75[samples];
extern const double a[samples];
extern const double f8[samples];
extern const double f11[samples];

extern const double x2[samples];
extern const double y2[samples];
extern const double z2[samples];
extern const double x10[samples];
extern const double y10[samples];
extern const double z10[samples];

} // namespace cie_tables
