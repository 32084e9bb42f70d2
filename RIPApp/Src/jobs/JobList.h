#pragma once
// JobList: the server's one print queue, a ListManager<Job> of every job the
// server knows and has not yet dropped, in queue order, with its list file
// "jlist.dat". Start-up makes it through the core's parts (JobInputParts.h
// in jobinput), loads it and hands it to the core; shut-down saves and frees
// it.
//
// Nobody edits a queued job in place: a holder checks out a private copy,
// changes it without a lock and checks it back in (or undoes the checkout).
// The copy is held as a JobCheckout, the list's handle: whoever holds the
// handle holds the job, checkin and remove take it, and a handle dropped on
// any path gives the copy back, so a job can neither stay locked nor be freed
// twice.
// Every change of the queue's content or order is saved to the list file at
// once, before the operation returns; only ListManager<Job>::add and
// ListManager<Job>::move_to_front leave saving to their callers.
//
// Locks: the save lock serialises saving with the operations that hand out
// copies, so a checkout waits for a save in progress; it is always taken
// before the list lock, never while holding it. The list lock (ListManager's)
// guards the order, the entries and the listeners. Walks over the queue work
// on a copy of the order and fetch each job on its own; a job removed in
// between is passed over.
//
// Threads: the user-interface thread, the Scheduler's, the pipelines' (check
// in) and the input-method plug-ins' (add and save).

#include "core/CoreParts.h"
#include "core/StoredListFile.h"
#include "foundation/CriticalSection.h"
#include "foundation/ListManager.h"
#include "foundation/SchedulerMessages.h"
#include "jobs/Job.h"

#include <cstdint>
#include <memory>
#include <string>

// A job checked out of the job list (foundation/ListCheckout.h).
using JobCheckout = ListCheckout<Job>;

// What JobList::find gives: the job checked out when nobody else holds it,
// else a plain copy that is only looked at; neither once the job has gone.
struct FoundJob {
    JobCheckout checked_out;
    std::unique_ptr<Job> read_only;

    Job* get() const { return checked_out ? checked_out.get() : read_only.get(); }
};

class JobList : public ListManager<Job>, public ICoreList {
public:
    JobList() = default;
    // Destroys what is left in the list.
    ~JobList() override;

    // Sets the path and reads the list file; a job left computing its device
    // link waits for it again, one in error is removed (and logged). Any
    // failure ends the load with an error line in the system log and keeps
    // what was read; a file that held more than was read is kept beside it
    // (core/StoredListFile.h).
    void load(const std::wstring& path) override;
    // Writes the whole queue to the list file through its ".tmp" file. A
    // failed save leaves the previous file, and the queue goes on in memory;
    // the first failure after a save that worked writes a system-log error
    // line, so that a full disk is seen.
    void save() override;

    // Adds the job (the list adopts it) at the tail and saves; the answer is
    // its check-out, empty when somebody checked it out in between. A
    // duplicate id destroys the job and raises the add error.
    JobCheckout add_and_checkout(std::unique_ptr<Job> job);
    // ListManager<Job>::add under the job's id, then save.
    void add_and_save(std::unique_ptr<Job> job);
    // The same for a job whose source goes once it is queued (a hot folder's
    // file): true when the job is on disk. When the save fails the job leaves
    // the list again (it is destroyed; the listeners see it come and go), so
    // that the source is kept, and the answer is false.
    bool add_stored(std::unique_ptr<Job> job);
    // The id of the first job that records source as the file it was made
    // from, or 0.
    int32_t find_source(const HvFileIdentity& source);
    // The job's check-out, empty when the job is checked out already. An id
    // that is not in the list raises the find_id error.
    JobCheckout checkout(int32_t job_id);
    // The check-out when there is one to take, else a plain copy; neither
    // when the job has gone.
    FoundJob find(int32_t job_id);
    // Publishes the checked-out copy and ends the check-out, or removes the
    // job when it is done or deleted or marked for removal. An empty handle,
    // or one the list refuses, raises the update error; the copy goes back
    // either way.
    void checkin(JobCheckout job);
    // Removes the job job holds checked out, logs it when it holds data, and
    // saves. False for an empty handle. Misuse is written to the system log,
    // not raised.
    bool remove(JobCheckout job);
    // The queue's Delete: a waiting job is deleted at once; one the printer
    // has, or one somebody else holds, is cancelled through the Scheduler.
    // Raises nothing.
    void delete_job(int32_t job_id);
    // The queue's Hold: a finished job is released, any other held; a job
    // whose state does not change, or that somebody else holds, stays as it
    // is. A job being processed goes back to the list before the Scheduler
    // is asked to hold it. True when the state changed here.
    bool hold_or_release(int32_t job_id);
    // Moves the job behind the last job being worked on or carrying
    // alignment values, or to the front when there is none; then saves.
    void move_to_head(int32_t job_id);
    // Whether a queued job is in an active state.
    bool any_active();
    // Whether a queued job carries alignment values and went to that printer.
    bool has_aligned_jobs_for_printer(int32_t printer_id);

    // The queue snapshot "jlist.txt" beside the list file, for a web
    // interface (JobList_stats.cpp): one line of 47 tab-separated fields per
    // job in queue order, UTF-16LE without a byte-order mark, each line ended
    // by CR LF. Takes stats (may be null) over and deletes it. The file is
    // replaced whole through its ".tmp" file; one that cannot be saved is
    // left without a report (the next snapshot comes five tickles later).
    void write_stats_text(SchedulerJobStatsMessage* stats);
    // The same with or without the add-on proofing option's value.
    void write_stats_text(SchedulerJobStatsMessage* stats, bool with_proofing);
    // The state's class for the web interface: 1 to print, 2 working, 3
    // held or finished, 4 flagged, 0 any other.
    static int32_t state_group(JobState state);
    // The state's text, or the progress of the pipeline working on the job.
    static std::wstring state_progress_text(const Job& job, const SchedulerJobStatsEntry* entry);

    // What start-up and shut-down ask of every list.
    void add_listener(IMessageDest* destination) override {
        ListManager<Job>::add_listener(destination);
    }
    void remove_listeners() override { ListManager<Job>::remove_listeners(); }
    void clear() override { ListManager<Job>::clear(); }
    int32_t largest_id() override;

    const std::wstring& get_path() const { return path_; }

private:
    // Each job of the queue in order, a copy at a time, until visit answers true.
    template <class Visit>
    bool any_job(Visit visit);

    // save, answering whether the file was written.
    bool save_list();

    CriticalSection save_lock_;
    std::wstring path_;
    ListFileSaver saver_{0x70023}; // under the save lock
};

// The process's job list once start-up has made it; null before and after.
JobList* get_the_job_list();
