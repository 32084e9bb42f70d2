/*
 * Keeps the process's one pointer to the job log and forwards both logging calls through it; a
 * call that finds it null only leaves a system-log line.
 */
#include "jobs/JobLogAccess.h"

#include "core/CoreLog.h"

#include <atomic>

namespace {

std::atomic<IJobLogAccess*> job_log{nullptr};

IJobLogAccess* present() {
    // Loaded once, so the pointer tested is also the one returned.
    IJobLogAccess* log = job_log.load();
    if (log == nullptr)
        log_missing_list(L"Job Log");
    return log;
}

} // namespace

void set_job_log_access(IJobLogAccess* log) {
    job_log.store(log);
}
IJobLogAccess* get_job_log_access() {
    return job_log.load();
}

void log_job(const Job& job) {
    if (IJobLogAccess* log = present())
        log->add_job(job);
}

void log_unsupported_file(const std::wstring& name, const std::wstring& error_text,
                          int32_t job_id) {
    if (IJobLogAccess* log = present())
        log->add_unsupported_file(name, error_text, job_id);
}
