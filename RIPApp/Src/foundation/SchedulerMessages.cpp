/*
 * Looks up a job's statistics entry and answers the two messages that carry a reply destination.
 */
#include "SchedulerMessages.h"

#include <memory>

const SchedulerJobStatsEntry* SchedulerJobStatsMessage::find_entry(int32_t job_id) const {
    for (const SchedulerJobStatsEntry& entry : entries_)
        if (entry.job_id == job_id)
            return &entry;
    return nullptr;
}

void TickleMessage::reply() {
    if (reply_to_)
        reply_to_->put(new TickleMessage());
}

void GetSchedulerJobStatsMessage::reply(SchedulerJobStatsMessage* answer) {
    // Held here first, so that an answer with nowhere to go is destroyed.
    std::unique_ptr<SchedulerJobStatsMessage> owned(answer);
    if (reply_to_ && owned)
        reply_to_->put(owned.release());
}
