// The lists of the enumerated settings, whose choices are the settings' own
// fixed texts: rendering intent, rotation, anti-aliasing, sharpness and
// duplexing.
#include "jobs/OptionModel.h"

#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// Each text goes in twice, as the value and as the text shown, because these settings are matched
// and written back by text.
void add_texts(OptionList& list, const std::vector<std::wstring>& texts) {
    for (const std::wstring& text : texts)
        list.add(text, text);
}

} // namespace

// The value arrives as a copy of the record's text, and settle may replace it. Only a true answer
// from settle leads to the write through the setter, so the result tells the cascade whether the
// record was written. Texts and setter must belong to the same setting.
bool OptionModel::rebuild_fixed_texts(int32_t kind, const std::vector<std::wstring>& texts,
                                      std::wstring value,
                                      void (JobSettings::*set_from_text)(const std::wstring&),
                                      const Settle& how) {
    add_texts(begin_rebuild(kind), texts);
    if (!settle(kind, how, value))
        return false;
    (settings_->*set_from_text)(value);
    return true;
}

bool OptionModel::rebuild_rendering_intents() {
    return rebuild_fixed_texts(
        setting_kind::rendering_intent, JobSettings::rendering_intent_texts(),
        settings_->get_rendering_intent_text(), &JobSettings::set_rendering_intent_from_text,
        {1, NoneChoice::empty_value, nullptr, nullptr});
}

bool OptionModel::rebuild_rotations() {
    // A threshold of 0 never raises few_choices, since no list has fewer than 0 entries. With
    // NoneChoice::no, settle adds nothing to an empty list either.
    return rebuild_fixed_texts(setting_kind::rotation, JobSettings::rotation_texts(),
                               settings_->get_rotation_text(), &JobSettings::set_rotation_from_text,
                               {0, NoneChoice::no, nullptr, nullptr});
}

bool OptionModel::rebuild_anti_aliasing() {
    return rebuild_fixed_texts(setting_kind::anti_aliasing, JobSettings::anti_aliasing_texts(),
                               settings_->get_anti_aliasing_text(),
                               &JobSettings::set_anti_aliasing_from_text,
                               {1, NoneChoice::empty_value, nullptr, nullptr});
}

bool OptionModel::rebuild_sharpness() {
    return rebuild_fixed_texts(
        setting_kind::sharpness, JobSettings::sharpness_texts(), settings_->get_sharpness_text(),
        &JobSettings::set_sharpness_from_text, {1, NoneChoice::empty_value, nullptr, nullptr});
}

bool OptionModel::rebuild_duplexing() {
    const int32_t kind = setting_kind::duplexing;
    OptionList& l = begin_rebuild(kind);
    add_texts(l, JobSettings::duplexing_texts());
    JobSettings& s = *settings_;
    std::wstring value = s.get_duplexing_text();
    // The stored text is settled first. Whether duplexing is allowed at all is decided afterwards
    // and can still move the list.
    bool wrote = settle(kind, {1, NoneChoice::empty_value, nullptr, nullptr}, value);
    if (wrote)
        s.set_duplexing_from_text(value);
    IPrinterTypeAccess* type = current_printer_type();
    // This reads tray, media and page size from the record, so those three must have settled
    // before this list is rebuilt. Without a printer type duplexing counts as not allowed.
    const bool allowed =
        type != nullptr && type->is_duplex_allowed(s.input_slot, s.media_type, s.page_size);
    // The bit is set or cleared on each rebuild, so a combination that allows duplexing again
    // lifts the hold.
    set_bit(kind, OptionState::forced, !allowed);
    // A locked kind keeps its stored value. When the first choice already stands, move_to_first
    // answers false, so nothing is reported or written.
    if (!allowed && !is_locked(kind) && move_to_first(kind)) {
        // move_to_first changes the list and the report but not the record, so the record is
        // brought in line here.
        s.set_duplexing_from_text(l.value(0));
        wrote = true;
    }
    return wrote;
}
