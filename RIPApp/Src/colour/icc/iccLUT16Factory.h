#pragma once
// The factories of 16-bit LUTs: the unrolled classes for CMYK to CMYK and RGB
// to CMYK, a plain iccLUT16 for every other pair, and copies by exact type.
// Null only when memory is lacking.

#include "iccLUT16.h"

#include <memory>

std::unique_ptr<iccLUT16> new_icc_lut16(uint32_t input_space, uint32_t output_space);
// Deep, with empty caches; keeps the unrolled classes.
std::unique_ptr<iccLUT16> clone_icc_lut16(const iccLUT16* lut);
