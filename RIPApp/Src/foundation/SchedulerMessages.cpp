#include "SchedulerMessages.h"

const SchedulerJobStatsEntry* SchedulerJobStatsMessage::find_entry(int32_t job_id) const {
    for (const SchedulerJobStatsEntry& entry : entries_)
        if (entry.job_id == job_id)
            return &entry;
    return nullptr;
}
