/*
 * Converts scanned patches between a flat 16-bit array and two parallel lists matched by index.
 * The scanned values are copied unchanged in both directions, with no colour conversion, and each
 * load replaces what the lists held.
 */
#include "vcScannedRgbData.h"

#include "PatchArray_private.h"
#include "vcException.h"

#include <algorithm>

using namespace patch_array;

namespace {

constexpr size_t head = 1; // N

} // namespace

bool vcScannedRgbData::load(const std::vector<uint16_t>& array) {
    clear();
    size_t count, channels;
    if (!split_patches(array, head, count, channels))
        return false;
    // With 4 channels a patch takes 7 values, so patch 1 starts at 1 + 7 = 8 and its scanned
    // values at 12.
    const size_t stride = channels + 3;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t* patch = array.data() + head + stride * i;
        device_values_.push_back(get_device(patch, channels));
        scanned_values_.push_back({patch[channels], patch[channels + 1], patch[channels + 2]});
    }
    return true;
}

bool vcScannedRgbData::save(std::vector<uint16_t>& array) const {
    array.clear();
    try {
        size_t channels;
        size_patches(device_values_, scanned_values_.size(), head, array, channels);
        uint16_t* patch = array.data() + head;
        for (size_t i = 0; i < device_values_.size(); ++i, patch += channels + 3) {
            put_device(device_values_[i], patch);
            std::copy(scanned_values_[i].begin(), scanned_values_[i].end(), patch + channels);
        }
        return true;
    } catch (const vcException&) {
        // Also drops an array already sized or partly filled when the exception came.
        array.clear();
        return false;
    }
}

void vcScannedRgbData::clear() {
    device_values_.clear();
    scanned_values_.clear();
}
