// Smoothing of 'curv' tables: a moving average over the part of the table
// between its flat head and flat tail, applied only where the table has a kink,
// blended back into its untouched first and last points.
#include "iccCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Below this largest change of slope a table counts as smooth already.
constexpr int kink_threshold = 120;

} // namespace

bool iccCurve::smooth_table(uint16_t* values, int count) {
    const int w = int(count * 0.02); // half-width of the window
    smoothed_ = true;
    if (w == 0 || !values)
        return true;

    int i = 0;
    while (i < count - 2 && values[i] == values[i + 1])
        ++i;
    int end = count - 1;
    if (i >= 1)
        while (end > i && values[end - 1] == values[end])
            --end;

    int kink = 0;
    for (int k = i; k <= end - 2; ++k) {
        const int d0 = int(values[k + 1]) - values[k];
        const int d1 = int(values[k + 2]) - values[k + 1];
        kink = std::max(kink, std::abs(d1 - d0));
    }
    if (kink <= kink_threshold || end - i <= w)
        return true;

    try {
        const std::vector<uint16_t> original(values, values + count);
        for (int k = i + w; k <= end - w; ++k) {
            int64_t sum = 0;
            for (int j = k - w; j <= k + w; ++j)
                sum += original[size_t(j)];
            values[k] = uint16_t(std::floor(double(sum) / (2 * w + 1) + 0.5));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int s = 0; s < w; ++s) {
        const double t = double(s) / w;
        values[i + s] = uint16_t(std::floor(t * values[i + w] + (1 - t) * values[i] + 0.5));
        values[end - s] = uint16_t(std::floor(t * values[end - w] + (1 - t) * values[end] + 0.5));
    }
    return true;
}
