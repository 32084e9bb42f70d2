// The tickle pass, as far as it is built: the answer, and on the outer
// passes the statistics file and the clean-up of old files. The walk over
// the queue that moves idle jobs on and starts their pipelines is not built
// yet; streamed jobs are taken into their spool pipelines as they come.
#include "engine/Scheduler.h"

#include "core/CoreLog.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/PurgeWorkingFiles.h"
#include "jobs/JobList.h"

#include <exception>
#include <memory>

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

} // namespace

void Scheduler::handle_tickle_message(TickleMessage& tickle, int32_t, bool inner) {
    if (stopping_) {
        tickle.reply();
        return;
    }
    if (get_the_job_list() == nullptr)
        log_missing_list(L"Job List");
    else if (!inner) {
        ++tickle_count_;
        if (tickle_count_ >= purge_every) {
            tickle_count_ = 0;
            logged(L"Unhandled exception when purging cached files", [] { purge_working_files(); });
        }
        if (tickle_count_ % stats_every == 0)
            write_stats_file();
    }
    tickle.reply();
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
