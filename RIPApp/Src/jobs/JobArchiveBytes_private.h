#pragma once
// Byte-order helpers of the job archive container: values of the other byte
// order are reversed unit by unit, the unit being the value type's size.

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace job_archive_bytes {

// Reverses each of count units of unit bytes.
inline void swap_units(uint8_t* data, uint64_t count, uint32_t unit) {
    if (unit < 2)
        return;
    for (uint64_t i = 0; i < count; ++i)
        std::reverse(data + i * unit, data + (i + 1) * unit);
}

template <class T>
T load(const uint8_t* bytes, bool same_order) {
    uint8_t copy[sizeof(T)];
    std::memcpy(copy, bytes, sizeof(T));
    if (!same_order)
        std::reverse(copy, copy + sizeof(T));
    T value;
    std::memcpy(&value, copy, sizeof(T));
    return value;
}

template <class T>
void store(uint8_t* bytes, T value) {
    std::memcpy(bytes, &value, sizeof(T));
}

} // namespace job_archive_bytes
