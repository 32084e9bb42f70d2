// Starting a job's pipeline and registering it: the spool, device-link and
// RIP pipelines; the print start comes with its pipeline.
#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "core/RIPType.h"
#include "engine/DeviceLinkPipeLine.h"
#include "engine/PSPipeLine.h"
#include "engine/PrintPipeLine.h"
#include "engine/SelectPrinter.h"
#include "engine/SpoolPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"

#include <exception>
#include <utility>

namespace {

// The text a failed start reports for the exception being handled.
std::wstring current_failure_text() {
    try {
        throw;
    } catch (const osl_exception& e) {
        return e.what();
    } catch (const std::exception& e) {
        return widen(e.what());
    } catch (...) {
        return L"unhandled exception";
    }
}

} // namespace

void Scheduler::format_job_error(int32_t job_id, JobCheckout& job, const std::wstring& prefix,
                                 const std::wstring& text, JobState state) {
    log_error_line(prefix + std::to_wstring(job_id) + L" : " + text);
    if (!job)
        return;
    job->message = text;
    job->set_state(state);
}

bool Scheduler::start_spool_pipeline(JobCheckout job, InterfacePtr<IPoG> source) {
    const int32_t job_id = job->id;
    const uint32_t id = static_cast<uint32_t>(job_id) + pipeline_id_offset;
    std::wstring failure;
    try {
        InterfacePtr<HvObject<SpoolPipeLine>> pipeline(new HvObject<SpoolPipeLine>(), false);
        pipeline->set_id(id);
        // On false the pipeline has checked the job back in.
        if (!pipeline->build_spool_chain(std::move(job), own_queue(), std::move(source)))
            return false;
        spool_pipelines_.emplace(id,
                                 InterfacePtr<IPipeLine>(static_cast<IPipeLine*>(pipeline.get())));
        return true;
    } catch (...) {
        failure = current_failure_text();
    }
    // Handed over, the job is the pipeline's to check in.
    if (!job)
        return false;
    format_job_error(job_id, job, L"Error starting spooler processing : job ", failure,
                     job_state::error);
    if (JobList* list = get_the_job_list())
        list->checkin(std::move(job));
    return false;
}

bool Scheduler::start_device_link_pipeline(JobCheckout& job) {
    const int32_t job_id = job->id;
    const uint32_t id = static_cast<uint32_t>(job_id) + pipeline_id_offset;
    std::wstring failure;
    try {
        InterfacePtr<HvObject<DeviceLinkPipeLine>> pipeline(new HvObject<DeviceLinkPipeLine>(),
                                                            false);
        pipeline->set_id(id);
        // On false the pipeline has given the job back, its error state set.
        if (!pipeline->start(job, own_queue()))
            return false;
        processing_pipelines_.emplace(
            id, InterfacePtr<IPipeLine>(static_cast<IPipeLine*>(pipeline.get())));
        return true;
    } catch (...) {
        failure = current_failure_text();
    }
    // The device-link pipeline's own error state holds over the start table's.
    format_job_error(job_id, job, L"Error starting device link calculation : job ", failure,
                     job_state::failed);
    return false;
}

bool Scheduler::uses_ps_pipeline(const Job& job) {
    RIPType* type = job.get_rip_type();
    return type != nullptr && type->uses_ps_pipeline();
}

bool Scheduler::start_rip_pipeline(JobCheckout& job) {
    const int32_t job_id = job->id;
    const uint32_t id = static_cast<uint32_t>(job_id) + pipeline_id_offset;
    std::wstring failure;
    try {
        StdRIPPipeLine* made = uses_ps_pipeline(*job)
                                   ? static_cast<StdRIPPipeLine*>(new HvObject<PSPipeLine>())
                                   : new HvObject<StdRIPPipeLine>();
        InterfacePtr<StdRIPPipeLine> pipeline(made, false);
        pipeline->set_id(id);
        // On false the pipeline has given the job back, its error state set.
        if (!pipeline->start_rip(job, own_queue()))
            return false;
        processing_pipelines_.emplace(
            id, InterfacePtr<IPipeLine>(static_cast<IPipeLine*>(pipeline.get())));
        return true;
    } catch (...) {
        failure = current_failure_text();
    }
    format_job_error(job_id, job, L"Error starting RIP processing : job ", failure,
                     job_state::failed);
    return false;
}

bool Scheduler::start_print_pipeline(JobCheckout& job, bool& changed) {
    int32_t media_position = settings_media_position(*job);
    Printer* printer = select_printer(*job, &media_position, &changed);
    if (printer == nullptr)
        return false;
    job->output_index = media_position;
    const int32_t job_id = job->id;
    const int32_t printer_id = printer->get_id();
    const uint32_t id = static_cast<uint32_t>(job_id) + pipeline_id_offset;
    bool started = false;
    try {
        InterfacePtr<HvObject<PrintPipeLine>> pipeline(new HvObject<PrintPipeLine>(), false);
        pipeline->set_id(id);
        // On false the pipeline holds neither the job nor the printer.
        started = pipeline->start_print_processing(job, printer, media_position, own_queue());
        if (started)
            processing_pipelines_.emplace(
                id, InterfacePtr<IPipeLine>(static_cast<IPipeLine*>(pipeline.get())));
    } catch (...) {
        // Once started, the pipeline holds the job and the printer whatever
        // its registration does.
        if (!started)
            format_job_error(job_id, job, L"Error starting print processing : job ",
                             current_failure_text(), job_state::failed_printable_again);
    }
    if (started)
        return true;
    // The error state and message the failed start left go back with the job.
    changed = true;
    if (PrinterList* printers = get_the_printer_list()) {
        try {
            printers->undo_checkout(printer_id, printer);
        } catch (const osl_exception& e) {
            log_error_line(e.what());
        }
    } else {
        log_missing_list(L"Printer List");
    }
    return false;
}
