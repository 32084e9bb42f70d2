/*
 * Runs the job log's commands on a copy of the logged job. The two reprint commands follow one
 * path: fetch the job, check that its files are left, clear settings that do not suit a reprint,
 * ask through the dialog, then clone the job and queue the clone. Export and the drop decision
 * share the first two steps. Each command reports how far it got as an outcome, and the window's
 * side is reached only through the callbacks in JobLogUi.
 */
#include "Win/views/JobLogCommands.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "jobs/PPDNames.h"
#include "jobs/SettingsChangeList.h"

namespace {

// The title of the report of settings that no longer suit.
constexpr int32_t change_report_title = 335;

// Returns null for an id of 0 or less, for a job the log does not hold and for one whose state is
// none, so callers need a single test.
std::unique_ptr<Job> logged_job(JobLog& log, int32_t job_id) {
    if (job_id <= 0)
        return nullptr;
    std::unique_ptr<Job> job(log.get_job(job_id));
    if (job == nullptr || job->get_state() == job_state::none)
        return nullptr;
    return job;
}

// Called when the files turn out to be gone, as the window's flags may then still offer the
// command.
void refresh(const JobLogUi& ui) {
    if (ui.refresh_flags)
        ui.refresh_flags();
}

// Without a dialog to ask, nothing is queued.
bool run_dialog(const JobLogUi& ui, Job& job, const JobDialogMode& mode) {
    return ui.run_job_dialog && ui.run_job_dialog(job, mode);
}

// Takes ownership of the clone and passes it on to the Job List. A null clone or a missing list
// ends in not_queued, and the clone is then freed here.
JobLogOutcome queue_copy(std::unique_ptr<Job> copy) {
    if (!copy)
        return JobLogOutcome::not_queued;
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return JobLogOutcome::not_queued;
    }
    // The queued job carries the name of the present user, whoever ran the logged one.
    copy->set_user_name(HalvionPrefs::get_user_name());
    list->add_and_save(std::move(copy));
    return JobLogOutcome::queued;
}

} // namespace

void prepare_reprint_settings(JobSettings& s) {
    // The kept pages stay kept: a fast reprint prints from them.
    s.delete_input = false;
    s.rip_only = false;
    s.hold_for_preview = false;
    s.varl_proof = false;
    s.create_preview = false;
    s.create_archive = false;
    s.archive_input = false;
    s.archive_ripped = false;
    // The chosen slot is dropped only when it is not a manual one and the page size is not custom;
    // either condition keeps it.
    if (!is_manual_slot(s.input_slot) && !is_custom_page_size(s.page_size))
        s.set_input_slot(L"");
}

std::wstring reprocess_page_size(const std::wstring& page_size) {
    if (!is_custom_page_size(page_size))
        return page_size;
    return has_transverse_suffix(page_size) ? L"Letter.Transverse" : L"Letter";
}

// The pages are checked first, then the settings, and only then is the operator asked, so the
// dialog never opens for a job that fails either test.
JobLogOutcome fast_reprint(JobLog& log, int32_t job_id, const JobLogUi& ui) {
    std::unique_ptr<Job> job = logged_job(log, job_id);
    if (!job)
        return JobLogOutcome::no_job;
    std::wstring reason;
    if (!job->can_reprint(&reason)) {
        if (ui.warn)
            ui.warn(reason);
        refresh(ui);
        return JobLogOutcome::files_missing;
    }
    // Validation and clearing work on this copy; the job gets it through set_settings just before
    // the dialog.
    JobSettings settings = job->settings;
    SettingsChangeList changes;
    if (!JobSettings::validate(settings, &changes, true)) {
        std::wstring report;
        changes.format(report, change_report_title, false);
        if (ui.warn)
            ui.warn(report);
        return JobLogOutcome::settings_refused;
    }
    prepare_reprint_settings(settings);
    job->set_settings(settings);
    if (!run_dialog(ui, *job, {true, true}))
        return JobLogOutcome::cancelled;
    return queue_copy(Job::clone_for_reprint(*job));
}

JobLogOutcome reprocess_and_reprint(JobLog& log, int32_t job_id, const JobLogUi& ui) {
    std::unique_ptr<Job> job = logged_job(log, job_id);
    if (!job)
        return JobLogOutcome::no_job;
    if (!job->refresh_spool_present()) {
        refresh(ui);
        return JobLogOutcome::files_missing;
    }
    JobSettings settings = job->settings;
    prepare_reprint_settings(settings);
    job->set_settings(settings);
    if (!run_dialog(ui, *job, {true, false}))
        return JobLogOutcome::cancelled;
    // This comes after the dialog, so a custom size chosen there is replaced too.
    job->settings.set_page_size(reprocess_page_size(job->settings.page_size));
    return queue_copy(Job::clone_with_new_files(*job));
}

JobLogOutcome export_logged_job(JobLog& log, int32_t job_id, const JobLogUi& ui) {
    std::unique_ptr<Job> job = logged_job(log, job_id);
    if (!job)
        return JobLogOutcome::no_job;
    // Here needs_check is taken as the sign that something is left to export; false means
    // files_missing.
    if (!job->needs_check()) {
        refresh(ui);
        return JobLogOutcome::files_missing;
    }
    if (ui.export_job)
        ui.export_job(*job);
    return JobLogOutcome::export_offered;
}

JobDropAction job_drop_action(JobLog& log, int32_t job_id) {
    std::unique_ptr<Job> job = logged_job(log, job_id);
    if (!job)
        return JobDropAction::none;
    // The spool file is looked for first, so a job with both spool file and pages is reprocessed.
    if (job->refresh_spool_present())
        return JobDropAction::reprocess;
    return job->can_reprint() ? JobDropAction::fast_reprint : JobDropAction::none;
}
