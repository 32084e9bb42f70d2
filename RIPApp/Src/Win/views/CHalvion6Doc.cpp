/*
 * Keeps the queue window's copy of the job list and passes changes on as hints. List messages
 * either rebuild all rows or refresh one in place, and the setters store a switch, hand it to the
 * core object behind it where there is one, and then broadcast. State is stored before its hint
 * goes out, because the receivers read it back from the document. The selected and the changed job
 * are kept by id, not by row number, so they survive a reordering.
 */
#include "Win/views/CHalvion6Doc.h"

#include "Win/layer/Profile.h"
#include "Win/views/DocumentHints.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/PrinterListAccess.h"
#include "jobinput/InputList.h"
#include "jobs/JobList.h"

#include <algorithm>

namespace {

// The windows in the order they get hints and close, with the profile value
// that says whether each was open.
constexpr DocumentWindow window_order[] = {DocumentWindow::rip_status,
                                           DocumentWindow::printer_status, DocumentWindow::job_log,
                                           DocumentWindow::system_log};
// Runs parallel to window_order: the same index must mean the same window in both, since
// PreCloseFrame and WasOpenAtLastClose use one index for the two.
constexpr const wchar_t* open_value_names[] = {L"RIPStatusOpen", L"PrintStatusOpen", L"JobLogOpen",
                                               L"SystemLogOpen"};

JobList* job_list_or_report() {
    JobList* list = get_the_job_list();
    if (list == nullptr)
        log_missing_list(L"Job List");
    return list;
}

} // namespace

bool CHalvion6Doc::OnNewDocument() {
    set_title(L"Job Queue");
    return true;
}

const JobRow* CHalvion6Doc::GetRow(int index) const {
    return index >= 0 && index < GetRowCount() ? &rows_[static_cast<size_t>(index)] : nullptr;
}

const JobRow* CHalvion6Doc::find_by_id(int32_t job_id, int* index) const {
    // A linear search that stops at the first match. When there is none, index keeps the caller's
    // value, so callers set their own default before the call.
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const JobRow& row) { return row.job_id == job_id; });
    if (found == rows_.end())
        return nullptr;
    if (index != nullptr)
        *index = static_cast<int>(found - rows_.begin());
    return &*found;
}

const JobRow* CHalvion6Doc::FindRow(int32_t job_id, int* index) const {
    return find_by_id(job_id, index);
}

const JobRow* CHalvion6Doc::FindRowByPrinter(int32_t printer_id) const {
    // Several jobs may share a printer; the one nearest the front of the queue is returned.
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const JobRow& row) {
        return row.printer_id == printer_id;
    });
    return found != rows_.end() ? &*found : nullptr;
}

const JobRow* CHalvion6Doc::GetSelectedRow(int* index) const {
    // The id may belong to a job that has since left the rows; the search then gives null as well.
    return selected_job_id_ > 0 ? find_by_id(selected_job_id_, index) : nullptr;
}

const JobRow* CHalvion6Doc::GetChangedRow(int* index) const {
    return changed_job_id_ > 0 ? find_by_id(changed_job_id_, index) : nullptr;
}

bool CHalvion6Doc::AnyRowActive() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const JobRow& row) { return row.active; });
}

void CHalvion6Doc::SetSelectedJob(int index) {
    const JobRow* row = GetRow(index);
    selected_job_id_ = row != nullptr ? row->job_id : -1;
    // Sent even when the same job is selected again, or when the selection becomes none.
    UpdateAllWindows(doc_hint::selection);
}

void CHalvion6Doc::SetJobStats(std::unique_ptr<SchedulerJobStatsMessage> stats) {
    job_stats_ = std::move(stats);
    UpdateAllWindows(doc_hint::job_stats);
}

void CHalvion6Doc::RebuildRows() {
    JobList* list = job_list_or_report();
    // Without a Job List the old rows and the old selection stay as they are.
    if (list == nullptr)
        return;
    rows_.clear();
    int32_t candidate = -1;
    for (const int32_t id : list->get_order()) {
        // The copy belongs to this function and is freed at the end of each pass.
        const std::unique_ptr<Job> job(list->get(id));
        if (!job)
            continue; // removed since the order was copied
        JobRow row;
        FillRow(*job, row);
        // The first row is taken because the rows are still empty, and each active row after it
        // replaces the choice. Jobs 7 (idle), 9 (active), 12 (active) and 15 (idle) give 12; with
        // none active the result is 7.
        if (rows_.empty() || row.active)
            candidate = row.job_id;
        rows_.push_back(std::move(row));
    }
    selected_job_id_ = candidate;
    // The rows go first: the view must have refilled its list before the selection hint can mark a
    // row in it.
    UpdateAllWindows(doc_hint::rows_rebuilt);
    UpdateAllWindows(doc_hint::selection);
}

void CHalvion6Doc::OnJobAdded(const ListManager<Job>::AddItemMessage& message) {
    // A rebuild for an earlier message may already have picked this job up; a second one would
    // only reset the selection again.
    if (FindRow(message.get_item_id()) == nullptr)
        RebuildRows();
}

void CHalvion6Doc::OnJobRemoved(const ListManager<Job>::RemoveItemMessage& message) {
    // If the row is already gone, an earlier rebuild has seen the removal.
    if (FindRow(message.get_item_id()) != nullptr)
        RebuildRows();
}

void CHalvion6Doc::OnJobChanged(const ListManager<Job>::ChangeItemMessage& message) {
    const int32_t id = message.get_item_id();
    int index = 0;
    if (FindRow(id, &index) == nullptr)
        return;
    JobList* list = job_list_or_report();
    if (list == nullptr)
        return;
    const std::unique_ptr<Job> job(list->get(id));
    if (!job) {
        RebuildRows(); // it left the list before its change reached us
        return;
    }
    // Refreshes the row where it stands, so neither the order nor the selection changes.
    FillRow(*job, rows_[static_cast<size_t>(index)]);
    // Must be set before the hint, because the view asks GetChangedRow which row to repaint.
    changed_job_id_ = id;
    UpdateAllWindows(doc_hint::row_changed);
}

void CHalvion6Doc::OnJobsReordered(const ListManager<Job>::ReorderListMessage&) {
    RebuildRows();
}

void CHalvion6Doc::log_hint(int log_id, int hint) {
    if (log_id == job_log_id) {
        // A missing job log is reported, while a missing system log is passed over in silence, as
        // it is where the report would be written.
        if (get_job_log() == nullptr)
            log_missing_list(L"Job Log");
        else if (IDocumentWindow* window = GetWindow(DocumentWindow::job_log))
            window->OnDocumentHint(hint);
    } else if (log_id == system_log_id) {
        if (IDocumentWindow* window = GetWindow(DocumentWindow::system_log);
            window && has_system_log())
            window->OnDocumentHint(hint);
    }
}

void CHalvion6Doc::OnLogLineAdded(int log_id) {
    log_hint(log_id, doc_hint::log_lines_added);
}

void CHalvion6Doc::OnLogCleared(int log_id) {
    log_hint(log_id, doc_hint::log_cleared);
}

void CHalvion6Doc::SetPrinting(int on) {
    printing_ = on;
    // The value is stored as given, but the printer list is switched on by exactly 1; 0, 2 or -1
    // switch it off.
    if (IPrinterListAccess* printers = get_printer_list_access(true))
        printers->set_printing_enabled(on == 1);
    UpdateAllWindows(doc_hint::ripping_or_printing);
}

void CHalvion6Doc::SetRipping(int on) {
    ripping_ = on;
    set_ripping_switch(on == 1);
    UpdateAllWindows(doc_hint::ripping_or_printing);
}

void CHalvion6Doc::SetSpooling(int on) {
    spooling_ = on;
    if (InputList* inputs = get_the_input_list())
        inputs->set_running(on == 1);
    else
        log_missing_list(L"Input List");
    UpdateAllWindows(doc_hint::spooling);
}

void CHalvion6Doc::SetAttendedMode(int on) {
    // Nothing in the core is switched here; the mode is just kept and announced.
    attended_ = on;
    UpdateAllWindows(doc_hint::attended);
}

void CHalvion6Doc::UpdateAllWindows(int hint) {
    update_all_views(nullptr, hint);
    // Each window is looked up when its turn comes, so one that is no longer registered is passed
    // over.
    for (const DocumentWindow kind : window_order)
        if (IDocumentWindow* window = GetWindow(kind))
            window->OnDocumentHint(hint);
}

void CHalvion6Doc::PreCloseFrame() {
    for (size_t i = 0; i < std::size(window_order); ++i) {
        IDocumentWindow* window = GetWindow(window_order[i]);
        if (window != nullptr) {
            window->DestroyWindow();
            // Clears the entry so that no later hint goes to the destroyed window. The local
            // pointer is used afterwards only for its null test, which decides the stored value.
            SetWindow(window_order[i], nullptr);
        }
        ui::write_profile_int(ui::settings_section, open_value_names[i], window != nullptr ? 1 : 0);
    }
}

bool CHalvion6Doc::WasOpenAtLastClose(DocumentWindow kind) {
    for (size_t i = 0; i < std::size(window_order); ++i)
        if (window_order[i] == kind)
            return ui::get_profile_int(ui::settings_section, open_value_names[i], 0) == 1;
    return false;
}
