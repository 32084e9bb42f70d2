#pragma once
// ThreeByThreeFilter: the filters over the full 3 x 3 neighbourhood
//     a b c
//     d e f
//     g h i
// of each sample. Column 0 repeats itself for the column to its left; the
// last column of a row is not filtered but takes the sample of the row below
// at that column (its own for the last row). A page one pixel wide filters
// its one column with itself on both sides.
//
// ThreeByThreeKernels<Stage> gives the row filters for a stage's two static
// kernels, kernel_single (one channel) and kernel_cmyk (each byte of a CMYK
// pixel), so that the kernels are inlined into the row loops.

#include "rip/raster/NeighbourhoodFilter.h"

#include <cstddef>
#include <cstdint>

struct Box3x3 {
    int32_t a, b, c, d, e, f, g, h, i;
};

class ThreeByThreeFilter : public NeighbourhoodFilter {
protected:
    ThreeByThreeFilter() = default;
};

namespace three_by_three {

// One row of pixels with Step bytes a pixel, each byte filtered on its own.
template <size_t Step, class Kernel>
inline void filter_row(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                       uint8_t* out, int32_t pixels, Kernel kernel) {
    if (pixels <= 0)
        return;
    const size_t n = static_cast<size_t>(pixels) * Step;
    if (pixels == 1) {
        for (size_t x = 0; x < Step; ++x)
            out[x] = kernel(Box3x3{above[x], above[x], above[x], current[x], current[x], current[x],
                                   below[x], below[x], below[x]});
        return;
    }
    for (size_t x = 0; x < Step; ++x)
        out[x] = kernel(Box3x3{above[x], above[x], above[x + Step], current[x], current[x],
                               current[x + Step], below[x], below[x], below[x + Step]});
    for (size_t x = Step; x < n - Step; ++x)
        out[x] =
            kernel(Box3x3{above[x - Step], above[x], above[x + Step], current[x - Step], current[x],
                          current[x + Step], below[x - Step], below[x], below[x + Step]});
    for (size_t x = n - Step; x < n; ++x)
        out[x] = below[x];
}

} // namespace three_by_three

template <class Stage>
class ThreeByThreeKernels : public ThreeByThreeFilter {
protected:
    void filter_row_single(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                           uint8_t* out, int32_t pixels) override {
        three_by_three::filter_row<1>(above, current, below, out, pixels, Stage::kernel_single);
    }
    void filter_row_cmyk(const uint8_t* above, const uint8_t* current, const uint8_t* below,
                         uint8_t* out, int32_t pixels) override {
        three_by_three::filter_row<4>(above, current, below, out, pixels, Stage::kernel_cmyk);
    }
};
