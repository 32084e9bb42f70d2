// The Queue menu's commands on the selected jobs: print next, delete, hold
// or release, and the job parameters of one.

#include "Win/views/CHalvion6View.h"
#include "Win/views/CHalvion6View_selection.h"

#include "Win/views/CHalvion6Doc.h"
#include "core/CoreLog.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"

#include <memory>
#include <utility>

void CHalvion6View::run_print_next() {
    const Selection selection = current_selection();
    JobList* jobs = get_the_job_list();
    if (selection.state.selected_count != 1 || selection.state.row == nullptr || jobs == nullptr)
        return;
    jobs->move_to_front(selection.state.row->job_id);
    // The new order is kept at once, as every other change of the queue is.
    jobs->save();
}

void CHalvion6View::delete_selected() {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    for (int32_t id : selected_job_ids())
        jobs->delete_job(id);
}

void CHalvion6View::hold_selected() {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    for (int32_t id : selected_job_ids())
        jobs->hold_or_release(id);
    update();
}

void CHalvion6View::run_edit_parameters() {
    const Selection selection = current_selection();
    JobList* jobs = get_the_job_list();
    if (selection.state.selected_count != 1 || selection.state.row == nullptr)
        return;
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    FoundJob found = jobs->find(selection.state.row->job_id);
    if (found.get() == nullptr)
        return;
    const bool editable = found.checked_out && !is_active_state(found.get()->get_state());
    if (!editable && found.checked_out) {
        // A job being processed is only looked at: it goes back to the list
        // before the dialog opens, so that the Scheduler can take it when
        // the dialog asks it to hold the job.
        found.read_only = std::make_unique<Job>(*found.checked_out);
        run_guarded([&] { jobs->undo_checkout(std::move(found.checked_out)); });
    }
    Job& job = *found.get();
    bool accepted = false;
    if (!job.alignment_set)
        accepted = run_job_sheet(job, false, editable);
    if (editable && accepted)
        jobs->checkin(std::move(found.checked_out));
    else if (found.checked_out)
        run_guarded([&] { jobs->undo_checkout(std::move(found.checked_out)); });
}
