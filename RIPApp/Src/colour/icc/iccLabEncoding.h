#pragma once
// The two 16-bit encodings of Lab that meet in the LUT types: the full-range
// one (L* 100 is 65535, a* and b* 0 is 32896) that callers hand in and expect
// back, and the legacy one of version-2 'mft2' tags (L* 100 is 65280, a* and
// b* 0 is 32768). Exact integer formulas on unsigned 32-bit intermediates.

#include <cstdint>

namespace icc_lab {

inline uint16_t full_to_legacy(uint16_t v) {
    return uint16_t((256u * v + 128u) / 257u);
}

inline uint16_t legacy_to_full(uint16_t v) {
    const uint32_t full = (257u * v + 128u) / 256u;
    return uint16_t(full > 65535u ? 65535u : full);
}

} // namespace icc_lab
