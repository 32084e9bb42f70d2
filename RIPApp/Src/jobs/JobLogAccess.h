#pragma once
// What the job record and the job list hand to the job log: jobs that leave
// the queue and files that could not be made into jobs. The job log makes
// itself known here when it exists; until then, and after shut-down, there is
// none, and each of these writes the missing-object line for "Job Log" to the
// system log instead. The job log takes its own lock: any thread may call.

#include <cstdint>
#include <string>

class Job;

class IJobLogAccess {
public:
    virtual void add_job(const Job& job) = 0;
    virtual void add_unsupported_file(const std::wstring& name, const std::wstring& error_text,
                                      int32_t job_id) = 0;

protected:
    ~IJobLogAccess() = default;
};

// Null clears it. Set and cleared on the user-interface thread while no other
// thread logs jobs.
void set_job_log_access(IJobLogAccess* job_log);
IJobLogAccess* get_job_log_access();

// Each an osl_ exception of the job log passes to the caller.
void log_job(const Job& job);
void log_unsupported_file(const std::wstring& name, const std::wstring& error_text, int32_t job_id);
