/*
 * Passes a plug-in's requests to the user interface, the log, the Scheduler or the printer list.
 * Null main texts become empty strings first, since building a std::wstring from null is
 * undefined, and exceptions are caught here so that none reaches the plug-in.
 */
#include "core/HvSysServices.h"

#include "core/CoreLog.h"
#include "core/DisplayMessage.h"
#include "core/PrinterListAccess.h"
#include "core/SchedulerLink.h"
#include "foundation/SchedulerMessages.h"
#include "platform/Unicode.h"

#include <string>

namespace {

std::wstring text_or_empty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

template <class NoteMessage>
void post_job_note(const wchar_t* text, int32_t job_id) {
    try {
        post_to_scheduler(new NoteMessage(text_or_empty(text), job_id, 0));
    } catch (...) {
    }
}

} // namespace

int32_t HvSysServices::DisplayMessage(const wchar_t* text, int32_t type, int32_t default_answer,
                                      const wchar_t* log_prefix, int32_t timeout_seconds) {
    try {
        return display_message(text_or_empty(text), type, default_answer, log_prefix,
                               timeout_seconds, 0, 0);
    } catch (...) {
        // A failure counts as the caller's default answer.
        return default_answer;
    }
}

void HvSysServices::LogMessage(const wchar_t* text) {
    try {
        log_error_line(text_or_empty(text));
    } catch (...) {
    }
}

bool HvSysServices::IsPrinterNameFree(const wchar_t* name) {
    bool matched = false;
    try {
        IPrinterListAccess* printers = get_printer_list_access(true);
        // Without a printer list there is nothing to clash with, so the name counts as free.
        if (printers == nullptr)
            return true;
        const std::wstring wanted = text_or_empty(name);
        PrinterNames names;
        for (int32_t id : printers->get_printer_ids()) {
            // A printer whose names cannot be read is passed over. The comparison ignores case:
            // "Proof" is taken when a printer has "PROOF".
            if (printers->get_printer_names(id, names) &&
                platform::equal_no_case(names.plugin_name, wanted)) {
                matched = true;
                break;
            }
        }
    } catch (...) {
        // The walk ends with the answer reached so far.
    }
    return !matched;
}

void HvSysServices::AddJobWarning(const wchar_t* text, int32_t job_id) {
    post_job_note<AddJobWarningMessage>(text, job_id);
}

void HvSysServices::AddJobError(const wchar_t* text, int32_t job_id) {
    post_job_note<AddJobErrorMessage>(text, job_id);
}
