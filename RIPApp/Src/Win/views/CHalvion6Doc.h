#pragma once
// CHalvion6Doc: the one document of the job-queue window. It keeps a display
// copy of the queue as rows (one JobRow per job of the Job List, in queue
// order), the selected job, the latest job statistics of the Scheduler, the
// four server switches the Queue menu toggles, and the four modeless
// windows. Every change is broadcast as a hint (DocumentHints.h) to its
// views and then to the open windows, in the order RIP status, printer
// status, job log, system log; the log hints go to their log's window alone.
//
// Rows: the Job List's id order is copied under the list's lock, then each
// job is copied through the list's own locked accessor, so a job removed in
// between is simply missing. The selection is the last active job, else the
// first job, else none (-1).
//
// Switches: printing and RIP'ing, spooling and attended mode hold the value
// they were given; only 1 turns the printer list's printing, the RIP'ing and
// the input methods on.
//
// A missing Job List, Printer List, Input List or Job Log writes the
// initializer error line to the system log and skips the step that needed
// it. User-interface thread only.

#include "Win/forms/JobRow.h"
#include "Win/layer/Document.h"
#include "Win/views/IDocumentWindow.h"
#include "foundation/ListManager.h"
#include "foundation/SchedulerMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Job;

enum class DocumentWindow { rip_status = 0, printer_status = 1, job_log = 2, system_log = 3 };

class CHalvion6Doc : public ui::Document {
public:
    // The log ids of OnLogLineAdded and OnLogCleared.
    static constexpr int system_log_id = 0;
    static constexpr int job_log_id = 1;

    CHalvion6Doc() = default;
    CHalvion6Doc(const CHalvion6Doc&) = delete;
    CHalvion6Doc& operator=(const CHalvion6Doc&) = delete;

    // The title "Job Queue".
    bool OnNewDocument();

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    // Null outside 0..count-1.
    const JobRow* GetRow(int index) const;
    // The first row of the job; null when none. index, when given, gets its place.
    const JobRow* FindRow(int32_t job_id, int* index = nullptr) const;
    const JobRow* FindRowByPrinter(int32_t printer_id) const;
    // The selected job's row; null without a selected job (id 0 or -1).
    const JobRow* GetSelectedRow(int* index = nullptr) const;
    // The row changed last (hint 3).
    const JobRow* GetChangedRow(int* index = nullptr) const;
    int32_t GetSelectedJobId() const { return selected_job_id_; }
    bool AnyRowActive() const;

    // The job of the row at index becomes the selected job (-1 outside the rows).
    void SetSelectedJob(int index);

    void SetPrinting(int on);
    void SetRipping(int on);
    void SetSpooling(int on);
    void SetAttendedMode(int on);
    int GetPrinting() const { return printing_; }
    int GetRipping() const { return ripping_; }
    int GetSpooling() const { return spooling_; }
    int GetAttendedMode() const { return attended_; }

    const SchedulerJobStatsMessage* GetJobStats() const { return job_stats_.get(); }
    // Keeps the answer, dropping the one before.
    void SetJobStats(std::unique_ptr<SchedulerJobStatsMessage> stats);

    // The Job List's messages.
    void OnJobAdded(const ListManager<Job>::AddItemMessage& message);
    void OnJobRemoved(const ListManager<Job>::RemoveItemMessage& message);
    void OnJobChanged(const ListManager<Job>::ChangeItemMessage& message);
    void OnJobsReordered(const ListManager<Job>::ReorderListMessage& message);
    void OnLogLineAdded(int log_id);
    void OnLogCleared(int log_id);

    void RebuildRows();
    void FillRow(const Job& job, JobRow& row) const { fill_job_row(job, row); }
    void UpdateAllWindows(int hint);

    // The open window of that kind, or null; a window sets itself when it
    // opens and clears itself when it goes.
    IDocumentWindow* GetWindow(DocumentWindow kind) const {
        return windows_[static_cast<size_t>(kind)];
    }
    void SetWindow(DocumentWindow kind, IDocumentWindow* window) {
        windows_[static_cast<size_t>(kind)] = window;
    }
    // Before the queue window closes: every open window is closed, and which
    // were open is stored in the profile ("RIPStatusOpen" and the others of
    // section "Settings") for the next start.
    void PreCloseFrame();
    // Whether the window was open when the queue window last closed.
    static bool WasOpenAtLastClose(DocumentWindow kind);

    bool IsModified() const { return is_modified(); }
    void SetModifiedFlag(bool modified = true) { set_modified_flag(modified); }

private:
    const JobRow* find_by_id(int32_t job_id, int* index) const;
    void log_hint(int log_id, int hint);

    int32_t selected_job_id_ = -1;
    int32_t changed_job_id_ = -1;
    std::unique_ptr<SchedulerJobStatsMessage> job_stats_;
    std::vector<JobRow> rows_;
    int spooling_ = 1;
    int attended_ = 1;
    int ripping_ = 1;
    int printing_ = 1;
    std::array<IDocumentWindow*, 4> windows_{};
};
