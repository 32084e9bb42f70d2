#pragma once
// The scanned patches of a printer calibration: each patch's device values and
// the three values the scanner read for it, kept as read. Stored in a profile
// as a flat 16-bit array: N, then per patch its n device values and the three
// scanned values. Belongs to its baseline linearisation; one thread at a time.

#include "DeviceCoord.h"

#include <array>
#include <cstdint>
#include <vector>

class vcScannedRgbData {
public:
    virtual ~vcScannedRgbData() = default;

    // False, with both lists empty, for an array too short for its count; a
    // count of 0 reads as no patches.
    bool load(const std::vector<uint16_t>& array);
    // Empties the array first. False when the two lists differ in length, the
    // device entries in channel count, or the patches do not fit a 16-bit
    // array.
    bool save(std::vector<uint16_t>& array) const;
    void clear();

    std::vector<DeviceCoord>& device_values() { return device_values_; }
    const std::vector<DeviceCoord>& device_values() const { return device_values_; }
    std::vector<std::array<uint16_t, 3>>& scanned_values() { return scanned_values_; }
    const std::vector<std::array<uint16_t, 3>>& scanned_values() const { return scanned_values_; }

private:
    std::vector<DeviceCoord> device_values_;
    std::vector<std::array<uint16_t, 3>> scanned_values_;
};
