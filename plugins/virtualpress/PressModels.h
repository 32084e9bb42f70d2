#pragma once
// The press models the virtual press stands in for, one row each: the
// printer type's name (which names its PPD in the Plugins folder), its
// description (the option of the PPD's model restriction), the model string
// a server build accepts it by, the press's name, and what it answers to the
// printer feature ids. Constant data; any thread.

#include "core/contract/HvPrinterFeatures.h"

#include <cstdint>
#include <span>

namespace virtual_press {

struct PressFeature {
    HvPrinterFeature id;
    int32_t value;
};

struct PressModel {
    // The plug-in's registration value of the type.
    int32_t registration;
    const wchar_t* type_name;
    const wchar_t* description;
    const char* model_string;
    const wchar_t* press_name;
    // The features the press has; every other id answers 0.
    std::span<const PressFeature> features;

    int32_t feature(int32_t id) const;
};

std::span<const PressModel> press_models();
// Null for a value no model registers.
const PressModel* find_press_model(int32_t registration);

} // namespace virtual_press
