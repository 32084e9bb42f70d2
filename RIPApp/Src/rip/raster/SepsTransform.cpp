/*
 * Passes one colour of four 16-bit values through the separation profile's transform, rescaling
 * Lab values between the legacy and the full encoding on either side. Work is done in local
 * arrays, so destination changes only once the transform has succeeded.
 */
#include "SepsTransform.h"

#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutType.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t lab_space = icc_signature("Lab ");
constexpr uint32_t legacy_lab_top = 65280;
constexpr int lab_channels = 3;

// Values above the legacy top are capped: 65535 would scale to 65791 and wrap to 255 in 16 bits.
// Adding half the divisor rounds to nearest, so 32640 becomes 32768.
uint16_t to_full_range(uint16_t v) {
    if (v > legacy_lab_top)
        return 65535;
    return static_cast<uint16_t>((uint32_t{v} * 65535 + legacy_lab_top / 2) / legacy_lab_top);
}

// The inverse with the same rounding: 32768 comes back as 32640.
uint16_t to_legacy(uint16_t v) {
    return static_cast<uint16_t>((uint32_t{v} * legacy_lab_top + 65535 / 2) / 65535);
}

} // namespace

bool SepsTransform::transform(std::span<const uint16_t, 4> source,
                              std::span<uint16_t, 4> destination) {
    // With no transform to run, the call reports success and does not write destination.
    vcIccLutType* lut = profile_ != nullptr ? profile_->transform() : nullptr;
    if (lut == nullptr)
        return true;
    // Room for any channel count a LUT may have; source and destination may
    // be the same four values.
    std::array<uint16_t, vcIccLutType::max_grid_inputs> in{};
    std::array<uint16_t, vcIccLutType::max_grid_inputs> out{};
    std::copy(source.begin(), source.end(), in.begin());
    if (lut->input_space() == lab_space)
        for (int i = 0; i < lab_channels; ++i)
            in[size_t(i)] = to_full_range(in[size_t(i)]);
    if (!lut->transform_16(in.data(), out.data()))
        return false;
    if (lut->output_space() == lab_space)
        for (int i = 0; i < lab_channels; ++i)
            out[size_t(i)] = to_legacy(out[size_t(i)]);
    const size_t given =
        std::min<size_t>(destination.size(), size_t(std::max(lut->output_channels(), 0)));
    // A transform with fewer than four output channels leaves the remaining destination values as
    // they were.
    std::copy_n(out.begin(), given, destination.begin());
    return true;
}
