#pragma once
// Screen colours and CIELAB: 8-bit sRGB (IEC 61966-2-1) to CIELAB relative to
// D50, the ICC connection white the rest of the colour code measures against,
// and back. sRGB's D65 primaries are taken to D50 by the Bradford adaptation,
// as an ICC sRGB profile holds them. Plain functions of their arguments; any
// thread may call them.

#include "Coord3.h"

#include <array>
#include <cstdint>

using SrgbBytes = std::array<uint8_t, 3>; // R, G, B

// Lab with L 0..100.
Coord3 srgb_to_lab(const SrgbBytes& rgb);
// The nearest sRGB bytes; a colour outside the sRGB gamut is clipped channel
// by channel, and a value that is no number gives 0.
SrgbBytes lab_to_srgb(const Coord3& lab);
