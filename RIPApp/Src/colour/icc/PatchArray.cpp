/*
 * Converts between patch lists and flat 16-bit arrays. The channel count is not stored:
 * split_patches derives it from the array length, the head and N, so size_patches must give the
 * array its exact length before put_device fills it.
 */
#include "PatchArray_private.h"

#include "vcException.h"

namespace patch_array {

bool split_patches(const std::vector<uint16_t>& array, size_t head, size_t& count,
                   size_t& channels) {
    count = channels = 0;
    if (array.size() < head)
        return false;
    const size_t n = array[0];
    if (n == 0)
        return true;
    // With head 1, N = 2 and 15 entries the stride is 14 / 2 = 7, hence 4 channels. A remainder of
    // the division is ignored.
    const size_t stride = (array.size() - head) / n;
    if (stride < 3)
        return false;
    count = n;
    channels = stride - 3;
    return true;
}

void size_patches(const std::vector<DeviceCoord>& devices, size_t value_count, size_t head,
                  std::vector<uint16_t>& array, size_t& channels) {
    if (devices.size() != value_count)
        throw vcDataError();
    channels = devices.empty() ? 0 : size_t(devices.front().count());
    for (const DeviceCoord& device : devices)
        if (size_t(device.count()) != channels)
            throw vcDataError();
    // N is stored in 16 bits and the array length is a 16-bit quantity too.
    if (devices.size() > most_values || (most_values - head) / (channels + 3) < devices.size())
        throw vcDataError();
    array.assign(head + devices.size() * (channels + 3), 0);
    array[0] = uint16_t(devices.size());
}

// Writes device.count() values without a bound, so the caller must have sized the array.
void put_device(const DeviceCoord& device, uint16_t* at) {
    for (int j = 0; j < device.count(); ++j)
        at[j] = encode_device(device[j]);
}

DeviceCoord get_device(const uint16_t* at, size_t channels) {
    DeviceCoord device{int(channels)};
    for (size_t j = 0; j < channels; ++j)
        device[int(j)] = decode_device(at[j]);
    return device;
}

} // namespace patch_array
