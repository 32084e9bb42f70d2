// The tickle pass: on the outer passes the statistics file and the clean-up
// of old files; on every pass the walk over the queue, which moves new jobs
// on, polls the printers of the jobs they were handed, checks that a printer
// can take the paper of jobs ready for RIP, and starts device-link, RIP and
// print pipelines within the pass's limits; then the answer.
#include "engine/Scheduler.h"

#include "colour/DeviceLinkSlot.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/PrinterListAccess.h"
#include "core/RIPType.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/PurgeWorkingFiles.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "platform/Unicode.h"
#include "rip/PSEnvironment.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace {

constexpr int32_t stats_every = 5;
constexpr int32_t purge_every = 60;

// Runs work; any failure becomes the error line.
template <class Work>
void logged(const wchar_t* line, Work work) {
    try {
        work();
    } catch (const osl_exception&) {
        log_error_line(line);
    } catch (const std::exception&) {
        log_error_line(line);
    }
}

// The interpreter's one frame area is lent to a RIP pipeline: no other may
// start until it is given back.
bool frame_area_busy() {
    return g_ps_environment != nullptr && g_ps_environment->memory().is_frame_area_busy();
}

bool rips_after_spool(Job& job) {
    RIPType* type = job.get_rip_type();
    return type != nullptr && type->can_rip_now();
}

bool printing_enabled() {
    IPrinterListAccess* printers = get_printer_list_access(true);
    return printers != nullptr && printers->get_printing_enabled();
}

} // namespace

void Scheduler::handle_tickle_message(TickleMessage& tickle, int32_t stop_at, bool inner) {
    if (stopping_) {
        tickle.reply();
        return;
    }
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        tickle.reply();
        return;
    }
    if (!inner) {
        ++tickle_count_;
        if (tickle_count_ >= purge_every) {
            tickle_count_ = 0;
            logged(L"Unhandled exception when purging cached files", [] { purge_working_files(); });
        }
        if (tickle_count_ % stats_every == 0)
            write_stats_file();
    }
    walk_queue(*list, stop_at);
    tickle.reply();
}

void Scheduler::walk_queue(JobList& list, int32_t stop_at) {
    PassLimits limits;
    limits.starts_left =
        max_processing_pipelines - static_cast<int32_t>(processing_pipelines_.size());
    for (const int32_t id : list.get_order()) {
        // An inner pass looks only at the jobs queued ahead of the one asking.
        if (id == stop_at)
            break;
        JobCheckout job;
        try {
            job = list.checkout(id);
        } catch (const osl_exception&) {
            wchar_t line[512];
            std::swprintf(
                line, 512,
                L"exception caught when trying to check out job %d in handle_tickle_message", id);
            log_error_line(line);
            continue;
        }
        // Somebody else has it: not this pass's business.
        if (job)
            visit_job(list, std::move(job), limits);
    }
}

void Scheduler::choose_next_state(JobList& list, JobCheckout& job) {
    if (job->get_rip_type() != nullptr && job->get_rip_type() == get_hvf_type()) {
        job->set_state(job_state::waiting_to_print);
    } else if (job->needs_device_link()) {
        if (take_device_link_slot(job->id)) {
            job->set_state(job_state::computing_link);
            // Written back at once, so the slot's holder is on the list.
            list.update(job);
        } else {
            job->set_state(job_state::waiting_for_link);
        }
    } else {
        // A job held for preview is RIP'ed first: it waits with its pages.
        job->set_state(job_state::waiting_to_rip);
    }
}

void Scheduler::visit_job(JobList& list, JobCheckout job, PassLimits& limits) {
    bool changed = false;
    bool started = false;
    try {
        const JobState state = job->get_state();
        if (state == job_state::new_job || state == job_state::waiting_for_link) {
            choose_next_state(list, job);
            changed = true;
        } else if (state == job_state::sent_to_printer || state == job_state::printer_printing) {
            if (poll_printer(list, job))
                return;
            changed = true;
        }
        const JobState now = job->get_state();
        if (now == job_state::waiting_to_rip || now == job_state::waiting_for_paper)
            check_printers_for_job(*job, changed);
        start_within_limits(job, limits, changed, started);
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    } catch (const std::exception& e) {
        log_error_line(platform::from_utf8(e.what()));
    }
    if (started) {
        // The copy is the pipeline's now; it checks the job in when it ends.
        --limits.starts_left;
        return;
    }
    // A job that left with a pipeline all the same (it started, but its
    // registration failed) is that pipeline's to check in.
    if (!job)
        return;
    if (changed)
        list.checkin(std::move(job));
    else
        list.undo_checkout(std::move(job));
}

void Scheduler::start_within_limits(JobCheckout& job, PassLimits& limits, bool& changed,
                                    bool& started) {
    if (limits.starts_left <= 0)
        return;
    const JobState state = job->get_state();
    if (state == job_state::computing_link && limits.device_link_allowed) {
        started = start_device_link_pipeline(job);
        limits.device_link_allowed = started;
        changed = true;
    } else if (state == job_state::waiting_to_rip && limits.rip_allowed && !frame_area_busy() &&
               get_ripping_switch() && rips_after_spool(*job)) {
        started = start_rip_pipeline(job);
        limits.rip_allowed = started;
        changed = true;
    } else if (state == job_state::waiting_to_print && limits.print_allowed && printing_enabled()) {
        started = start_print_pipeline(job, changed);
        limits.print_allowed = started;
    }
}

void Scheduler::run_inner_tickle(int32_t stop_at) {
    TickleMessage tickle;
    handle_tickle_message(tickle, stop_at, true);
}

void Scheduler::write_stats_file() {
    logged(L"Unhandled exception when writing web interface data to disk", [this] {
        auto stats = std::make_unique<SchedulerJobStatsMessage>();
        collect_job_stats(*stats);
        if (JobList* list = get_the_job_list())
            list->write_stats_text(stats.release());
    });
}
