// The printer plug-in's side of a job that its print pipeline has handed over
// whole (states 20 and 21): the tickle pass polls the printer until the job
// is printed or fails there, and a cancel or hold without a pipeline asks the
// printer to stop it.
#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "core/PrinterListAccess.h"
#include "core/contract/IHvPrinter.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"

#include <exception>
#include <utility>

namespace {

// What the printer answers of a job.
constexpr int32_t status_failed = 1;
constexpr int32_t status_finished = 2;
constexpr int32_t status_printed = 3;
constexpr int32_t status_printing = 5;

bool is_with_printer(JobState state) {
    return state == job_state::sent_to_printer || state == job_state::printer_printing;
}

// The job's printer's plug-in instance; empty, and the job in error with the
// text that names the printer it was given to, when that printer is no longer
// on the list.
InterfacePtr<IHvPrinter> printer_of(Job& job, IPrinterListAccess* printers) {
    InterfacePtr<IHvPrinter> printer;
    if (printers != nullptr && job.printer_id != 0)
        printer = printers->get_printer_instance(job.printer_id);
    if (!printer) {
        job.set_state(job_state::error);
        job.message = format_text1(895, job.printer_name);
    }
    return printer;
}

} // namespace

bool Scheduler::poll_printer(JobList& list, JobCheckout& job) {
    IPrinterListAccess* printers = get_printer_list_access(true);
    InterfacePtr<IHvPrinter> printer = printer_of(*job, printers);
    if (!printer) {
        list.checkin(std::move(job));
        return true;
    }
    int32_t pages = 0;
    switch (printer->GetJobStatus(job->id, &pages)) {
    case status_printed: {
        const int32_t printer_id = job->printer_id;
        job->printed_count = pages;
        job->set_state(job_state::done);
        list.checkin(std::move(job));
        printers->add_printed_pages(printer_id, pages);
        return true;
    }
    case status_printing:
        job->set_state(job_state::printer_printing);
        break;
    case status_finished:
        job->set_state(job->done_state());
        break;
    case status_failed:
        job->set_state(job->done_state() == job_state::held ? job_state::failed
                                                            : job_state::failed_printable_again);
        break;
    default:
        break;
    }
    return false;
}

void Scheduler::stop_printing_job(int32_t job_id, bool hold) {
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    IPrinterListAccess* printers = get_printer_list_access(true);
    JobCheckout job;
    try {
        job = list->checkout(job_id);
    } catch (const osl_exception&) {
        return;
    }
    if (!job)
        return;
    if (!is_with_printer(job->get_state())) {
        list->undo_checkout(std::move(job));
        return;
    }
    bool state_changed = false;
    try {
        if (InterfacePtr<IHvPrinter> printer = printer_of(*job, printers)) {
            int32_t pages = 0;
            const int32_t result = printer->StopJob(job_id, &pages);
            if (pages != job->printed_count)
                job->printed_count = pages;
            job->set_state(result == status_printed ? job_state::done
                           : hold                   ? job->done_state()
                                                    : job_state::deleted);
            printers->add_printed_pages(job->printer_id, pages);
        }
        state_changed = true;
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    } catch (const std::exception&) {
        log_error_line(L"Unhandled exception when stopping a printing job");
    }
    if (state_changed)
        list->checkin(std::move(job));
    else
        list->undo_checkout(std::move(job));
}
