#pragma once
// ThreeByThreeFilter: the filters over the full 3 x 3 neighbourhood
//     a b c
//     d e f
//     g h i
// of each sample. Column 0 repeats itself for the column to its left; the
// last column of a row is not filtered but takes the sample of the row below
// at that column (its own for the last row). A page one pixel wide filters
// its one column with itself on both sides.

#include "rip/raster/NeighbourhoodFilter.h"

#include <cstddef>
#include <cstdint>

struct Box3x3 {
    int32_t a, b, c, d, e, f, g, h, i;
};

class ThreeByThreeFilter : public NeighbourhoodFilter {
protected:
    ThreeByThreeFilter() = default;

    template <size_t Step, class Kernel>
    static void filter_family_row(const uint8_t* above, const uint8_t* current,
                                  const uint8_t* below, uint8_t* out, int32_t pixels,
                                  Kernel kernel) {
        filter_row_with<Step>(out, pixels, kernel, [&](size_t l, size_t x, size_t r) {
            return Box3x3{above[l],   above[x], above[r], current[l], current[x],
                          current[r], below[l], below[x], below[r]};
        });
        if (pixels > 1) {
            const size_t n = static_cast<size_t>(pixels) * Step;
            for (size_t x = n - Step; x < n; ++x)
                out[x] = below[x];
        }
    }
};

template <class Stage>
using ThreeByThreeKernels = NeighbourhoodKernels<ThreeByThreeFilter, Stage>;
