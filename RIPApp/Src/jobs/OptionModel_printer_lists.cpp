// How every rebuilt list settles on the stored value, and the lists the
// printer types and their PPDs give: printer type, resolution, tray, media,
// page size, output tray and staple position.
#include "jobs/OptionModel.h"

#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"

#include <algorithm>

namespace {

constexpr uint32_t none_text = 612;

bool contains(const std::vector<std::wstring>& list, const std::wstring& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// Values and texts are emptied, but current and current_text stay as they were, so the old
// choice's text is still at hand when the list is moved. Each rebuild starts here and fills the
// list before calling settle.
OptionList& OptionModel::begin_rebuild(int32_t kind) {
    OptionList& l = list(kind);
    l.changed = true;
    l.values.clear();
    l.texts.clear();
    // A list built afresh holds what is offered now.
    set_bit(kind, OptionState::placeholder, false);
    return l;
}

// True means the stored value was not offered and the kind is not locked; the caller must then
// write value to the record. False means the record stands, either because the value was found or
// because a locked kind now shows a placeholder for it.
bool OptionModel::settle(int32_t kind, const Settle& how, std::wstring& value) {
    OptionList& l = list(kind);
    // The size is tested before a none choice is added. Threshold 1 thus marks a list that came up
    // empty, though it ends with one entry; threshold 2 also marks a list with a single real
    // choice.
    set_bit(kind, OptionState::few_choices, l.size() < how.threshold);
    if (l.values.empty() && how.none_choice == NoneChoice::empty_value)
        add_none_choice(kind);
    else if (l.values.empty() && how.none_choice == NoneChoice::text_value)
        l.add(get_text(none_text), get_text(none_text));
    // A negative index says that the value was not among the choices.
    if (l.set_current_value(value, &changes_) >= 0)
        return false;
    if (is_locked(kind)) {
        add_placeholder_choice(kind, how.placeholder_value, how.placeholder_text);
        return false;
    }
    return true;
}

// This changes the list and the report only; on a true answer the caller must write the first
// choice to the record. An index of 0 or below means there is nothing to move, so no change is
// reported.
bool OptionModel::move_to_first(int32_t kind) {
    OptionList& l = list(kind);
    if (l.current <= 0)
        return false;
    const std::wstring old_text = l.current_text;
    l.current = 0;
    l.current_text = l.text(0);
    changes_.add(kind, old_text.c_str(), l.current_text.c_str(), false);
    return true;
}

bool OptionModel::rebuild_printer_types() {
    const int32_t kind = setting_kind::printer_type;
    OptionList& l = begin_rebuild(kind);
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    for (const std::wstring& name : names)
        l.add(name, name);
    // Without any printer type the stored name is kept for when one is back.
    if (names.empty()) {
        // Leaving before settle keeps the stored name and adds no change to the report.
        // on_setting_changed then sees the empty list and stops, so no other list is rebuilt
        // without a printer type.
        add_bit(kind, OptionState::few_choices);
        return false;
    }
    std::wstring value = settings_->printer_type_name;
    // A separate copy is needed because settle may overwrite value, while the placeholder has to
    // carry the name as it was stored.
    const std::wstring stored = value;
    if (!settle(kind, {2, NoneChoice::no, stored.c_str(), nullptr}, value))
        return false;
    settings_->set_printer_type_name(value);
    return true;
}

// Without a printer type the list stays empty, since NoneChoice::no keeps settle from adding an
// entry. The empty case is handled after settling.
bool OptionModel::rebuild_resolutions() {
    const int32_t kind = setting_kind::resolution;
    OptionList& l = begin_rebuild(kind);
    IPrinterTypeAccess* type = current_printer_type();
    std::vector<std::wstring> texts;
    if (type != nullptr)
        type->get_resolution_list(texts);
    for (const std::wstring& text : texts)
        l.add(text, text);
    // The record holds two numbers and the list holds texts, so the lookup depends on
    // format_size_text writing a size just as the printer type's list does.
    std::wstring value = format_size_text(settings_->resolution_x, settings_->resolution_y);
    const std::wstring stored = value;
    if (!settle(kind, {2, NoneChoice::no, stored.c_str(), nullptr}, value))
        return false;
    // With nothing to choose, the resolution becomes 0 by 0. A stored 600 by 600 answers true; on
    // the next rebuild it is already zero and the answer is false, so dependent lists are not
    // rebuilt again.
    if (l.values.empty()) {
        const bool was_set = settings_->resolution_x != 0 || settings_->resolution_y != 0;
        settings_->resolution_x = 0;
        settings_->resolution_y = 0;
        return was_set;
    }
    // The index counts in the order of get_resolution_list, so the choices must be added unsorted
    // and unfiltered. The type cannot be null here, because only a printer type puts entries in
    // this list.
    type->get_resolution(l.current, settings_->resolution_x, settings_->resolution_y);
    return true;
}

bool OptionModel::rebuild_input_slots() {
    using namespace setting_kind;
    OptionList& l = begin_rebuild(input_slot);
    const JobSettings& s = *settings_;
    // The empty choice means no particular tray. It is withheld while a locked page size is a
    // custom one, so that a real slot has to be chosen.
    const bool custom_size_held = is_locked(page_size) && is_custom_page_size(s.page_size);
    if (!custom_size_held)
        l.add(std::wstring(), get_none_text());
    if (IPrinterTypeAccess* type = current_printer_type()) {
        std::vector<std::wstring> slots;
        type->get_input_slots(slots, true);
        std::vector<std::wstring> offered;
        for (const std::wstring& slot : slots) {
            // A held media or page size must be one the slot feeds; a manual
            // slot feeds anything.
            if (!is_manual_slot(slot)) {
                // Both holds must be met: a slot that feeds the locked media but not the locked
                // page size is skipped too. Kinds that are not locked do not narrow the list, as
                // their own lists are rebuilt to suit the tray.
                if (is_locked(media_type)) {
                    type->get_media_types_for_slot(slot, offered);
                    if (!contains(offered, s.media_type))
                        continue;
                }
                if (is_locked(page_size)) {
                    type->get_page_sizes_for_slot(slot, offered);
                    if (!contains(offered, s.page_size))
                        continue;
                }
            }
            l.add(slot, type->get_input_slot_text(slot));
        }
    }
    std::wstring value = s.input_slot;
    // If the holds rule out every slot and the empty choice was withheld, the list is empty at
    // this point and settle adds the none choice.
    if (!settle(input_slot, {1, NoneChoice::empty_value, s.input_slot.c_str(), nullptr}, value))
        return false;
    settings_->set_input_slot(value);
    return true;
}

bool OptionModel::rebuild_media_types() {
    const int32_t kind = setting_kind::media_type;
    OptionList& l = begin_rebuild(kind);
    const JobSettings& s = *settings_;
    if (IPrinterTypeAccess* type = current_printer_type()) {
        std::vector<std::wstring> media;
        // An empty slot offers the media of the whole printer type; a named slot offers only what
        // it feeds. The tray must therefore be settled first.
        if (s.input_slot.empty())
            type->get_media_types(media);
        else
            type->get_media_types_for_slot(s.input_slot, media);
        for (const std::wstring& m : media)
            l.add(m, type->get_media_type_text(m));
    }
    std::wstring value = s.media_type;
    if (!settle(kind, {1, NoneChoice::empty_value, s.media_type.c_str(), nullptr}, value))
        return false;
    settings_->set_media(value);
    // A replaced media takes its default profiles along, and they go into the report. This is why
    // on_setting_changed rebuilds the colour lists after a true answer.
    apply_media_defaults(value, true);
    return true;
}

bool OptionModel::rebuild_page_sizes() {
    const int32_t kind = setting_kind::page_size;
    OptionList& l = begin_rebuild(kind);
    const JobSettings& s = *settings_;
    // The comparison uses the tray list's current value, so that list must be up to date before
    // this one is rebuilt. While the trays match, the saved custom size is the only choice; with
    // another tray the usual sizes come back.
    if (custom_size_mode_ && list(setting_kind::input_slot).value() == saved_input_slot_) {
        // The custom size belongs to the tray it was made for.
        l.add(saved_page_size_, format_page_size_label(saved_page_size_));
    } else if (IPrinterTypeAccess* type = current_printer_type()) {
        std::vector<std::wstring> sizes;
        type->get_page_sizes_for_slot(s.input_slot, sizes);
        // The texts give the sizes at the record's resolution, which is why a
        // new resolution rebuilds this list.
        std::vector<std::wstring> texts;
        type->get_page_size_choices(s.resolution_x, s.resolution_y, texts, s.input_slot);
        // Sizes and texts come from two calls and are paired by index. Five sizes with four texts
        // give the fifth an empty text instead of a read past the end.
        texts.resize(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i)
            l.add(sizes[i], texts[i]);
    }
    std::wstring value = s.page_size;
    if (!settle(kind, {1, NoneChoice::empty_value, s.page_size.c_str(), nullptr}, value))
        return false;
    settings_->set_page_size(value);
    return true;
}

bool OptionModel::rebuild_output_bins() {
    const int32_t kind = setting_kind::output_bin;
    OptionList& l = begin_rebuild(kind);
    const JobSettings& s = *settings_;
    if (IPrinterTypeAccess* type = current_printer_type()) {
        std::vector<std::wstring> bins;
        // The bins depend on the page size in the record, so a changed page size calls for this
        // rebuild.
        type->get_output_bins(bins, s.page_size);
        for (const std::wstring& bin : bins)
            l.add(bin, type->get_output_bin_text(bin));
    }
    std::wstring value = s.output_bin;
    if (!settle(kind, {1, NoneChoice::empty_value, s.output_bin.c_str(), nullptr}, value))
        return false;
    settings_->set_output_bin(value);
    return true;
}

bool OptionModel::rebuild_stapling() {
    const int32_t kind = setting_kind::stapling;
    OptionList& l = begin_rebuild(kind);
    JobSettings& s = *settings_;
    const bool has_stapler = printer_has(HvHasStapler);
    if (has_stapler) {
        std::vector<std::wstring> keywords;
        std::vector<std::wstring> texts;
        current_printer_type()->get_staple_locations(s.media_type, s.page_size, keywords, texts);
        // The texts serve as values as well, because the record's staple position is read and
        // written by its text.
        for (const std::wstring& text : texts)
            l.add(text, text);
    }
    std::wstring value = s.get_stapling_text();
    // An empty list gets the none text as its value, not an empty string, so that what is written
    // back is a text like the others.
    bool wrote = settle(kind, {1, NoneChoice::text_value, nullptr, nullptr}, value);
    if (wrote)
        s.set_stapling_from_text(value);
    // The bit follows the stapler in both directions: it is cleared again when a printer type with
    // a stapler is chosen.
    set_bit(kind, OptionState::forced, !has_stapler);
    // Without a stapler the list holds the none choice that settle added. If the list already
    // stands on it, move_to_first answers false and the record is not written a second time.
    if (!has_stapler && !is_locked(kind) && move_to_first(kind)) {
        s.set_stapling_from_text(l.value(0));
        wrote = true;
    }
    return wrote;
}
