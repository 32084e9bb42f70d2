// The queue view's command routing: which commands the view has, where
// each goes, and what enables it. The handlers live with their concerns:
// the queue's (CHalvion6View_queue.cpp), Print File and dropped files
// (_files), the logs (_logs), the dialogs (_dialogs), the context menu
// (_context) and the run-time menus (_menus).

#include "Win/views/CHalvion6View.h"
#include "Win/views/CHalvion6View_selection.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CommandRights.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueCommandState.h"
#include "Win/views/QueueStrings.h"
#include "core/CRoles.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "platform/Unicode.h"

#include <QApplication>

#include <exception>

// Answers the command layer about one id at a time: has_command claims it, on_update_command sets
// how its item looks, and on_command carries it out. These three ask runtime_menu_of first, so an
// id in a run-time menu's range never reaches the fixed cases. For the other ids, enabling is
// worked out from a fresh current_selection, the document's switches and the current role, while
// running one branches to its handler or, by default, to the dialog commands. List items are tied
// to jobs by their item data, which holds the job id.
std::vector<int32_t> CHalvion6View::selected_job_ids() const {
    std::vector<int32_t> ids;
    for (int item : list_->selected_items())
        ids.push_back(static_cast<int32_t>(list_->item_data(item)));
    return ids;
}

// Gathers afresh what the enabling rules look at. state.row is a pointer and not a copy, so use
// the result at once rather than keep it across changes to the queue.
CHalvion6View::Selection CHalvion6View::current_selection() const {
    Selection selection;
    const std::vector<int> items = list_->selected_items();
    selection.state.selected_count = static_cast<int>(items.size());
    selection.state.row = document_.GetSelectedRow(&selection.index);
    JobList* jobs = get_the_job_list();
    selection.state.job_list = jobs != nullptr;
    // An item whose id finds no row is passed over; one active job among, say, three selected is
    // enough to set the flag.
    for (int item : items)
        if (const JobRow* row = document_.FindRow(static_cast<int32_t>(list_->item_data(item)));
            row && row->active)
            selection.state.any_selected_active = true;
    // The job handed out by get is owned here and freed as the if ends, so only its alignment_set
    // is kept. A null job leaves alignment_job at its initial value.
    if (selection.state.row != nullptr && jobs != nullptr)
        if (std::unique_ptr<Job> job{jobs->get(selection.state.row->job_id)})
            selection.state.alignment_job = job->alignment_set;
    return selection;
}

// The command has finished by the time this returns, so callers' lambdas may capture their locals
// by reference.
void CHalvion6View::run_guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const osl_exception& e) {
        // This exception's text is already wide, while the standard exceptions' text below is
        // converted from UTF-8.
        warn(queue_text::exception_detected + std::wstring(e.what()));
    } catch (const std::exception& e) {
        warn(queue_text::exception_detected + platform::from_utf8(e.what()));
    } catch (...) {
        unexpected_failure(__LINE__);
    }
}

// An id listed here also needs a case in on_command or a place among the dialog commands, where
// ids without a case, such as import_archive, end up.
bool CHalvion6View::has_command(uint32_t id) const {
    using namespace queue_cmd;
    if (runtime_menu_of(id) != nullptr)
        return true;
    switch (id) {
    case print_file:
    case import_archive:
    case download_cid_font:
    case preferences:
    case named_job_sets:
    case colour_target:
    case grey_target:
    case separations:
    case clear_job_log:
    case clear_system_log:
    case export_job_log:
    case export_system_log:
    case print_summary:
    case print_next:
    case delete_jobs:
    case hold:
    case edit_parameters:
    case spooling:
    case ripping:
    case printing:
    case rip_status:
    case printer_status:
    case job_log:
    case system_log:
    case repurpose_job:
    case attended:
        return true;
    default:
        return false;
    }
}

void CHalvion6View::on_command(uint32_t id) {
    using namespace queue_cmd;
    if (const RuntimeMenu* menu = runtime_menu_of(id)) {
        run_guarded([&] { run_runtime_item(*menu, id); });
        return;
    }
    switch (id) {
    case print_file:
        run_print_file();
        break;
    case preferences:
        OnPreferences(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        break;
    case print_summary: {
        // The keys are read once, before the command starts, so releasing Ctrl or Shift while it
        // runs changes nothing.
        const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
        run_guarded([&] {
            OnPrintSummaryInfo(keys.testFlag(Qt::ControlModifier),
                               keys.testFlag(Qt::ShiftModifier));
        });
        break;
    }
    case clear_job_log:
        clear_log(true);
        break;
    case clear_system_log:
        clear_log(false);
        break;
    case export_job_log:
        export_log(true);
        break;
    case export_system_log:
        export_log(false);
        break;
    case print_next:
        run_print_next();
        break;
    case delete_jobs:
        delete_selected();
        break;
    case hold:
        hold_selected();
        break;
    case edit_parameters:
        run_edit_parameters();
        break;
    case spooling:
        // Any non-zero value counts as on: 0 becomes 1, and 1 or 2 becomes 0. The other three
        // switches flip the same way.
        document_.SetSpooling(document_.GetSpooling() != 0 ? 0 : 1);
        break;
    case ripping:
        document_.SetRipping(document_.GetRipping() != 0 ? 0 : 1);
        break;
    case printing:
        document_.SetPrinting(document_.GetPrinting() != 0 ? 0 : 1);
        break;
    case attended:
        document_.SetAttendedMode(document_.GetAttendedMode() != 0 ? 0 : 1);
        break;
    case rip_status:
        show_window(DocumentWindow::rip_status);
        break;
    case printer_status:
        show_window(DocumentWindow::printer_status);
        break;
    case job_log:
        show_window(DocumentWindow::job_log);
        break;
    case system_log:
        show_window(DocumentWindow::system_log);
        break;
    default:
        run_dialog_command(id);
        break;
    }
}

bool CHalvion6View::on_update_command(ui::CommandUi& ui) {
    using namespace queue_cmd;
    const uint32_t id = ui.id();
    if (const RuntimeMenu* menu = runtime_menu_of(id))
        return update_runtime_item(*menu, ui);
    const int32_t role = get_roles().get_current_role();
    const bool switch_item = id == spooling || id == ripping || id == printing;
    QueueSwitches switches{document_.GetSpooling(), document_.GetRipping(), document_.GetPrinting(),
                           false};
    // The folders are tested, against 250 MB, just for the three switch items; for other ids
    // disk_low stays false, which spares a disk query on each of their updates.
    if (switch_item)
        switches.disk_low = IsDiskSpaceLow(250);
    const std::optional<CommandState> state =
        queue_command_state(id, current_selection().state, switches, role);
    // Without a state for this id the item is left untouched, and false tells the caller so.
    if (!state)
        return false;
    ui.enable(state->enabled);
    if (state->text)
        ui.set_text(*state->text);
    return true;
}
