// The check of a record against the printer types that are loaded, for
// records that come from elsewhere: job archives, intermediate files and the
// job log.
#include "jobs/JobSettings.h"

#include "core/PressModel.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"
#include "jobs/SettingKind.h"
#include "jobs/SettingsChangeList.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::wstring>& list, const std::wstring& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Gathers the verdict and, if the caller gave a list, one entry per setting that is not available.
// A null list still lets the verdict turn false, so a caller may ask for the answer alone.
class Missing {
public:
    explicit Missing(SettingsChangeList* changes) : changes_(changes) {}

    void add(int32_t kind, const std::wstring& value, const wchar_t* text = nullptr) {
        none_ = false;
        std::wstring shown;
        missing_value_text(kind, value.c_str(), text, shown);
        if (changes_ != nullptr)
            changes_->add(kind, shown.c_str(), nullptr, true);
    }
    bool none() const { return none_; }

private:
    SettingsChangeList* changes_;
    bool none_ = true;
};

} // namespace

// Goes on after a misfit so that one call can list several; only a missing printer type ends it
// early. With full false, duplexing, stapling and output bin are not looked at.
bool JobSettings::validate(const JobSettings& settings, SettingsChangeList* changes, bool full) {
    Missing missing(changes);
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    if (!contains(names, settings.printer_type_name))
        missing.add(setting_kind::printer_type, settings.printer_type_name);
    IPrinterTypeAccess* type = settings.get_printer_type();
    // Everything below asks the type itself. The answer is false here even if the name was in the
    // list and nothing was added.
    if (type == nullptr)
        return false;

    // The type's resolutions are compared as text, so the two numbers are formatted first.
    const std::wstring resolution_text =
        format_size_text(settings.resolution_x, settings.resolution_y);
    type->get_resolution_list(names);
    if (!contains(names, resolution_text))
        missing.add(setting_kind::resolution, resolution_text);
    type->get_media_types(names);
    if (!contains(names, settings.media_type))
        missing.add(setting_kind::media_type, settings.media_type);
    type->get_page_sizes(names);
    // A custom size passes without being in the type's list.
    if (!contains(names, settings.page_size) && !is_custom_page_size(settings.page_size))
        missing.add(setting_kind::page_size, settings.page_size);

    if (full) {
        // Duplexing 0 passes unasked; any other value must be allowed for this slot, media and
        // page size together.
        if (settings.duplexing != 0 &&
            !type->is_duplex_allowed(settings.input_slot, settings.media_type,
                                     settings.page_size)) {
            const std::wstring text = settings.get_duplexing_text();
            missing.add(setting_kind::duplexing, text, text.c_str());
        }
        if (settings.stapling != 0 && type->get_feature(HvHasStapler) < 1) {
            const std::wstring text = settings.get_stapling_text();
            missing.add(setting_kind::stapling, text, text.c_str());
        }
        const SorterStapler* sorter = press_model().sorter_stapler;
        // Only the sorter stapler's own bin is checked; other bins pass. The temporary text lives
        // until add returns, so its pointer stays valid for the call.
        if (sorter != nullptr && settings.output_bin == sorter->bin &&
            type->get_feature(HvHasSorterStapler) == 0)
            missing.add(setting_kind::output_bin, settings.output_bin,
                        settings.get_output_bin_text().c_str());
    }
    return missing.none();
}
