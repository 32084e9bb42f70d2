#pragma once
// The time the job record stamps and measures with: 32-bit seconds since
// 1970. The system's clock unless a test puts a fixed one in place. The clock
// is set before other threads use jobs and only read afterwards.

#include <cstdint>
#include <functional>

using JobClock = std::function<int32_t()>;

int32_t job_time_now();

// An empty clock puts the system's back.
void set_job_clock(JobClock clock);
