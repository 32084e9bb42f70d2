// The job list's file, its checkouts and check-ins, and removal.
//
// The list file is an archive: after the byte-order word a count, then per
// job in queue order its id and its stored form (settings in the local form).
#include "jobs/JobList.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/StoredListFile.h"
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobLogAccess.h"
#include "platform/Unicode.h"

#include <exception>
#include <optional>
#include <utility>

JobList::~JobList() {
    ListManager<Job>::clear();
}

void JobList::load(const std::wstring& path) {
    {
        CriticalSectionLock save_guard(save_lock_);
        path_ = path;
    }
    // Records past a damaged count are read up to the file's end; the first
    // start saves the empty queue's file.
    if (!load_stored_list(path_, [this](Archive& archive, ListReadReport& report) {
            read(archive, report, [&archive] { return !archive.at_end(); });
        }))
        save();
    try {
        std::vector<int32_t> flagged;
        {
            CriticalSectionLock guard(list_lock_);
            for (auto& [id, entry] : entries_) {
                // Only one job may hold the device-link slot, and this run has
                // none: that job waits for it again.
                if (entry.item->get_state() == job_state::computing_link)
                    entry.item->set_state(job_state::waiting_for_link);
                else if (entry.item->get_state() == job_state::error)
                    flagged.push_back(id);
            }
        }
        for (int32_t id : flagged)
            remove(checkout(id));
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    } catch (const std::exception& e) {
        log_error_line(platform::from_utf8(e.what()));
    }
}

void JobList::save() {
    (void)save_list();
}

bool JobList::save_list() {
    CriticalSectionLock save_guard(save_lock_);
    // Before the first load there is no list file to write.
    if (path_.empty())
        return false;
    return saver_.save(path_, [this](Archive& archive) { write(archive); });
}

JobCheckout JobList::add_and_checkout(std::unique_ptr<Job> job) {
    JobCheckout copy;
    {
        CriticalSectionLock save_guard(save_lock_);
        const int32_t id = job->id;
        add(id, job.release());
        CriticalSectionLock guard(list_lock_);
        Entry& entry = find_id(id);
        if (entry.checked_out == nullptr) {
            entry.checked_out = new Job(*entry.item);
            copy = hand_out(id, entry.checked_out);
        }
    }
    save();
    return copy;
}

void JobList::add_and_save(std::unique_ptr<Job> job) {
    const int32_t id = job->id;
    add(id, job.release());
    save();
}

bool JobList::add_stored(std::unique_ptr<Job> job) {
    // Nobody checks the job out before it is on disk, nor after a save that
    // failed, when it leaves the list again.
    CriticalSectionLock save_guard(save_lock_);
    const int32_t id = job->id;
    add(id, job.release());
    if (save_list())
        return true;
    ListManager<Job>::remove(id, nullptr);
    return false;
}

JobCheckout JobList::checkout(int32_t job_id) {
    CriticalSectionLock save_guard(save_lock_);
    return checkout_handle(job_id);
}

FoundJob JobList::find(int32_t job_id) {
    FoundJob found;
    found.checked_out = checkout(job_id);
    if (!found.checked_out)
        found.read_only.reset(get(job_id));
    return found;
}

void JobList::checkin(JobCheckout job) {
    if (!job)
        raise("ListManager<%s>::update - invalid udpate, item %d", 0);
    // A copy the list refuses goes back with the handle, as an undone
    // check-out.
    update(job);
    if (job->get_state() == job_state::done || job->get_state() == job_state::deleted ||
        job->remove_on_checkin) {
        remove(std::move(job));
        return;
    }
    // Published above: the check-out only ends.
    ListManager<Job>::undo_checkout(std::move(job));
    save();
}

bool JobList::remove(JobCheckout job) {
    if (!job)
        return false;
    // A job that brought no data leaves no record; one that printed always
    // does, whatever its input type made of its size.
    if (job->data_size != 0 || job->printed_count > 0) {
        try {
            log_job(*job);
        } catch (const osl_logic_error& e) {
            log_error_line(e.what());
        }
    }
    try {
        ListManager<Job>::remove(std::move(job));
    } catch (const osl_logic_error& e) {
        log_error_line(e.what());
    }
    save();
    return true;
}

int32_t JobList::largest_id() {
    CriticalSectionLock guard(list_lock_);
    return entries_.empty() ? 0 : entries_.rbegin()->first;
}

JobList* get_the_job_list() {
    return dynamic_cast<JobList*>(get_job_list());
}
