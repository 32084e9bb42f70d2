/*
 * Converts measured patches between a flat 16-bit array and two parallel lists, device values and
 * Lab. The array's Lab and the list's Lab refer to different whites, so both directions pass
 * through XYZ. load sets the two whites that save converts with, and clear leaves them in place,
 * so lists edited after a load are saved against the same media white.
 */
#include "vcMeasuredLabData.h"

#include "PatchArray_private.h"
#include "RelCIELab.h"
#include "vcException.h"

using namespace patch_array;

namespace {

constexpr size_t head = 4; // N and the media white's Lab

} // namespace

bool vcMeasuredLabData::load(const std::vector<uint16_t>& array, const Coord3& illuminant_white) {
    clear();
    illuminant_white_ = illuminant_white;
    metric_.set_white(illuminant_white);
    size_t count, channels;
    if (!split_patches(array, head, count, channels))
        return false;
    // The media white must be decoded first, since each patch's Lab is relative to it.
    media_white_ = metric_.to_xyz(decode_lab(array.data() + 1));
    const RelCIELab relative(media_white_);
    // With 4 channels a patch takes 7 values, so patch 2 starts at 4 + 7 * 2 = 18.
    const size_t stride = channels + 3;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t* patch = array.data() + head + stride * i;
        device_values_.push_back(get_device(patch, channels));
        // The array holds Lab relative to the media white; the list keeps it
        // relative to the illuminant white.
        lab_values_.push_back(metric_.to_lab(relative.to_xyz(decode_lab(patch + channels))));
    }
    return true;
}

bool vcMeasuredLabData::save(std::vector<uint16_t>& array) const {
    array.clear();
    try {
        size_t channels;
        size_patches(device_values_, lab_values_.size(), head, array, channels);
        Coord3 media = metric_.to_lab(media_white_);
        clamp_lab(media);
        encode_lab(media, array.data() + 1);
        const RelCIELab relative(media_white_);
        uint16_t* patch = array.data() + head;
        for (size_t i = 0; i < device_values_.size(); ++i, patch += channels + 3) {
            put_device(device_values_[i], patch);
            Coord3 lab = relative.to_lab(metric_.to_xyz(lab_values_[i]));
            clamp_lab(lab);
            encode_lab(lab, patch + channels);
        }
        return true;
    } catch (const vcException&) {
        // The exception may come after the array was sized, so nothing half-written is left.
        array.clear();
        return false;
    }
}

void vcMeasuredLabData::clear() {
    device_values_.clear();
    lab_values_.clear();
}
