#pragma once
// The CIE standard illuminants and observers, one object each for the life of
// the program. Each is built on its first use (safe from any thread) and is
// read-only afterwards, so any thread may read it.

#include "ColorMatchFns.h"
#include "StdSpect.h"

const StdSpect& cie_illuminant_d50(); // "D50"
const StdSpect& cie_illuminant_d65(); // "D65"
const StdSpect& cie_illuminant_d75(); // "D75"
const StdSpect& cie_illuminant_a();   // "A"
const StdSpect& cie_illuminant_f8();  // "F8"
const StdSpect& cie_illuminant_f11(); // "F11"

const ColorMatchFns& cie_observer_2();  // "CIE standard 2 degree observer"
const ColorMatchFns& cie_observer_10(); // "CIE standard 10 degree observer"
