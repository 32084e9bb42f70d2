// What the queue view's commands open: the views' own file choosers and
// windows, the job parameters sheet, the preferences, and the menus' other
// dialogs, which one table names (dialog_commands). A dialog left empty
// shows the not-built box under its name.

#include "Win/views/CHalvion6View.h"

#include "Win/layer/FileFilter.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueStrings.h"
#include "Win/views/StandInDialogs.h"
#include "Win/views/StatusWindows.h"
#include "core/HalvionPrefs.h"

#include <QFileDialog>
#include <QWidget>

namespace {

using Dialogs = CHalvion6View::Dialogs;
using Opener = std::function<void(QWidget* owner)>;

// A command that opens a dialog, the dialog's name as the not-built box
// gives it, and the dialog (empty: not built).
struct DialogCommand {
    // run_dialog_command stops at the first row with a matching id, so an id may stand in the
    // table only once: a second row would not be reached.
    uint32_t id;
    const wchar_t* dialog_name;
    // Takes the view's Dialogs as an argument and captures nothing, so one constant table serves
    // every view and picks up the dialog as it is when the command runs.
    Opener (*dialog)(const Dialogs& dialogs);
};

// Ties the colour flag to a dialog that needs two arguments, so that it fits Opener. The empty
// case must be passed on as an empty Opener: a lambda around an empty function would itself count
// as built, and run_dialog_command would call it instead of showing the not-built box.
Opener target_adjustment(const Dialogs& dialogs, bool colour) {
    if (!dialogs.target_adjustment)
        return {};
    // Holds its own copy of the dialog, so the opener does not depend on the Dialogs it was made
    // from.
    return [adjust = dialogs.target_adjustment, colour](QWidget* owner) { adjust(owner, colour); };
}

// The name is shown only when the row's function gives back an empty Opener. An id without a row
// here makes run_dialog_command return false.
const DialogCommand dialog_commands[] = {
    {queue_cmd::preferences, L"Preferences", [](const Dialogs& d) { return d.preferences; }},
    {queue_cmd::named_job_sets, L"Named Job Sets",
     [](const Dialogs& d) { return d.named_job_sets; }},
    {queue_cmd::colour_target, L"Color Target Adjustment",
     [](const Dialogs& d) { return target_adjustment(d, true); }},
    {queue_cmd::grey_target, L"Grayscale Target Adjustment",
     [](const Dialogs& d) { return target_adjustment(d, false); }},
    {queue_cmd::separations, L"Separation Management",
     [](const Dialogs& d) { return d.separations; }},
    {queue_cmd::download_cid_font, L"Download CID Font",
     [](const Dialogs& d) { return d.download_cid_font; }},
    // Not in this version of the server.
    {queue_cmd::repurpose_job, L"Repurpose Job", [](const Dialogs&) { return Opener(); }},
    {queue_cmd::import_archive, L"Import Job Archive",
     [](const Dialogs& d) { return d.import_archive; }},
};

} // namespace

// Sets the two file choosers, the window opener and the not-built box; the other dialogs keep what
// Dialogs starts with, and the caller has to fill them in.
CHalvion6View::Dialogs CHalvion6View::default_dialogs(CJobLogView::Dialogs job_log) {
    Dialogs dialogs;
    // A cancelled chooser gives a null QString, which becomes an empty path; run_print_file takes
    // that as nothing chosen.
    dialogs.choose_file_to_print = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(
                   owner, QString::fromWCharArray(queue_text::select_file_to_print), {},
                   file_dialog_filter(queue_text::filter_all_files))
            .toStdWString();
    };
    // Cancelling gives an empty path here too, and export_log then writes nothing.
    dialogs.choose_export_path = [](QWidget* owner, const std::wstring& proposed,
                                    const std::wstring& filter) {
        return QFileDialog::getSaveFileName(owner, {}, QString::fromStdWString(proposed),
                                            file_dialog_filter(filter))
            .toStdWString();
    };
    // The job log's dialogs are moved into the function and live as long as it does, since the job
    // log window may be opened many times.
    dialogs.open_window = [job_log = std::move(job_log)](CHalvion6Doc& document,
                                                         DocumentWindow kind, QWidget*) {
        switch (kind) {
        case DocumentWindow::rip_status:
            open_rip_status_window(document);
            break;
        case DocumentWindow::printer_status:
            open_printer_status_window(document);
            break;
        case DocumentWindow::job_log:
            open_job_log_window(document, job_log);
            break;
        case DocumentWindow::system_log:
            open_system_log_window(document);
            break;
        }
    };
    // This one must be set: run_job_sheet, OnPreferences and run_dialog_command call it without
    // testing for empty.
    dialogs.not_built = show_dialog_not_built;
    return dialogs;
}

// Without a sheet the result is false, and submit_file then lets the new job go without adding it
// to the job list.
bool CHalvion6View::run_job_sheet(Job& job, bool is_new, bool editable) {
    if (dialogs_.job_sheet)
        return dialogs_.job_sheet(this, job, is_new, editable);
    dialogs_.not_built(this, L"Job Parameters");
    return false;
}

// With Control held this opens the system preferences, which have no row in dialog_commands
// because they need a value passed in and stored afterwards.
void CHalvion6View::OnPreferences(bool control_held) {
    if (!control_held) {
        run_dialog_command(queue_cmd::preferences);
        return;
    }
    if (!dialogs_.system_preferences) {
        dialogs_.not_built(this, L"System Parameters");
        return;
    }
    if (the_prefs == nullptr)
        return;
    // The dialog works on a local copy, and the preferences are written only when it returns true;
    // any other way out leaves them as they were.
    bool individual_seps = the_prefs->get_individual_seps();
    if (dialogs_.system_preferences(this, individual_seps))
        the_prefs->set_individual_seps(individual_seps);
}

// Keeps to one window of a kind: if the document already has one, it is brought forward and no
// second is made.
void CHalvion6View::show_window(DocumentWindow kind) {
    if (IDocumentWindow* open = document_.GetWindow(kind)) {
        // IDocumentWindow is cast across to QWidget, so the result is tested. An open window that
        // is no widget is left alone, but still keeps a second from being opened.
        if (auto* widget = dynamic_cast<QWidget*>(open)) {
            widget->showNormal();
            widget->raise();
            widget->activateWindow();
        }
        return;
    }
    dialogs_.open_window(document_, kind, this);
}

// True means the id belongs to this table, even if only the not-built box was shown; false tells
// the caller that the command is not one of these.
bool CHalvion6View::run_dialog_command(uint32_t id) {
    for (const DialogCommand& command : dialog_commands) {
        if (command.id != id)
            continue;
        if (const Opener open = command.dialog(dialogs_))
            run_guarded([&] { open(this); });
        else
            dialogs_.not_built(this, command.dialog_name);
        return true;
    }
    return false;
}
