#include "rip/raster/ColorProcessorConversion.h"

#include "rip/raster/ColorProcessor.h"

#include <utility>

namespace {

// Any mode but 0 (not initialised), 1 and 2 (pass through) converts.
constexpr int32_t converting_mode = 3;

} // namespace

ColorProcessorConversion::ColorProcessorConversion(std::vector<std::wstring> profiles,
                                                   int32_t intent,
                                                   const std::wstring& adjustment_path)
    : intent_(intent) {
    // The processor takes an adjustment in place of the profile it was made
    // for, which is the chain's last entry.
    if (!adjustment_path.empty() && !profiles.empty())
        profiles.back() = adjustment_path;
    if (profiles.size() == 1)
        processor_ = std::make_unique<ColorProcessor>(profiles.front(), converting_mode);
    else
        chain_ = std::move(profiles);
}

ColorProcessorConversion::~ColorProcessorConversion() = default;

void ColorProcessorConversion::prepare(StdPoG&) {
    if (!processor_)
        processor_ = std::make_unique<ColorProcessor>(std::move(chain_), intent_, converting_mode);
}

void ColorProcessorConversion::convert(uint8_t* pixels, int32_t count) {
    processor_->transform_8(count, pixels);
}
