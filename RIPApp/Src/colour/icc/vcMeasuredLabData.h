#pragma once
// The measured patches of a printer calibration: each patch's device values
// and its Lab relative to the illuminant white, with the media white. Stored in
// a profile as a flat 16-bit array: N, the Lab of the media white, then per
// patch its n device values and its Lab relative to the media white. Belongs to
// its baseline linearisation; one thread at a time.

#include "CIELab.h"
#include "DeviceCoord.h"

#include <cstdint>
#include <vector>

class vcMeasuredLabData {
public:
    virtual ~vcMeasuredLabData() = default;

    // False, with both lists empty, for an array too short for its count; a
    // count of 0 reads as no patches.
    bool load(const std::vector<uint16_t>& array, const Coord3& illuminant_white);
    // Empties the array first. False when the two lists differ in length, the
    // device entries in channel count, or the patches do not fit a 16-bit
    // array.
    bool save(std::vector<uint16_t>& array) const;
    void clear();

    std::vector<DeviceCoord>& device_values() { return device_values_; }
    const std::vector<DeviceCoord>& device_values() const { return device_values_; }
    // Relative to the illuminant white.
    std::vector<Coord3>& lab_values() { return lab_values_; }
    const std::vector<Coord3>& lab_values() const { return lab_values_; }
    const Coord3& illuminant_white() const { return illuminant_white_; }
    const Coord3& media_white() const { return media_white_; }

private:
    std::vector<DeviceCoord> device_values_;
    Coord3 illuminant_white_;
    Coord3 media_white_;
    std::vector<Coord3> lab_values_;
    CIELab metric_;
};
