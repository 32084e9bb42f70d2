/*
 * Chooses the class of a LUT from its pair of colour spaces, and copies a LUT without losing that
 * class. Running out of memory becomes null here, including the bad_alloc that the copy
 * constructor throws when its grid cannot be cloned.
 */
#include "iccLUT16Factory.h"

#include "iccLUT16Unrolled.h"
#include "iccSignature.h"

#include <new>
#include <typeinfo>

namespace {

constexpr uint32_t cmyk = icc_signature("CMYK");
constexpr uint32_t rgb = icc_signature("RGB ");

// typeid asks for the exact class, which makes the static_cast valid. A new subclass needs its own
// clone_as call below, or its copy becomes a plain iccLUT16.
template <typename Lut>
bool clone_as(const iccLUT16& lut, std::unique_ptr<iccLUT16>& copy) {
    if (typeid(lut) != typeid(Lut))
        return false;
    copy = std::make_unique<Lut>(static_cast<const Lut&>(lut));
    return true;
}

} // namespace

std::unique_ptr<iccLUT16> new_icc_lut16(uint32_t input_space, uint32_t output_space) {
    try {
        if (input_space == cmyk && output_space == cmyk)
            return std::make_unique<iccLUT16_CMYKtoCMYK>();
        if (input_space == rgb && output_space == cmyk)
            return std::make_unique<iccLUT16_RGBtoCMYK>();
        return std::make_unique<iccLUT16>(input_space, output_space);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<iccLUT16> clone_icc_lut16(const iccLUT16* lut) {
    if (!lut)
        return nullptr;
    try {
        std::unique_ptr<iccLUT16> copy;
        if (clone_as<iccLUT16_CMYKtoCMYK>(*lut, copy) || clone_as<iccLUT16_RGBtoCMYK>(*lut, copy))
            return copy;
        return std::make_unique<iccLUT16>(*lut);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
