#pragma once
// The two passes of the anti-aliasing reduction for a symmetric kernel known
// at compile time, for interleaved rows of C channels (4 for CMYK, 1 for one
// channel). The loops are plain so that the compiler unrolls the taps and
// vectorises the samples.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace anti_alias {

template <size_t N>
using Kernel = std::array<int32_t, N>;

// The kernels are symmetric, so each weight multiplies the sum of the two
// samples it applies to: half the multiplications, the same integer result.
template <size_t N>
constexpr bool is_symmetric(const Kernel<N>& k) {
    for (size_t j = 0; j < N / 2; ++j)
        if (k[j] != k[N - 1 - j])
            return false;
    return true;
}

// out[x] = floor(sum_j k[j] * window[j][x] / 4096) for the samples x of a
// row of width pixels.
template <size_t N, size_t C>
inline void vertical_pass(const Kernel<N>& k, const uint8_t* const* window, int32_t width,
                          int32_t* out) {
    const size_t samples = width > 0 ? static_cast<size_t>(width) * C : 0;
    for (size_t x = 0; x < samples; ++x) {
        int32_t sum = 0;
        for (size_t j = 0; j < N / 2; ++j)
            sum += k[j] * (window[j][x] + window[N - 1 - j][x]);
        if constexpr (N % 2 == 1)
            sum += k[N / 2] * window[N / 2][x];
        out[x] = sum >> 12; // arithmetic shift: rounds negative sums down
    }
}

// out[i] = clamp(floor((sum_t k[t] * row[f * i + t] + 2^19) / 2^20)) for each
// channel of every output pixel i.
template <size_t N, size_t F, size_t C>
inline void horizontal_pass(const Kernel<N>& k, const int32_t* row, int32_t out_width,
                            uint8_t* out) {
    const size_t pixels = out_width > 0 ? static_cast<size_t>(out_width) : 0;
    for (size_t i = 0; i < pixels; ++i) {
        const int32_t* taps = row + i * F * C;
        for (size_t c = 0; c < C; ++c) {
            int32_t sum = 0;
            for (size_t t = 0; t < N / 2; ++t)
                sum += k[t] * (taps[t * C + c] + taps[(N - 1 - t) * C + c]);
            if constexpr (N % 2 == 1)
                sum += k[N / 2] * taps[N / 2 * C + c];
            out[i * C + c] = static_cast<uint8_t>(std::clamp((sum + (1 << 19)) >> 20, 0, 255));
        }
    }
}

} // namespace anti_alias
