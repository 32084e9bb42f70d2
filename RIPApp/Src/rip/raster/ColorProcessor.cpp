/*
 * Converts CMYK pixels in place, through a device link read from a file or a link the colour
 * engine builds from a list of profiles. The constructors choose the route, after set_up_by_mode
 * has had the chance to settle the matter by the mode alone. An adjustment, when one is loaded, is
 * applied to the converted pixels. Both transform methods refuse to work until a constructor has
 * set initialised_, and leave the pixels alone in pass-through.
 */
#include "rip/raster/ColorProcessor.h"

#include "rip/raster/DeviceLinkFile.h"
#include "rip/raster/RasterColourTexts.h"

#include "colour/ColorTweakFolder.h"
#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

constexpr int cmyk_channels = 4;

[[noreturn]] void pixels_failed() {
    throw osl_runtime_error(get_text(raster_colour_text::pixels_not_converted));
}

} // namespace

ColorProcessor::ColorProcessor(std::vector<std::wstring> profiles, int32_t intent, int32_t mode)
    : mode_(mode) {
    adjustment_.reset();
    if (set_up_by_mode(mode))
        return;
    make_transform(std::move(profiles), intent);
    initialised_ = true;
}

// The name may be empty, which means pass-through, or name a device link, or name an adjustment
// that itself names the link to use.
ColorProcessor::ColorProcessor(const std::wstring& name, int32_t mode) : mode_(mode) {
    adjustment_.reset();
    if (set_up_by_mode(mode))
        return;
    if (name.empty()) {
        pass_through_ = true;
    } else {
        std::wstring link = name;
        std::wstring adjustment_path;
        if (color_tweak_exists(name)) {
            // This local copy serves only to find the link's name; use_device_link loads the
            // adjustment again into the member that transforms the pixels.
            ColorTweak tweak;
            tweak.reset();
            tweak.load(name);
            adjustment_path = color_tweak_path(name);
            link = tweak.profile_name;
        }
        use_device_link(link, adjustment_path);
    }
    initialised_ = true;
}

ColorProcessor::~ColorProcessor() {
    engine_binding_.reset();
    engine_front_.reset();
    device_link_.reset();
}

// True tells the constructor to stop. Mode 0 does so without setting initialised_, while modes 1
// and 2 set up pass-through; other modes go on to load a link.
bool ColorProcessor::set_up_by_mode(int32_t mode) {
    if (mode == 0)
        return true;
    if (mode == 1 || mode == 2) {
        pass_through_ = true;
        initialised_ = true;
        return true;
    }
    return false;
}

void ColorProcessor::make_transform(std::vector<std::wstring> profiles, int32_t intent) {
    try {
        engine_binding_ = make_vek_engine();
        engine_front_ = std::make_unique<VEKLinker>();
        engine_front_->implementation = engine_binding_.get();
        // Only the last profile may be an adjustment. Its entry is replaced by the profile it
        // names, which must happen before the list is moved into create_link.
        if (!profiles.empty() && color_tweak_exists(profiles.back())) {
            adjustment_.load(profiles.back());
            adjustment_.build_tables();
            adjustment_on_ = true;
            profiles.back() = adjustment_.profile_name;
        }
        if (engine_front_->create_link(std::move(profiles), intent, nullptr) != 0)
            throw osl_runtime_error(L"failed to make transform");
    } catch (const osl_runtime_error&) {
        // Errors of this type keep their own text, including the one thrown just above; whatever
        // else is thrown is reported as the engine not loading.
        throw;
    } catch (...) {
        throw osl_runtime_error(get_text(raster_colour_text::engine_not_loaded));
    }
}

void ColorProcessor::use_device_link(const std::wstring& link_path,
                                     const std::wstring& adjustment_path) {
    device_link_ = read_device_link(link_path, cmyk_channels);
    if (!adjustment_path.empty()) {
        adjustment_.load(adjustment_path);
        adjustment_.build_tables();
        adjustment_on_ = true;
    }
}

void ColorProcessor::check_initialised() const {
    if (!initialised_)
        throw osl_logic_error(L"ColorProcessor not initialized");
}

void ColorProcessor::transform_8(int32_t count, uint8_t* pixels) {
    // The check comes before the count test, so even a call for no pixels throws on an object that
    // was not set up.
    check_initialised();
    if (pass_through_ || count <= 0)
        return;
    // The constructors make at most one of the two: a name gives the device link, a profile list
    // the engine's link. Pass-through by mode or empty name makes neither, so it must return
    // before this line.
    const bool converted = device_link_ ? device_link_->transform()->transform_8_pixels(
                                              pixels, pixels, count, cmyk_channels, cmyk_channels)
                                        : engine_front_->transform_colors_8(
                                              pixels, pixels, count, cmyk_channels, cmyk_channels);
    if (!converted)
        pixels_failed();
    if (adjustment_on_)
        adjustment_.apply_cmyk_8(pixels, pixels, count);
}

void ColorProcessor::transform_16(int32_t count, uint16_t* pixels) {
    check_initialised();
    if (pass_through_ || count <= 0)
        return;
    const bool converted = device_link_ ? device_link_->transform()->transform_16_pixels(
                                              pixels, pixels, count, cmyk_channels, cmyk_channels)
                                        : engine_front_->transform_colors_16(
                                              pixels, pixels, count, cmyk_channels, cmyk_channels);
    if (!converted)
        pixels_failed();
    // Runs last because the adjustment works on the link's output, and a failed conversion throws
    // before reaching it.
    if (adjustment_on_)
        adjustment_.apply_cmyk_16(pixels, pixels, count);
}
