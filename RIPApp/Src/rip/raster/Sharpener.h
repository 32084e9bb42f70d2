#pragma once
// Sharpener: the filters over the cross of each sample: n above, w to the
// left, e the centre, r to the right, s below. At the left and right edges
// (and on both sides of a page one pixel wide) the missing neighbour is the
// centre.

#include "rip/raster/NeighbourhoodFilter.h"

#include <cstddef>
#include <cstdint>

struct Cross {
    int32_t n, w, e, r, s;
};

class Sharpener : public NeighbourhoodFilter {
protected:
    Sharpener() = default;

    template <size_t Step, class Kernel>
    static void filter_family_row(const uint8_t* above, const uint8_t* current,
                                  const uint8_t* below, uint8_t* out, int32_t pixels,
                                  Kernel kernel) {
        filter_row_with<Step>(out, pixels, kernel, [&](size_t l, size_t x, size_t r) {
            return Cross{above[x], current[l], current[x], current[r], below[x]};
        });
    }
};

template <class Stage>
using SharpenerKernels = NeighbourhoodKernels<Sharpener, Stage>;
