#pragma once
// The 16-bit forms the calibration patch arrays keep their values in: device
// values as value·65535 rounded, Lab in the ICC version 2 encoding (L·652.8,
// (a + 128)·256, (b + 128)·256, rounded). Values beyond the encoding's range
// are held at its ends.

#include "Coord3.h"
#include "DeviceCoord.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace patch_array {

// N and every array length are 16-bit quantities.
constexpr size_t most_values = 65535;

inline uint16_t to_u16(double v) {
    const double scaled = v + 0.5;
    return uint16_t(std::clamp(scaled, 0.0, 65535.0));
}

inline uint16_t encode_device(double value) {
    return to_u16(value * 65535.0);
}
inline double decode_device(uint16_t stored) {
    return stored / 65535.0;
}

inline void encode_lab(const Coord3& lab, uint16_t* out) {
    out[0] = to_u16(lab.x * 652.8);
    out[1] = to_u16((lab.y + 128.0) * 256.0);
    out[2] = to_u16((lab.z + 128.0) * 256.0);
}

inline Coord3 decode_lab(const uint16_t* in) {
    return {in[0] / 652.8, in[1] / 256.0 - 128.0, in[2] / 256.0 - 128.0};
}

// The layout of an array: N at 0, head values in all before the patches, then
// per patch the device values and three more. False for an array too short for
// its head or its count; N = 0 is no patches.
bool split_patches(const std::vector<uint16_t>& array, size_t head, size_t& count,
                   size_t& channels);

// Sizes the array for the patches and stores N. Throws vcDataError when the
// lists differ in length, the device entries in channel count, or the whole
// does not fit a 16-bit array.
void size_patches(const std::vector<DeviceCoord>& devices, size_t value_count, size_t head,
                  std::vector<uint16_t>& array, size_t& channels);

// The device values of patch i, stored from position at.
void put_device(const DeviceCoord& device, uint16_t* at);
DeviceCoord get_device(const uint16_t* at, size_t channels);

} // namespace patch_array
