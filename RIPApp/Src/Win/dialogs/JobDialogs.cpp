/*
 * Connects the job, job log, named job set and input method commands to their dialogs by storing
 * callbacks that build a dialog on each call. Those that edit a job or an input method answer true
 * only when the dialog was closed with OK, so a caller can tell acceptance from cancelling.
 */
#include "Win/dialogs/JobDialogs.h"

#include "Win/dialogs/CNamedJobSetDialog.h"
#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/dialogs/JobSetPicker.h"
#include "Win/dialogs/TabbedInputMethod.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/LogFrames.h"
#include "Win/views/WinInputMethodUi.h"

void install_job_dialogs() {
    CHalvion6View::install_job_sheet([](QWidget* owner, Job& job, bool is_new, bool editable) {
        CTabbedProofDialog dialog(owner, job, is_new, editable, false, false);
        return dialog.do_modal() == ui::id_ok;
    });
    // The log always passes false for is_new and takes editing and fast reprint from the mode,
    // where the queue's callback above fixes fast reprint at false.
    CJobLogView::install_job_dialog([](QWidget* owner, Job& job, const JobDialogMode& mode) {
        CTabbedProofDialog dialog(owner, job, false, mode.editable, mode.fast_reprint, true);
        return dialog.do_modal() == ui::id_ok;
    });
    CHalvion6View::add_dialogs([](CHalvion6View::Dialogs& dialogs) {
        dialogs.named_job_sets = [](QWidget* owner) { CNamedJobSetDialog(owner).do_modal(); };
    });
    WinInputMethodUi::install_dialog([](QWidget* parent, InputMethod& method, bool is_new) {
        TabbedInputMethod dialog(parent, method, is_new);
        return dialog.do_modal() == ui::id_ok;
    });
    set_job_set_picker(pick_named_job_set);
}
