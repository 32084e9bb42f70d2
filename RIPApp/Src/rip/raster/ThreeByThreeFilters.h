#pragma once
// The two 3 x 3 stages (filter settings 1 and 6). Sums are signed ints and a
// division by a power of two is a shift, rounding down. The pipeline creates
// them as HvObject<T> and sets their line mode.

#include "rip/raster/ThreeByThreeFilter.h"

#include <algorithm>
#include <cstdint>

namespace three_by_three {

// (a + 2b + c + 2d + 4e + 2f + g + 2h + i) / 16
inline uint8_t soften(const Box3x3& p) {
    return static_cast<uint8_t>(
        (p.a + 2 * p.b + p.c + 2 * p.d + 4 * p.e + 2 * p.f + p.g + 2 * p.h + p.i) >> 4);
}

} // namespace three_by_three

class HighSoftener3x3 : public ThreeByThreeKernels<HighSoftener3x3> {
public:
    static uint8_t kernel_single(const Box3x3& p) { return three_by_three::soften(p); }
    static uint8_t kernel_cmyk(const Box3x3& p) { return three_by_three::soften(p); }
};

// CMYK pixels get the 3 x 3 mean (57 / 512 for 1 / 9); one-channel rows (grey
// pages and the planes of planar frames) the softener's 1-2-1 kernel.
class StrongBlur3x3 : public ThreeByThreeKernels<StrongBlur3x3> {
public:
    static uint8_t kernel_single(const Box3x3& p) { return three_by_three::soften(p); }
    static uint8_t kernel_cmyk(const Box3x3& p) {
        const int32_t sum = p.a + p.b + p.c + p.d + p.e + p.f + p.g + p.h + p.i;
        return static_cast<uint8_t>(std::min(255, (sum * 57) >> 9));
    }
};
