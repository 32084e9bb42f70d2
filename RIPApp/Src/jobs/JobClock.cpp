/*
 * Reads the time from one shared, replaceable function, or from the system while that function is
 * empty.
 */
#include "jobs/JobClock.h"

#include <ctime>

namespace {

JobClock& clock_in_use() {
    static JobClock clock;
    return clock;
}

} // namespace

int32_t job_time_now() {
    if (const JobClock& clock = clock_in_use())
        return clock();
    return static_cast<int32_t>(std::time(nullptr));
}

void set_job_clock(JobClock clock) {
    clock_in_use() = std::move(clock);
}
