// The option model's data: binding, locks and states, reading settings as
// values and texts, the lists as the pages read them, and loading a named
// job set.
#include "jobs/OptionModel.h"

#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobSettings.h"
#include "jobs/MediaTable.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// Shared by name_or_none and add_none_choice, so an empty stored name shows the same text as the
// none entry in its list.
constexpr uint32_t none_text = 612;

// Guards the public methods that take a kind: list() and has_bit() index their arrays unchecked.
bool is_kind(int32_t kind) {
    return kind >= 0 && kind < setting_kind::count;
}
// Narrower than is_kind: kinds from list_count up have a state word but no choices to read.
bool is_list_kind(int32_t kind) {
    return kind >= 0 && kind < setting_kind::list_count;
}

// A name, or the none text when it is empty.
std::wstring name_or_none(const std::wstring& name) {
    return name.empty() ? get_text(none_text) : name;
}

} // namespace

// Each list needs its number before use, because it passes its kind along with every change it
// records.
OptionModel::OptionModel() {
    for (int32_t kind = 0; kind < setting_kind::count; ++kind)
        list(kind).kind = kind;
    MediaTable::init();
}

OptionModel::~OptionModel() = default;

// State words, reasons and the change report are left as they were, so compute_states must run
// after binding. Clearing a list keeps its kind and locked flag, so the locks still agree with the
// state words.
void OptionModel::bind(Job* job, JobSettings* settings) {
    job_ = job;
    settings_ = settings;
    custom_size_mode_ = false;
    saved_page_size_.clear();
    saved_input_slot_.clear();
    clear_lists();
}

// Const, yet it hands out a writable record: the model only points to the record and does not own
// it.
JobSettings& OptionModel::bound(const wchar_t* operation) const {
    if (settings_ == nullptr)
        throw osl_logic_error(std::wstring(L"OptionModel::") + operation +
                              L": no settings record is bound.");
    return *settings_;
}

void OptionModel::clear_lists() {
    for (OptionList& l : lists_)
        l.clear();
}

// bit may combine several bits. The lock is copied to the list whenever the locked bit is among
// them: switching 0x40 off in 0x41 leaves 0x01 and unlocks the list, while switching 0x20 on
// leaves the list's lock alone.
void OptionModel::set_bit(int32_t kind, int32_t bit, bool on) {
    int32_t& word = state_[size_t(kind)];
    word = on ? (word | bit) : (word & ~bit);
    if (bit & OptionState::locked)
        list(kind).locked = on;
}

void OptionModel::set_locked(int32_t kind, bool locked) {
    if (is_kind(kind))
        set_bit(kind, OptionState::locked, locked);
}

bool OptionModel::is_locked(int32_t kind) {
    return is_kind(kind) && has_bit(kind, OptionState::locked);
}

// An unknown kind answers 0, the same as a control that is free.
int32_t OptionModel::get_state(int32_t kind) const {
    return is_kind(kind) ? state_[size_t(kind)] : 0;
}

void OptionModel::add_state(int32_t kind, int32_t bits) {
    if (is_kind(kind))
        set_bit(kind, bits, true);
}

std::wstring OptionModel::get_reason(int32_t kind) const {
    return is_kind(kind) ? reasons_[size_t(kind)] : std::wstring();
}

IPrinterTypeAccess* OptionModel::current_printer_type() const {
    return settings_ != nullptr ? settings_->get_printer_type() : nullptr;
}

// Without a bound record or a printer type every feature counts as absent.
bool OptionModel::printer_has(int32_t feature) const {
    IPrinterTypeAccess* type = current_printer_type();
    return type != nullptr && type->get_feature(feature) > 0;
}

// Where value and text are assigned together, the display text itself serves as the value, so the
// list must hold that same text as its value to find the setting again. The other kinds keep the
// stored name as value and only look up the text.
void OptionModel::get_setting(int32_t kind, std::wstring& value, std::wstring& text) const {
    using namespace setting_kind;
    value.clear();
    text.clear();
    if (settings_ == nullptr || !is_list_kind(kind))
        return;
    const JobSettings& s = *settings_;
    switch (kind) {
    case printer_type:
        value = text = s.printer_type_name;
        break;
    case resolution:
        value = text = format_size_text(s.resolution_x, s.resolution_y);
        break;
    case input_slot:
        value = s.input_slot;
        text = s.get_input_slot_text();
        break;
    case media_type:
        value = s.media_type;
        text = s.get_media_text();
        break;
    case page_size:
        value = s.page_size;
        text = s.get_page_size_text();
        break;
    case rgb_source:
        value = text = s.rgb_source;
        break;
    case cmyk_link:
        value = s.cmyk_link;
        text = s.get_cmyk_link_description();
        break;
    case cmyk_source:
        value = s.cmyk_source;
        text = s.get_cmyk_source_description();
        break;
    case destination_profile:
        value = s.destination_profile;
        text = s.get_destination_description();
        break;
    case rendering_intent:
        value = text = s.get_rendering_intent_text();
        break;
    case gray_adjustment:
        value = s.gray_adjustment;
        // Only the text is replaced for an empty name; value stays empty and so can match the
        // choice add_none_choice appends.
        text = name_or_none(s.get_gray_adjustment_text());
        break;
    case rotation:
        value = text = s.get_rotation_text();
        break;
    case control_scale:
        value = s.control_scale;
        text = name_or_none(s.control_scale);
        break;
    case k_control_scale:
        value = s.k_control_scale;
        text = name_or_none(s.k_control_scale);
        break;
    case anti_aliasing:
        value = text = s.get_anti_aliasing_text();
        break;
    case sharpness:
        value = text = s.get_sharpness_text();
        break;
    case duplexing:
        value = text = s.get_duplexing_text();
        break;
    case output_bin:
        value = s.output_bin;
        text = s.get_output_bin_text();
        break;
    case stapling:
        value = text = s.get_stapling_text();
        break;
    }
}

// Changes only current_text, not the choices or the current index. A later selection compares
// against this text to decide whether a replacement is worth reporting.
void OptionModel::refresh_texts() {
    for (int32_t kind = 0; kind < setting_kind::list_count; ++kind) {
        std::wstring value;
        std::wstring text;
        get_setting(kind, value, text);
        missing_value_text(kind, value.c_str(), text.c_str(), list(kind).current_text);
    }
}

void OptionModel::clear_changed(int32_t kind) {
    if (is_kind(kind))
        list(kind).changed = false;
}

int32_t OptionModel::get_list_size(int32_t kind) const {
    return is_list_kind(kind) ? list(kind).size() : 0;
}

// The pointer refers to the model's own vector, so its contents change with the next rebuild and
// it must not outlive the model. Reading does not reset the changed flag; clear_changed does that.
bool OptionModel::get_choice_texts(int32_t kind, const std::vector<std::wstring>*& texts) const {
    if (!is_list_kind(kind)) {
        texts = nullptr;
        return false;
    }
    texts = &list(kind).texts;
    return list(kind).changed;
}

std::wstring OptionModel::get_choice_text(int32_t kind, int32_t index) const {
    return is_list_kind(kind) ? list(kind).text(index) : std::wstring();
}

std::wstring OptionModel::get_value(int32_t kind, int32_t index) const {
    return is_list_kind(kind) ? list(kind).value(index) : std::wstring();
}

std::wstring OptionModel::value_for_text(int32_t kind, const std::wstring& text) const {
    if (!is_list_kind(kind))
        return std::wstring();
    const int32_t index = list(kind).find_text(text);
    // A text not found is mapped to 0 because passing -1 on would read the current choice instead
    // of the first. An empty list gives an empty string.
    return list(kind).value(index >= 0 ? index : 0);
}

// The vectors are emptied directly rather than with clear(), which would also reset the changed
// flag and hide the new content from the page. Without a stored value the shown text doubles as
// the value.
void OptionModel::add_placeholder_choice(int32_t kind, const wchar_t* value, const wchar_t* text) {
    if (!is_list_kind(kind))
        return;
    OptionList& l = list(kind);
    std::wstring shown;
    missing_value_text(kind, value, text, shown);
    l.values.clear();
    l.texts.clear();
    l.add(value != nullptr && *value != L'\0' ? value : shown, shown);
    l.current = 0;
    l.current_text = shown;
    add_bit(kind, OptionState::placeholder);
}

// The value is empty so that a record with no name stored finds this choice by value.
void OptionModel::add_none_choice(int32_t kind) {
    if (is_list_kind(kind))
        list(kind).add(std::wstring(), get_text(none_text));
}

// The model passes itself as the lock source, so locked settings keep their values. The lists are
// emptied because they were built for the earlier settings; the cascade has to build them again.
void OptionModel::load_settings(const JobSettings& source) {
    bound(L"load_settings").copy_unlocked(source, this);
    clear_lists();
    set_archive_options(source.archive_input, source.archive_ripped);
}

// Archiving is on when at least one part can be archived. If archive_input is asked for but
// unavailable and archive_ripped is false, both parts and create_archive come out false and the
// three dependent kinds get master_off.
void OptionModel::set_archive_options(bool archive_input, bool archive_ripped) {
    using namespace setting_kind;
    // Called for its check alone: it raises before any flag or state word is touched.
    bound(L"set_archive_options");
    const bool input =
        archive_input && !has_bit(setting_kind::archive_input, OptionState::unavailable);
    const bool ripped =
        archive_ripped && !has_bit(setting_kind::archive_ripped, OptionState::unavailable);
    const bool any = (input || ripped) && !has_bit(create_archive, OptionState::unavailable);
    if (!is_locked(create_archive))
        settings_->create_archive = any;
    // The bit is set or cleared for locked kinds too; a lock protects only the record's value.
    for (int32_t kind : {setting_kind::archive_input, setting_kind::archive_ripped, archive_path})
        set_bit(kind, OptionState::master_off, !any);
    if (!is_locked(setting_kind::archive_input))
        settings_->archive_input = input;
    if (!is_locked(setting_kind::archive_ripped))
        settings_->archive_ripped = ripped;
}
