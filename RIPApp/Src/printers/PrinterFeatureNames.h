#pragma once
// The printer feature ids by name, in the order the diagnostic printer dump
// lists them, and the dump's line for one answer. Constant tables; any thread.

#include "core/contract/HvPrinterFeatures.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

struct PrinterFeatureName {
    HvPrinterFeature id;
    // The constant's name, which is also the dump's text: "HvHasStapler".
    const char* name;
};

// All 40 ids, in dump order.
std::span<const PrinterFeatureName> printer_feature_names();

// "  GetFeature(<name>) = <answer>\r\n".
std::string format_feature_line(const PrinterFeatureName& feature, int32_t answer);

// One line per id, in dump order, with get_feature's answer for it.
std::string format_feature_dump(const std::function<int32_t(int32_t id)>& get_feature);
