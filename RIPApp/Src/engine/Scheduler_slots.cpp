// The input slot and printer check of jobs ready for RIP (22) or waiting for
// a printer that can take their paper (28). A job that no installed printer
// of its type could print waits in 28 with a message that says why, rather
// than being RIP'ed for nothing; a job that keeps its output, or feeds by
// hand, is RIP'ed without waiting.
#include "engine/Scheduler.h"

#include "core/HalvionPrefs.h"
#include "engine/MediaSizeConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/OptionModel.h"
#include "jobs/PPDNames.h"
#include "jobs/PageSizeAlternatives.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// A slot's paper may be up to five points smaller either way.
constexpr double paper_tolerance_inches = 5.0 / 72.0;

PrinterType* printer_type_of(const Job& job) {
    return dynamic_cast<PrinterType*>(job.settings.get_printer_type());
}

// Visits a copy of each printer of the type, in list order, until visit
// answers true; answers whether one of the type was seen.
bool for_each_printer_of(PrinterType& type, const std::function<bool(Printer&)>& visit) {
    PrinterList* printers = get_the_printer_list();
    if (printers == nullptr)
        return false;
    const std::wstring device = type.get_device_name();
    bool seen = false;
    for (const int32_t id : printers->get_order()) {
        const std::unique_ptr<Printer> printer(printers->get_copy(id));
        if (printer == nullptr || printer->get_type_name() != device)
            continue;
        seen = true;
        if (visit(*printer))
            break;
    }
    return seen;
}

// The job's page size as the printer type's PPD names it, without a
// transverse suffix.
std::wstring base_page_size(const Job& job, PrinterType& type) {
    InterfacePtr<IHvPPDInfo> ppd = type.get_ppd_info();
    const std::wstring size =
        ppd ? substitute_page_size_w(job.settings.page_size, *ppd.get()) : job.settings.page_size;
    return page_size_base_name(size);
}

// Whether paper of the slot's page size takes a job of the page size (the
// base name of its substitute): the same size, or, not exact, one at most
// five points smaller either way.
bool paper_fits(PrinterType& type, const std::wstring& slot_size, const std::wstring& size,
                bool exact) {
    if (page_size_base_name(slot_size) == size)
        return true;
    if (exact)
        return false;
    double width = 0.0, height = 0.0, slot_width = 0.0, slot_height = 0.0;
    type.get_paper_dimension(size, width, height);
    type.get_paper_dimension(slot_size, slot_width, slot_height);
    return slot_width + paper_tolerance_inches >= width &&
           slot_height + paper_tolerance_inches >= height;
}

bool exact_paper() {
    return the_prefs == nullptr || !the_prefs->get_use_best_media();
}

// The printer's first tray, manual feeds aside, loaded with the media and
// paper for the page size; empty when none is.
std::wstring tray_holding(Printer& printer, PrinterType& type, const std::wstring& media,
                          const std::wstring& size) {
    std::vector<std::wstring> slots;
    type.get_input_slots(slots, true);
    for (int32_t i = 0; i < printer.get_slot_count() && i < static_cast<int32_t>(slots.size()); ++i)
        if (!is_manual_slot(slots[size_t(i)]) && printer.get_slot_media_type(i) == media &&
            paper_fits(type, printer.get_slot_page_size(i), size, exact_paper()))
            return slots[size_t(i)];
    return {};
}

// The one slot of the list, or empty.
std::wstring only_slot(const std::vector<std::wstring>& slots) {
    return slots.size() == 1 ? slots.front() : L"";
}

} // namespace

void Scheduler::check_printers_for_job(Job& job, bool& changed) {
    PrinterType* type = printer_type_of(job);
    if (type == nullptr)
        return;
    JobSettings& settings = job.settings;
    if (apply_media_size_conversion(job, *type))
        changed = true;
    std::vector<std::wstring> slots;
    if (settings.input_slot.empty()) {
        type->get_slots_for_media_type(settings.media_type, slots);
        if (const std::wstring slot = only_slot(slots); !slot.empty())
            settings.set_input_slot(slot);
    }
    if (settings.input_slot.empty()) {
        type->get_slots_for_page_size(settings.page_size, slots);
        if (const std::wstring slot = only_slot(slots); !slot.empty())
            settings.set_input_slot(slot);
    }

    const JobState current = job.get_state();
    bool found = false;
    JobState next = job_state::waiting_for_paper;
    if (!settings.input_slot.empty()) {
        const std::wstring media = settings.media_type, slot = settings.input_slot;
        next = check_input_slot(job);
        // The slot's paper, or the tray that holds the job's, is the job's
        // now, also when its state stays.
        changed = changed || settings.media_type != media || settings.input_slot != slot;
    } else if (settings.rip_only || settings.hold_for_preview) {
        // Its output is kept: it need not wait for a printer.
        next = job_state::waiting_to_rip;
    } else {
        const bool exact = the_prefs == nullptr || !the_prefs->get_use_best_media();
        found = for_each_printer_of(*type, [&](Printer& printer) {
            if (!printer_can_take_job(job, printer, exact))
                return false;
            next = job_state::waiting_to_rip;
            return true;
        });
    }

    if (next == job_state::waiting_to_rip) {
        if (current != job_state::waiting_to_rip) {
            job.message.clear();
            job.message_flag = false;
            job.set_state(job_state::waiting_to_rip);
            changed = true;
        }
    } else if (next == job_state::waiting_for_paper && found) {
        // Said again on every pass, so that the text follows the settings.
        job.message = format_text2(886, type->get_media_type_text(settings.media_type),
                                   type->get_page_size_text(base_page_size(job, *type)));
        job.message_flag = true;
        job.set_state(job_state::waiting_for_paper);
        changed = true;
    } else if (next == job_state::waiting_for_paper && current != job_state::waiting_for_paper) {
        job.message = format_text1(887, type->get_device_name());
        job.message_flag = true;
        job.set_state(job_state::waiting_for_paper);
        changed = true;
    }
}

JobState Scheduler::check_input_slot(Job& job) {
    JobSettings& settings = job.settings;
    if (is_manual_slot(settings.input_slot))
        return job_state::waiting_to_rip;
    PrinterType* type = printer_type_of(job);
    const int32_t index = type != nullptr ? type->find_input_slot(settings.input_slot) : -1;
    if (index == -1)
        return job.get_state();
    std::wstring slot_media, slot_size, other_slot;
    const std::wstring size = base_page_size(job, *type);
    const bool seen = for_each_printer_of(*type, [&](Printer& printer) {
        slot_media = printer.get_slot_media_type(index);
        slot_size = printer.get_slot_page_size(index);
        other_slot = tray_holding(printer, *type, settings.media_type, size);
        return true;
    });
    if (!seen || slot_media.empty())
        return job_state::waiting_for_paper;
    // A tray loaded with other paper than the job's does not print it: the
    // tray that holds the job's media and size does, else the job waits.
    if (size.compare(0, 6, L"Custom") != 0 && !paper_fits(*type, slot_size, size, exact_paper())) {
        if (other_slot.empty())
            return job_state::waiting_for_paper;
        job.add_note(format_text4(889, type->get_input_slot_text(settings.input_slot),
                                  type->get_media_type_text(settings.media_type),
                                  type->get_page_size_text(size),
                                  type->get_input_slot_text(other_slot)));
        settings.set_input_slot(other_slot);
        return job_state::waiting_to_rip;
    }
    if (slot_media != settings.media_type) {
        job.add_note(format_text2(892, settings.media_type, slot_media));
        settings.set_media(slot_media);
        // A job of RIP kind 1 carries no print options to follow the media.
        if (job.rip_kind != 1) {
            OptionModel options;
            options.bind(&job, &settings);
            options.apply_media_defaults(slot_media, false);
        }
    }
    return job_state::waiting_to_rip;
}

bool Scheduler::printer_can_take_job(Job& job, Printer& printer, bool exact) {
    PrinterType& type = printer.get_printer_type();
    const std::wstring size = base_page_size(job, type);
    if (size.compare(0, 6, L"Custom") == 0)
        return true;
    std::vector<std::wstring> slots;
    type.get_input_slots(slots, true);
    for (int32_t i = 0; i < printer.get_slot_count() && i < static_cast<int32_t>(slots.size());
         ++i) {
        if (is_manual_slot(slots[i]) || printer.get_slot_media_type(i) != job.settings.media_type)
            continue;
        if (paper_fits(type, printer.get_slot_page_size(i), size, exact))
            return true;
    }
    return false;
}
