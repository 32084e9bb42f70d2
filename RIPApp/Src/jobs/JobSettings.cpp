// Construction, the paired setters and the printer type's texts.
#include "jobs/JobSettings.h"

#include "core/PressModel.h"
#include "core/SettingsLimits.h"
#include "foundation/TextCatalogue.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

constexpr uint32_t automatic_slot_text = 496;
constexpr uint32_t none_text = 612;

// Each limit only forces its own field to the restricted value; a limit that is not set leaves the
// record's choice alone. Rotation 2 is upright.
void apply_limits(JobSettings& settings, const SettingsLimits& limits) {
    if (limits.anti_aliasing_off)
        settings.anti_aliasing = 1;
    if (limits.upright)
        settings.rotation = 2;
    if (limits.no_scale_to_fit)
        settings.scale_to_fit = false;
    if (limits.unit_scale)
        settings.scale = 1.0;
}

// Any program holding a settings record links this file; from its start the
// core's input types can restrict records through it.
[[maybe_unused]] const bool limiter_set = (set_settings_limiter(&apply_limits), true);

} // namespace

// All other fields take the initial values of their declarations; this one depends on the press
// model and so is looked up at run time.
JobSettings::JobSettings() : destination_profile(press_model().default_destination_profile) {}

// Assigning input_slot directly would leave no_input_slot stale, and both are stored by write().
void JobSettings::set_input_slot(const std::wstring& name) {
    input_slot = name;
    no_input_slot = name.empty();
}

// Only the name is kept, never the pointer, so a record can be copied or stored freely and
// get_printer_type() looks the type up anew each time.
void JobSettings::set_printer_type(IPrinterTypeAccess& type) {
    printer_type_name = type.get_device_name();
}

void JobSettings::set_control_scale(const std::wstring& name, int32_t scale_type) {
    if (scale_type == 1)
        k_control_scale = name;
    else if (scale_type == 2 || scale_type == 4)
        control_scale = name;
}

std::wstring JobSettings::get_control_scale(int32_t scale_type) const {
    if (scale_type == 1)
        return k_control_scale;
    if (scale_type == 2 || scale_type == 4)
        return control_scale;
    return std::wstring();
}

// Any type other than 1 refers to control_scale, also those for which get_control_scale() returns
// an empty text. The reference is into this record and must not outlive it.
std::wstring& JobSettings::control_scale_ref(int32_t scale_type) {
    return scale_type == 1 ? k_control_scale : control_scale;
}

IPrinterTypeAccess* JobSettings::get_printer_type() const {
    return find_loaded_printer_type(printer_type_name);
}

// The match is case-sensitive and may lie anywhere in the keyword, as in "A4.Transverse".
bool JobSettings::is_transverse(const JobSettings& settings) {
    return settings.get_printer_type() != nullptr &&
           settings.page_size.find(L".Transverse") != std::wstring::npos;
}

// An empty result means that no keyword is stored or the type is not loaded; the job log then
// shows the keyword in brackets.
std::wstring JobSettings::get_media_text() const {
    IPrinterTypeAccess* type = media_type.empty() ? nullptr : get_printer_type();
    return type != nullptr ? type->get_media_type_text(media_type) : std::wstring();
}

std::wstring JobSettings::get_page_size_text() const {
    IPrinterTypeAccess* type = page_size.empty() ? nullptr : get_printer_type();
    return type != nullptr ? type->get_page_size_text(page_size) : std::wstring();
}

// Here a type that is not loaded gives the stored keyword itself, not an empty text as for media
// and page size.
std::wstring JobSettings::get_input_slot_text() const {
    if (input_slot.empty())
        return get_text(automatic_slot_text);
    IPrinterTypeAccess* type = get_printer_type();
    return type != nullptr ? type->get_input_slot_text(input_slot) : input_slot;
}

// An empty bin and a type that is not loaded both give the same "none" text, so it does not prove
// that no bin is stored.
std::wstring JobSettings::get_output_bin_text() const {
    IPrinterTypeAccess* type = output_bin.empty() ? nullptr : get_printer_type();
    return type != nullptr ? type->get_output_bin_text(output_bin) : get_text(none_text);
}
