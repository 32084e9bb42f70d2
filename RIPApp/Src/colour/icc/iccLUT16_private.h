#pragma once
// What the files of iccLUT16 share.

#include <cstdint>

namespace icc_lut16 {

// Position i of n samples spread evenly over 0..65535:
// floor(i·65535/(n − 1) + 0.5). Entry i of an identity table of n entries.
inline uint16_t sample_position(int i, int n) {
    const uint64_t d = uint64_t(n - 1);
    return uint16_t((uint64_t(i) * 65535 * 2 + d) / (2 * d));
}

} // namespace icc_lut16
