#pragma once
// What the curve kinds share: tag padding and the sampling of power functions.

#include "iccEioBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace icc_trc {

// Bytes from the position to the next multiple of 4.
inline uint32_t padding(uint32_t position) {
    return (4 - position % 4) % 4;
}

// Tags as profiles store them may end without their last padding, so the
// padding is consumed only as far as the buffer holds it.
inline void skip_padding(iccEioBuffer& buffer) {
    const uint32_t n = std::min(padding(buffer.position()), buffer.remaining());
    uint8_t pad[4];
    buffer.read_bytes(pad, n);
}

inline bool write_padding(iccEioBuffer& buffer) {
    const uint8_t zeros[4] = {};
    return buffer.write_bytes(zeros, padding(buffer.position()));
}

inline uint32_t round_up4(uint32_t size) {
    return size + padding(size);
}

constexpr int power_samples = 256;

// A curve value in 0..1 as a table entry; not a number counts as 0.
inline uint16_t to_entry(double y) {
    if (!(y > 0))
        return 0;
    if (y > 1)
        y = 1;
    return uint16_t(std::floor(y * 65535 + 0.5));
}

// y = x^exponent at x = i/255, each entry at least the floor line 0.01·x so that
// steep gammas do not start flat.
inline void sample_power(double exponent, uint16_t (&table)[power_samples]) {
    for (int i = 0; i < power_samples; ++i) {
        const double x = i / 255.0;
        table[i] = std::max(to_entry(std::pow(x, exponent)), to_entry(0.01 * x));
    }
}

} // namespace icc_trc
