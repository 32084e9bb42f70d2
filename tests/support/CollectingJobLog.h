/*
 * Installs itself as the job log access for as long as it lives and keeps, under one mutex, the
 * ids from both kinds of report in the order they arrive.
 */
#pragma once
#include "jobs/Job.h"
#include "jobs/JobLogAccess.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The job log jobs leaving the queue go to: the ids it was given.
class CollectingJobLog : public IJobLogAccess {
public:
    CollectingJobLog() { set_job_log_access(this); }
    // Clears the access whoever set it last, so two of these must not overlap.
    ~CollectingJobLog() { set_job_log_access(nullptr); }
    void add_job(const Job& job) override {
        std::lock_guard lock(mutex_);
        ids_.push_back(job.get_id());
    }
    void add_unsupported_file(const std::wstring&, const std::wstring&, int32_t job_id) override {
        std::lock_guard lock(mutex_);
        ids_.push_back(job_id);
    }
    std::vector<int32_t> ids() const {
        std::lock_guard lock(mutex_);
        return ids_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int32_t> ids_;
};
