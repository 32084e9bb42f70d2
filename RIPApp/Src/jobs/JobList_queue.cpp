// The queue commands: delete, move to the head, and the walks that ask what
// the queue holds.
#include "jobs/JobList.h"

#include "core/CoreLog.h"
#include "core/SchedulerLink.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The states in which the printer has the job: it can only be cancelled.
bool printer_has(const Job& job) {
    return job.get_state() == job_state::sent_to_printer ||
           job.get_state() == job_state::printer_printing;
}

void cancel_through_scheduler(int32_t job_id) {
    if (!post_to_scheduler(new CancelJobMessage(job_id)))
        log_missing_list(L"Scheduler");
}

} // namespace

template <class Visit>
bool JobList::any_job(Visit visit) {
    for (int32_t id : get_order()) {
        const std::unique_ptr<Job> job(get(id));
        if (job && visit(*job))
            return true;
    }
    return false;
}

void JobList::delete_job(int32_t job_id) {
    // A check-out that a failure interrupts goes back with its handle: the job
    // is not locked for good.
    try {
        JobCheckout copy = checkout(job_id);
        if (copy && !printer_has(*copy)) {
            copy->set_state(job_state::deleted);
            update(copy);
            remove(std::move(copy));
        } else {
            copy.reset();
            cancel_through_scheduler(job_id);
        }
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
}

bool JobList::hold_or_release(int32_t job_id) {
    FoundJob found = find(job_id);
    Job* job = found.get();
    if (job == nullptr)
        return false;
    const JobState before = job->get_state();
    if (is_active_state(before) && found.checked_out) {
        // The Scheduler holds a job being processed and checks it out to do
        // so: the list has it back before it is asked.
        Job asking(*job);
        found.checked_out.reset();
        asking.hold();
        return false;
    }
    const JobState after = is_finished_state(before) ? job->release() : job->hold();
    if (!found.checked_out || after == before)
        return false;
    job->message.clear();
    job->message_flag = false;
    checkin(std::move(found.checked_out));
    return true;
}

void JobList::move_to_head(int32_t job_id) {
    int32_t anchor = 0;
    for (int32_t id : get_order()) {
        const std::unique_ptr<Job> job(get(id));
        if (job && (is_active_state(job->get_state()) || (job->alignment_set && id != job_id)))
            anchor = id;
    }
    if (anchor == 0) {
        move_to_front(job_id);
    } else if (anchor != job_id) {
        CriticalSectionLock guard(list_lock_);
        const auto at = std::find(order_.begin(), order_.end(), job_id);
        if (at != order_.end()) {
            const auto place = at - order_.begin();
            order_.erase(at);
            const auto behind = std::find(order_.begin(), order_.end(), anchor);
            if (behind != order_.end()) {
                order_.insert(behind + 1, job_id);
                announce<ReorderListMessage>();
            } else {
                order_.insert(order_.begin() + place, job_id);
            }
        }
    }
    save();
}

bool JobList::any_active() {
    return any_job([](const Job& job) { return is_active_state(job.get_state()) != 0; });
}

int32_t JobList::find_source(const HvFileIdentity& source) {
    int32_t found = 0;
    any_job([&](const Job& job) {
        if (job.source_identity != source)
            return false;
        found = job.id;
        return true;
    });
    return found;
}

bool JobList::has_aligned_jobs_for_printer(int32_t printer_id) {
    return any_job(
        [printer_id](const Job& job) { return job.alignment_set && job.printer_id == printer_id; });
}
