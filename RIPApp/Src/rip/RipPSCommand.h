#pragma once
// The server's private commands: a missing font becomes a warning of the job
// being ripped. The processor sets the job id before each job; the id keeps
// the last job's value afterwards. Created as HvObject<RipPSCommand>.

#include "rip/StdPSCommand.h"

#include <atomic>
#include <cstdint>

class RipPSCommand : public StdPSCommand {
public:
    RipPSCommand();

    // Sends the job a warning naming the font; no substitute.
    std::string MissingFont(const std::string& font_name) override;

    void set_job_id(int32_t job_id) { job_id_.store(job_id); }
    int32_t get_job_id() const { return job_id_.load(); }

private:
    std::atomic<int32_t> job_id_{0};
};
