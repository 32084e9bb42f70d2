/*
 * Supplies the kernels and the arithmetic that the base stage calls for its two strengths. The
 * base calls a column filter first and then a row filter on the padded result, and the methods
 * here pass each call to the shared passes with the right kernel and channel count. CMYK rows are
 * handled as four interleaved samples per pixel, other rows as one.
 */
#include "AntiAliasFilters.h"

#include "rip/raster/AntiAliasPasses_private.h"

namespace {

using anti_alias::horizontal_pass;
using anti_alias::Kernel;
using anti_alias::vertical_pass;

constexpr Kernel<10> low_kernel{-828, -1821, 954, 11733, 22730, 22730, 11733, 954, -1821, -828};
constexpr Kernel<15> high_kernel{-384,  -1024, -1152, 0, 3712,  9216,  14208, 16384,
                                 14208, 9216,  3712,  0, -1152, -1024, -384};

constexpr int32_t sum(const auto& kernel) {
    int32_t total = 0;
    for (int32_t k : kernel)
        total += k;
    return total;
}
// A sum of 65536 leaves flat areas unchanged: 255 becomes 255 * 65536 / 4096 = 4080 after the
// columns, and 4080 * 65536 / 2^20 = 255 after the row.
static_assert(sum(low_kernel) == 65536 && sum(high_kernel) == 65536);
static_assert(anti_alias::is_symmetric(low_kernel) && anti_alias::is_symmetric(high_kernel));

// The test comes before the cast, because a negative width would turn into a huge unsigned count.
size_t samples(int32_t width, size_t channels) {
    return width > 0 ? static_cast<size_t>(width) * channels : 0;
}

} // namespace

void LowAntiAliasFilter::filter_columns_cmyk(const uint8_t* const* window, int32_t width,
                                             int32_t* out) {
    vertical_pass(low_kernel, window, samples(width, 4), out);
}

void LowAntiAliasFilter::filter_columns_single(const uint8_t* const* window, int32_t width,
                                               int32_t* out) {
    vertical_pass(low_kernel, window, samples(width, 1), out);
}

void LowAntiAliasFilter::filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) {
    // The 10 taps and factor 2 must agree with those given to set_factor, from which the base
    // sizes the window and the work row.
    horizontal_pass<10, 2, 4>(low_kernel, in, out_width, out);
}

void LowAntiAliasFilter::filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) {
    horizontal_pass<10, 2, 1>(low_kernel, in, out_width, out);
}

void HighAntiAliasFilter::filter_columns_cmyk(const uint8_t* const* window, int32_t width,
                                              int32_t* out) {
    vertical_pass(high_kernel, window, samples(width, 4), out);
}

void HighAntiAliasFilter::filter_columns_single(const uint8_t* const* window, int32_t width,
                                                int32_t* out) {
    vertical_pass(high_kernel, window, samples(width, 1), out);
}

void HighAntiAliasFilter::filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) {
    horizontal_pass<15, 3, 4>(high_kernel, in, out_width, out);
}

void HighAntiAliasFilter::filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) {
    horizontal_pass<15, 3, 1>(high_kernel, in, out_width, out);
}
