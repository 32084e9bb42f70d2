#pragma once
// What the job log window's commands do with a logged job, without the
// window: print it again from its kept pages (fast reprint), run it again
// from its kept spool file (reprocess and reprint), or store it in a job
// archive. The window supplies the user's side: the job-settings dialog,
// the warning box, the export dialogs and the refresh of its flags.
//
// Each command reads a fresh copy of the logged job and never changes the
// log; what it queues is a new job with a new id, owned by the Job List.
// User-interface thread only (the export itself runs on its own thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Job;
class JobLog;
class JobSettings;

// How the job-settings dialog is shown for a logged job.
struct JobDialogMode {
    bool editable = false;
    bool fast_reprint = false;
};

struct JobLogUi {
    // The job-settings dialog, modal; true on OK. The dialog may change the
    // job's settings. Without it nothing is queued.
    std::function<bool(Job& job, const JobDialogMode& mode)> run_job_dialog;
    std::function<void(const std::wstring& text)> warn;
    // The export of a copy of the job: its file dialog, then the archive
    // written while its progress shows.
    std::function<void(const Job& job)> export_job;
    // The flag bits of the window's items are read again.
    std::function<void()> refresh_flags;
};

enum class JobLogOutcome {
    no_job,           // no id above 0, or the log no longer holds the job
    files_missing,    // the pages or the spool file are gone
    settings_refused, // the settings no longer suit their printer type
    cancelled,
    not_queued, // no copy of the job could be made, or no Job List
    queued,
    export_offered, // the export dialogs have the job
};

// The settings a logged job is printed again with: the options that made
// the first run stop early, hold, archive or delete its source clear (its
// pages stay kept), and the automatic tray
// unless the job asked for a manual slot or a custom page size.
void prepare_reprint_settings(JobSettings& settings);
// A custom page size becomes "Letter.Transverse" when its name carries the
// transverse suffix, else "Letter"; other sizes stay.
std::wstring reprocess_page_size(const std::wstring& page_size);

JobLogOutcome fast_reprint(JobLog& log, int32_t job_id, const JobLogUi& ui);
JobLogOutcome reprocess_and_reprint(JobLog& log, int32_t job_id, const JobLogUi& ui);
// Offers the job to the export dialogs while its spool file or its pages
// are left.
JobLogOutcome export_logged_job(JobLog& log, int32_t job_id, const JobLogUi& ui);

// Which command a drop of a dragged row onto the queue runs: reprocess when
// the spool file is there, else fast reprint; none when neither is left.
enum class JobDropAction { none, fast_reprint, reprocess };
JobDropAction job_drop_action(JobLog& log, int32_t job_id);
