/*
 * Fills one WindowServices value with the functions through which the windows open their dialogs,
 * plus the colour engine's factory. Most entries are small lambdas that build a dialog on the
 * stack, run it modally and let it go on return. Where the caller must know the outcome, the
 * lambda answers whether the dialog ended with OK; otherwise the result is dropped. The job log's
 * services are filled first because the queue's defaults are built from them.
 */
#include "Win/dialogs/ServerWindowServices.h"

#include "Win/dialogs/CAdjustColorBox.h"
#include "Win/dialogs/CDownloadCIDFontDlg.h"
#include "Win/dialogs/CEnterPasswordDlg.h"
#include "Win/dialogs/CGenericPrinterDlg.h"
#include "Win/dialogs/CJobArchiveDialogs.h"
#include "Win/dialogs/CNamedJobSetDialog.h"
#include "Win/dialogs/CSepsDialog.h"
#include "Win/dialogs/CTabbedPrefsDialog.h"
#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/dialogs/TabbedInputMethod.h"
#include "Win/dialogs/WinSysPreferences.h"
#include "Win/platform/WinVEKLinkerImp.h"

WindowServices server_window_services() {
    WindowServices services;
    // The Print File dialog in its three uses: a new or queued job's
    // parameters (the queue window), and a logged job's, read-only to view
    // and editable to reprint (the job log window).
    services.job_log.job_settings = [](QWidget* owner, Job& job, const JobDialogMode& mode) {
        // The log's jobs are passed as not new, with the editing and fast reprint choices taken
        // from mode. The last flag is true here and false for the queue's sheet below.
        CTabbedProofDialog dialog(owner, job, false, mode.editable, mode.fast_reprint, true);
        return dialog.do_modal() == ui::id_ok;
    };
    services.job_log.export_job = export_job_archive;

    // This assigns the whole queue member, so the single entries must be set after it or they
    // would be lost. It also takes job_log as an argument, so that must be complete by now.
    services.queue = CHalvion6View::default_dialogs(services.job_log);
    services.queue.job_sheet = [](QWidget* owner, Job& job, bool is_new, bool editable) {
        CTabbedProofDialog dialog(owner, job, is_new, editable, false, false);
        return dialog.do_modal() == ui::id_ok;
    };
    // The dialog is a temporary that lives until do_modal returns, and its result is not reported.
    services.queue.preferences = [](QWidget* owner) { CTabbedPrefsDialog(owner).do_modal(); };
    services.queue.system_preferences = run_system_preferences;
    services.queue.enter_role_password = enter_role_password;
    services.queue.download_cid_font = [](QWidget* owner) {
        CDownloadCIDFontDlg(owner).do_modal();
    };
    services.queue.named_job_sets = [](QWidget* owner) { CNamedJobSetDialog(owner).do_modal(); };
    services.queue.target_adjustment = [](QWidget* owner, bool colour) {
        CAdjustColorBox(owner, colour).do_modal();
    };
    services.queue.import_archive = import_job_archive;
    services.queue.separations = [](QWidget* owner) { CSepsDialog(owner).do_modal(); };

    // The method is passed by reference and the dialog works on the caller's object; true means
    // that OK closed the dialog.
    services.input_method = [](QWidget* parent, InputMethod& method, bool is_new) {
        TabbedInputMethod dialog(parent, method, is_new);
        return dialog.do_modal() == ui::id_ok;
    };
    // Adapts the document from a reference to the pointer that run_printer_settings takes.
    services.printer_settings = [](QWidget* owner, CHalvion6Doc& document, bool new_printer,
                                   Printer& printer, bool checked_out) {
        return run_printer_settings(owner, &document, new_printer, printer, checked_out);
    };
    services.colour_engine = win_vek_engine_factory();
    return services;
}
