#pragma once
// Sharpener: the filters over the cross of each sample: n above, w to the
// left, e the centre, r to the right, s below. At the left and right edges
// (and on both sides of a page one pixel wide) the missing neighbour is the
// centre.
//
// SharpenerKernels<Stage> gives the row filters for a stage's two static
// kernels, kernel_single and kernel_cmyk, as ThreeByThreeKernels does.

#include "rip/raster/NeighbourhoodFilter.h"

#include <cstddef>
#include <cstdint>

struct Cross {
    int32_t n, w, e, r, s;
};

class Sharpener : public NeighbourhoodFilter {
protected:
    Sharpener() = default;
};

namespace cross {

template <size_t Step, class Kernel>
inline void filter_row(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                       uint8_t* out, int32_t pixels, Kernel kernel) {
    if (pixels <= 0)
        return;
    const size_t n = static_cast<size_t>(pixels) * Step;
    if (pixels == 1) {
        for (size_t x = 0; x < Step; ++x)
            out[x] = kernel(Cross{above[x], current[x], current[x], current[x], below[x]});
        return;
    }
    for (size_t x = 0; x < Step; ++x)
        out[x] = kernel(Cross{above[x], current[x], current[x], current[x + Step], below[x]});
    for (size_t x = Step; x < n - Step; ++x)
        out[x] =
            kernel(Cross{above[x], current[x - Step], current[x], current[x + Step], below[x]});
    for (size_t x = n - Step; x < n; ++x)
        out[x] = kernel(Cross{above[x], current[x - Step], current[x], current[x], below[x]});
}

} // namespace cross

template <class Stage>
class SharpenerKernels : public Sharpener {
protected:
    void filter_row_single(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                           uint8_t* out, int32_t pixels) override {
        cross::filter_row<1>(above, current, below, out, pixels, Stage::kernel_single);
    }
    void filter_row_cmyk(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                         uint8_t* out, int32_t pixels) override {
        cross::filter_row<4>(above, current, below, out, pixels, Stage::kernel_cmyk);
    }
};
