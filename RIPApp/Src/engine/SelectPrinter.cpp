// Choosing a printer for a job: the check-out of each candidate in list
// order, the calibration and page-order checks, and the search for a tray
// that holds the job's paper.
#include "engine/SelectPrinter.h"

#include "core/CoreLog.h"
#include "core/PPDOptionCode.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/HvJobInfo.h"
#include "jobs/Job.h"
#include "jobs/PPDNames.h"
#include "jobs/PageSizeAlternatives.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"
#include "printers/StdPageOrder.h"

#include <exception>
#include <vector>

namespace {

// The printer's calibration for the job's media is out of date.
constexpr uint32_t calibration_out_of_date_text = 881;
// No free printer of the type holds the job's paper (media, page size), and
// the same for the input slot the job names (media, page size, slot).
constexpr uint32_t paper_not_loaded_text = 883;
constexpr uint32_t paper_not_in_slot_text = 884;

// Printer type features the print side asks.
constexpr int32_t has_calibration_feature = 10;

PrinterType* printer_type_of(const Job& job) {
    return dynamic_cast<PrinterType*>(job.settings.get_printer_type());
}

// The page size as the type's PPD names it, without a transverse suffix, so
// that a tray matches as the printer check before the RIP matched it.
std::wstring base_page_size(const std::wstring& size, PrinterType& type) {
    InterfacePtr<IHvPPDInfo> ppd = type.get_ppd_info();
    return page_size_base_name(ppd ? substitute_page_size_w(size, *ppd.get()) : size);
}

// Checks the printer out for the job: the list's own check-out, else, for an
// alignment job on its assigned printer, the copy the printer's settings
// dialog holds (the alignment is printed from there).
Printer* check_out(PrinterList& list, int32_t id, const Job& job, bool assigned) {
    Printer* candidate = nullptr;
    try {
        candidate = list.checkout(id);
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
    if (candidate == nullptr && assigned && job.alignment_set)
        candidate = list.share_checkout(id);
    return candidate;
}

void give_back(PrinterList& list, int32_t id, Printer*& candidate) {
    try {
        list.undo_checkout(id, candidate);
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    }
}

bool is_usable(Printer& printer, PrinterType& type) {
    std::wstring status;
    return printer.get_type_name() == type.get_device_name() && printer.is_active() &&
           printer.is_ready() && printer.get_status(status);
}

// False, with text 881 as the job's message, when the job asks for
// calibrated output and the printer's calibration for its media is out of
// date.
bool calibration_current(Job& job, Printer& printer, PrinterType& type, bool* message_changed) {
    if (!job.settings.require_calibration || type.get_feature(has_calibration_feature) == 0 ||
        printer.is_calibration_current(job.settings.media_type))
        return true;
    job.message = get_text(calibration_out_of_date_text);
    *message_changed = true;
    return false;
}

// True when the job's pages must be ordered (reverse order, collated copies),
// which needs all of them RIP'ed first.
bool needs_page_order(Job& job, Printer& printer) {
    InterfacePtr<IHvPageOrder> order = printer.get_page_order();
    if (!order)
        order = InterfacePtr<IHvPageOrder>(new HvObject<StdPageOrder>(), false);
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    return order->NeedsPageCount(info.get());
}

// The first tray, manual feeds aside, loaded with the job's media and page
// size; -1 when none is.
int32_t find_tray(const Job& job, Printer& printer, PrinterType& type) {
    const std::wstring size = base_page_size(job.settings.page_size, type);
    for (int32_t i = 0; i < printer.get_slot_count(); ++i) {
        if (is_manual_slot(type.get_input_slot_name(i)))
            continue;
        if (printer.get_slot_media_type(i) == job.settings.media_type &&
            base_page_size(printer.get_slot_page_size(i), type) == size)
            return i;
    }
    return -1;
}

// No printer: say why when a printer of the type lacked the paper, once for
// a job that waits to print; clear what was said once the reason is gone.
void explain_no_printer(Job& job, PrinterType* type, bool type_matched, bool* message_changed) {
    const bool already_said = job.get_state() == job_state::waiting_to_print && job.message_flag;
    if (type_matched && type != nullptr) {
        if (already_said)
            return;
        const JobSettings& settings = job.settings;
        const std::wstring media = type->get_media_type_text(settings.media_type);
        const std::wstring size =
            type->get_page_size_text(base_page_size(settings.page_size, *type));
        job.message = settings.input_slot.empty()
                          ? format_text2(paper_not_loaded_text, media, size)
                          : format_text3(paper_not_in_slot_text, media, size,
                                         type->get_input_slot_text(settings.input_slot));
        job.message_flag = true;
        *message_changed = true;
    } else if (!type_matched && already_said) {
        job.message_flag = false;
        job.message.clear();
        *message_changed = true;
    }
}

} // namespace

int32_t no_tray_position(const Job& job) {
    IPrinterTypeAccess* type = job.settings.get_printer_type();
    InterfacePtr<IHvPPDInfo> ppd =
        type != nullptr ? type->get_ppd_info() : InterfacePtr<IHvPPDInfo>();
    return ppd ? ppd->GetInputSlotCount() : -2;
}

int32_t media_position_while_ripped(const Job& job) {
    // -1 is also the value of a job no pipeline has set yet.
    if (job.output_index != -1)
        return job.output_index;
    const std::wstring& slot = job.settings.input_slot;
    if (is_manual_slot(slot))
        return -1;
    const int32_t no_tray = no_tray_position(job);
    PrinterType* type = printer_type_of(job);
    InterfacePtr<IHvPPDInfo> ppd =
        type != nullptr ? type->get_ppd_info() : InterfacePtr<IHvPPDInfo>();
    if (!ppd)
        return no_tray;
    if (!slot.empty()) {
        const int32_t index = type->find_input_slot(slot);
        return index >= 0 ? index : no_tray;
    }
    const int32_t tray = ppd->GetDefaultInputSlot();
    if (tray < 0 || tray >= no_tray || is_manual_slot(type->get_input_slot_name(tray)))
        return no_tray;
    return tray;
}

int32_t settings_media_position(const Job& job) {
    const std::wstring& slot = job.settings.input_slot;
    if (is_manual_slot(slot))
        return -1;
    const int32_t no_tray = no_tray_position(job);
    if (slot.empty())
        return no_tray;
    // The print stage names the slot by its PPD index.
    IPrinterTypeAccess* type = job.settings.get_printer_type();
    const int32_t index = type != nullptr ? type->find_input_slot(slot) : -1;
    return index >= 0 ? index : no_tray;
}

void take_page_device_tray(Job& job, int32_t device_media_position) {
    IPrinterTypeAccess* type = job.settings.get_printer_type();
    InterfacePtr<IHvPPDInfo> ppd =
        type != nullptr ? type->get_ppd_info() : InterfacePtr<IHvPPDInfo>();
    if (device_media_position >= 0 && ppd) {
        for (int32_t slot = 0; slot < ppd->GetInputSlotCount(); ++slot) {
            const char* name = ppd->GetInputSlotName(slot);
            if (name != nullptr && get_media_position(*ppd.get(), slot) == device_media_position) {
                job.settings.set_input_slot(widen(name));
                break;
            }
        }
    }
    job.output_index = settings_media_position(job);
}

std::wstring print_output_name(const Job& job, int32_t media_position) {
    if (media_position == -1)
        return L"Manual";
    PrinterType* type = printer_type_of(job);
    return type != nullptr ? type->get_input_slot_name(media_position) : std::wstring();
}

Printer* select_printer(Job& job, int32_t* media_position, bool* message_changed) {
    PrinterList* list = get_the_printer_list();
    if (list == nullptr) {
        log_missing_list(L"Printer List");
        return nullptr;
    }
    if (!list->get_printing_enabled())
        return nullptr;
    const std::vector<int32_t> order = list->get_order();
    PrinterType* type = printer_type_of(job);
    const int32_t assigned = job.printer_id;
    const int32_t no_tray = no_tray_position(job);
    bool type_matched = false;

    for (const int32_t id : order) {
        if (assigned != 0 && id != assigned)
            continue;
        Printer* candidate = check_out(*list, id, job, assigned != 0);
        if (candidate == nullptr)
            continue;
        if (type != nullptr && is_usable(*candidate, *type)) {
            // A stale calibration stops the search: the job must not print
            // uncalibrated on whichever printer comes next.
            if (!calibration_current(job, *candidate, *type, message_changed)) {
                give_back(*list, id, candidate);
                return nullptr;
            }
            const bool waits_for_pages =
                job.get_state() != job_state::waiting_to_print && needs_page_order(job, *candidate);
            if (!waits_for_pages) {
                if (*media_position != no_tray)
                    return candidate;
                type_matched = true;
                if (const int32_t tray = find_tray(job, *candidate, *type); tray >= 0) {
                    *media_position = tray;
                    return candidate;
                }
            }
        }
        give_back(*list, id, candidate);
    }
    explain_no_printer(job, type, type_matched, message_changed);
    return nullptr;
}
