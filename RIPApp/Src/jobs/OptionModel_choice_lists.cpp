// The lists of the enumerated settings, whose choices are the settings' own
// fixed texts: rendering intent, rotation, anti-aliasing, sharpness and
// duplexing.
#include "jobs/OptionModel.h"

#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

void add_texts(OptionList& list, const std::vector<std::wstring>& texts) {
    for (const std::wstring& text : texts)
        list.add(text, text);
}

} // namespace

bool OptionModel::rebuild_rendering_intents() {
    const int32_t kind = setting_kind::rendering_intent;
    add_texts(begin_rebuild(kind), JobSettings::rendering_intent_texts());
    std::wstring value = settings_->get_rendering_intent_text();
    if (!settle(kind, {1, NoneChoice::empty_value, nullptr, nullptr}, value))
        return false;
    settings_->set_rendering_intent_from_text(value);
    return true;
}

bool OptionModel::rebuild_rotations() {
    const int32_t kind = setting_kind::rotation;
    add_texts(begin_rebuild(kind), JobSettings::rotation_texts());
    std::wstring value = settings_->get_rotation_text();
    if (!settle(kind, {0, NoneChoice::no, nullptr, nullptr}, value))
        return false;
    settings_->set_rotation_from_text(value);
    return true;
}

bool OptionModel::rebuild_anti_aliasing() {
    const int32_t kind = setting_kind::anti_aliasing;
    add_texts(begin_rebuild(kind), JobSettings::anti_aliasing_texts());
    std::wstring value = settings_->get_anti_aliasing_text();
    if (!settle(kind, {1, NoneChoice::empty_value, nullptr, nullptr}, value))
        return false;
    settings_->set_anti_aliasing_from_text(value);
    return true;
}

bool OptionModel::rebuild_sharpness() {
    const int32_t kind = setting_kind::sharpness;
    add_texts(begin_rebuild(kind), JobSettings::sharpness_texts());
    std::wstring value = settings_->get_sharpness_text();
    if (!settle(kind, {1, NoneChoice::empty_value, nullptr, nullptr}, value))
        return false;
    settings_->set_sharpness_from_text(value);
    return true;
}

bool OptionModel::rebuild_duplexing() {
    const int32_t kind = setting_kind::duplexing;
    OptionList& l = begin_rebuild(kind);
    add_texts(l, JobSettings::duplexing_texts());
    JobSettings& s = *settings_;
    std::wstring value = s.get_duplexing_text();
    bool wrote = settle(kind, {1, NoneChoice::empty_value, nullptr, nullptr}, value);
    if (wrote)
        s.set_duplexing_from_text(value);
    IPrinterTypeAccess* type = current_printer_type();
    const bool allowed = type != nullptr && type->is_duplex_allowed(s.input_slot, s.media_type, s.page_size);
    set_bit(kind, OptionState::forced, !allowed);
    if (!allowed && !is_locked(kind) && move_to_first(kind)) {
        s.set_duplexing_from_text(l.value(0));
        wrote = true;
    }
    return wrote;
}
