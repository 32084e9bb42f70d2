#pragma once
// The two anti-aliasing strengths: Low reduces by 2 with 10 taps, High by 3
// with 15 taps. Each kernel is symmetric and sums to 65536; High's weight is 0
// at distance 4 from its centre. The pipeline creates them as
// HvObject<LowAntiAliasFilter> and HvObject<HighAntiAliasFilter>.

#include "rip/raster/AntiAlias.h"
#include "rip/raster/AntiAliasPasses.h"

#include <cstddef>
#include <cstdint>

namespace anti_alias {

inline constexpr Kernel<10> low_kernel{-828,  -1821, 954, 11733, 22730,
                                       22730, 11733, 954, -1821, -828};
inline constexpr Kernel<15> high_kernel{-384,  -1024, -1152, 0, 3712,  9216,  14208, 16384,
                                        14208, 9216,  3712,  0, -1152, -1024, -384};

template <size_t N>
constexpr int32_t sum(const Kernel<N>& kernel) {
    int32_t total = 0;
    for (int32_t k : kernel)
        total += k;
    return total;
}
static_assert(sum(low_kernel) == 65536 && sum(high_kernel) == 65536);
static_assert(is_symmetric(low_kernel) && is_symmetric(high_kernel));

} // namespace anti_alias

// A strength: reduction by Factor with the kernel.
template <int32_t Factor, size_t N, const anti_alias::Kernel<N>& kernel>
class AntiAliasStrength : public AntiAlias {
public:
    AntiAliasStrength() { set_factor(Factor, static_cast<int32_t>(N)); }

protected:
    static constexpr auto step = static_cast<size_t>(Factor);

    void filter_columns_cmyk(const uint8_t* const* window, int32_t width, int32_t* out) override {
        anti_alias::vertical_pass<N, 4>(kernel, window, width, out);
    }
    void filter_columns_single(const uint8_t* const* window, int32_t width, int32_t* out) override {
        anti_alias::vertical_pass<N, 1>(kernel, window, width, out);
    }
    void filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) override {
        anti_alias::horizontal_pass<N, step, 4>(kernel, in, out_width, out);
    }
    void filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) override {
        anti_alias::horizontal_pass<N, step, 1>(kernel, in, out_width, out);
    }
};

class LowAntiAliasFilter : public AntiAliasStrength<2, 10, anti_alias::low_kernel> {};
class HighAntiAliasFilter : public AntiAliasStrength<3, 15, anti_alias::high_kernel> {};
