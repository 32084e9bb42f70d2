#pragma once
// The four cross stages (filter settings 2 to 5); each byte of a CMYK pixel
// is filtered as a one-channel sample is. Sums are signed ints, a division by
// a power of two is a shift rounding down (so negative sums round towards
// minus infinity), and the sharpeners hold their results to 0..255. The
// pipeline creates them as HvObject<T> and sets their line mode.

#include "rip/raster/Sharpener.h"

#include <algorithm>
#include <cstdint>

namespace cross {

inline uint8_t clamp_sample(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace cross

class HighSoftener : public SharpenerKernels<HighSoftener> {
public:
    // (n + w + 4e + r + s) / 8
    static uint8_t kernel_single(const Cross& p) {
        return static_cast<uint8_t>((p.n + p.w + 4 * p.e + p.r + p.s) >> 3);
    }
    static uint8_t kernel_cmyk(const Cross& p) { return kernel_single(p); }
};

class MediumSoftener : public SharpenerKernels<MediumSoftener> {
public:
    // (n + w + 12e + r + s) / 16
    static uint8_t kernel_single(const Cross& p) {
        return static_cast<uint8_t>((p.n + p.w + 12 * p.e + p.r + p.s) >> 4);
    }
    static uint8_t kernel_cmyk(const Cross& p) { return kernel_single(p); }
};

class MediumSharpener : public SharpenerKernels<MediumSharpener> {
public:
    // clamp((12e - n - w - r - s) / 8)
    static uint8_t kernel_single(const Cross& p) {
        return cross::clamp_sample((12 * p.e - p.n - p.w - p.r - p.s) >> 3);
    }
    static uint8_t kernel_cmyk(const Cross& p) { return kernel_single(p); }
};

class HighSharpener : public SharpenerKernels<HighSharpener> {
public:
    // clamp((8e - n - w - r - s) / 4)
    static uint8_t kernel_single(const Cross& p) {
        return cross::clamp_sample((8 * p.e - p.n - p.w - p.r - p.s) >> 2);
    }
    static uint8_t kernel_cmyk(const Cross& p) { return kernel_single(p); }
};
