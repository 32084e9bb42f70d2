#pragma once
// Conversions between doubles and the 32-bit fixed-point words of ICC tags.
// Values beyond the range of the word are held at its ends and a value that is
// not a number becomes 0, so no caller can reach an undefined conversion.

#include <cmath>
#include <cstdint>
#include <limits>

namespace icc_fixed {

inline int32_t clamp_to_int32(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

// floor(scaled + 0.5): the rounding of the header's illuminant.
inline int32_t round_half_up(double scaled) {
    return clamp_to_int32(std::floor(scaled + 0.5));
}

// (scaled + 0.5) truncated toward zero: the rounding of inverted curve parameters.
inline int32_t truncate_half_up(double scaled) {
    return clamp_to_int32(std::trunc(scaled + 0.5));
}

} // namespace icc_fixed
