/*
 * Maps a PPD keyword and option from the document onto the job's settings, and separately
 * re-checks the input slot against page size and media. Media, page size and ordinary slot values
 * are looked up in the job's printer type before they are stored; a refused medium or size leaves
 * the old setting and adds a note. Both functions build their notes from the old and new values,
 * so the order of reading and setting matters in each.
 */
#include "engine/DocumentFeatures.h"

#include "core/CoreObjects.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/OptionModel.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// The catalogue texts of the feature and slot reports.
constexpr uint32_t page_size_refused_text = 885;
constexpr uint32_t slot_replaced_text = 889;
constexpr uint32_t slot_cleared_text = 890;
constexpr uint32_t slot_chosen_text = 891;
constexpr uint32_t media_refused_text = 892;
constexpr uint32_t media_changed_text = 893;
constexpr uint32_t colour_path_changed_text = 894;

// The slot an input method's document leaves to the input method.
const std::wstring spooler_slot = L"Spooler";
const std::wstring custom_size = L"Custom";

// Without a printer type the text is empty, so a refusal can still be noted when there is no type
// to ask.
std::wstring media_text(IPrinterTypeAccess* type, const std::wstring& media) {
    return type != nullptr ? type->get_media_type_text(media) : std::wstring();
}

std::wstring page_size_text(IPrinterTypeAccess* type, const std::wstring& size) {
    return type != nullptr ? type->get_page_size_text(size) : std::wstring();
}

std::wstring slot_text(IPrinterTypeAccess* type, const std::wstring& slot) {
    return type != nullptr ? type->get_input_slot_text(slot) : std::wstring();
}

} // namespace

// The result tells the caller to write the job back, not that the option was accepted: a refused
// medium or page size also answers true, because its note has to reach the job.
bool apply_document_feature(Job& job, const std::string& keyword, const std::string& option) {
    JobSettings& settings = job.settings;
    IPrinterTypeAccess* type = settings.get_printer_type();
    const std::wstring value = widen(option);

    if (keyword == "*MediaType") {
        // A copy, since set_media replaces the setting and the note still needs the old name. An
        // empty option skips the whole change and only has the stapling checked.
        const std::wstring old = settings.media_type;
        if (!value.empty()) {
            if (type == nullptr || type->find_media_type(value) < 0) {
                job.add_note(format_text2(media_refused_text, value, media_text(type, old)));
            } else if (value != old) {
                settings.set_media(value);
                std::wstring note = format_text2(media_changed_text, media_text(type, old),
                                                 media_text(type, value));
                // A grey job has no colour path to follow the media.
                if (job.rip_kind != 1) {
                    // The colour target is read before the model applies the new medium's defaults
                    // and again after, so the note can show both.
                    const std::wstring before = settings.get_colour_target_text();
                    OptionModel model;
                    model.bind(&job, &settings);
                    model.apply_media_defaults(value, false);
                    note += format_text2(colour_path_changed_text, before,
                                         settings.get_colour_target_text());
                }
                job.add_note(note);
            }
        }
        job.check_stapling();
        return true;
    } else if (keyword == "*PageSize" || keyword == "*PageRegion") {
        std::wstring size = value;
        // Custom is accepted without a lookup in the printer type. A refused size is cleared after
        // its note, which makes the step below leave the page size alone.
        if (!size.empty() && size != custom_size &&
            (type == nullptr || type->find_page_size(size) < 0)) {
            job.add_note(format_text2(page_size_refused_text, size,
                                      page_size_text(type, settings.page_size)));
            size.clear();
        }
        if (!size.empty()) {
            settings.set_page_size(size);
            job.check_stapling();
        }
        return true;
    } else if (keyword == "*CustomPageSize") {
        settings.set_page_size(custom_size);
        return true;
    } else if (keyword == "*InputSlot") {
        if (value == spooler_slot) {
            // Published with the pipeline's next write-back.
            std::wstring slot;
            const int32_t input_id = job.input_id;
            // The slot comes out empty when the input method has none for this job or the input
            // list is missing; the empty value is stored too, replacing any earlier slot. This
            // branch then falls through to the false at the end.
            if (!use_input_list([&](ICoreInputList& list) {
                    if (!list.get_input_slot(input_id, slot))
                        slot.clear();
                }))
                log_missing_list(L"Input List");
            settings.set_input_slot(slot);
        } else if (type != nullptr && type->find_input_slot(value) != -1) {
            settings.set_input_slot(value);
            return true;
        }
    } else if (keyword == "*OQDeviceName" || keyword == "*TzDeviceName") {
        // Stored without a lookup. The type fetched above belongs to the previous name and is not
        // used after this point.
        settings.set_printer_type_name(value);
        return true;
    }
    // Reached by unknown keywords, by a slot the printer type does not offer, which is dropped
    // without a note, and by the input method's slot.
    return false;
}

void choose_input_slot_for(Job& job, IPrinterTypeAccess* type) {
    if (type == nullptr)
        return;
    JobSettings& settings = job.settings;
    // A working copy that the search may change, while the settings keep the old slot for
    // comparison. A false answer from the search leaves the job untouched.
    std::wstring slot = settings.input_slot;
    const std::wstring& size = settings.page_size;
    const std::wstring& media = settings.media_type;
    if (!type->find_input_slot_for(slot, size, media))
        return;
    // A reference into the settings, not a copy, so the notes must be written before
    // set_input_slot at the end changes what it refers to.
    const std::wstring& old = settings.input_slot;
    const std::wstring media_shown = media_text(type, media);
    const std::wstring size_shown = page_size_text(type, size);
    // The note depends on which side is empty: old and new both set gives replaced, only old gives
    // cleared, only new gives chosen. When both are empty no note is added.
    if (!old.empty() && !slot.empty())
        job.add_note(format_text4(slot_replaced_text, slot_text(type, old), media_shown, size_shown,
                                  slot_text(type, slot)));
    else if (!old.empty())
        job.add_note(
            format_text3(slot_cleared_text, slot_text(type, old), media_shown, size_shown));
    else if (!slot.empty())
        job.add_note(
            format_text3(slot_chosen_text, slot_text(type, slot), media_shown, size_shown));
    settings.set_input_slot(slot);
}
