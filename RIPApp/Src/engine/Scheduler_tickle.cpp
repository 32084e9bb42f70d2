// What the Scheduler does on the user interface's engine timer.
#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/PurgeWorkingFiles.h"
#include "jobs/JobList.h"

#include <exception>
#include <memory>

namespace {

constexpr int32_t snapshot_every = 5;
constexpr int32_t clean_up_every = 60;

} // namespace

void Scheduler::handle_tickle_message() {
    ++tickles_;
    if (tickles_ % snapshot_every == 0)
        write_web_snapshot();
    if (tickles_ >= clean_up_every) {
        tickles_ = 0;
        purge_working_files();
    }
}

void Scheduler::write_web_snapshot() {
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    // Spool pipelines report no progress of their own yet: each job being
    // worked on has its entry with nothing filled in.
    auto stats = std::make_unique<SchedulerJobStatsMessage>();
    for (const JobSlot& slot : slots_)
        if (slot.pipeline)
            stats->entries().push_back({slot.job_id, 0, 0, 0, 0, 0});
    try {
        list->write_stats_text(stats.release());
    } catch (const osl_exception&) {
        log_error_line(L"Unhandled exception when writing web interface data to disk");
    } catch (const std::exception&) {
        log_error_line(L"Unhandled exception when writing web interface data to disk");
    }
}
