/*
 * Registers callbacks that open this directory's dialogs, so the view and frame classes can start
 * them through stored functions. Nothing is shown during the call: each lambda builds its dialog
 * when it is invoked, and the dialog lives until do_modal returns. install_job_dialogs fills a
 * different member of the same Dialogs structure.
 */
#include "Win/dialogs/DialogParts.h"

#include "Win/dialogs/CAdjustColorBox.h"
#include "Win/dialogs/CDownloadCIDFontDlg.h"
#include "Win/dialogs/CEnterPasswordDlg.h"
#include "Win/dialogs/CGenericPrinterDlg.h"
#include "Win/dialogs/CJobArchiveDialogs.h"
#include "Win/dialogs/CSepsDialog.h"
#include "Win/dialogs/CTabbedPrefsDialog.h"
#include "Win/dialogs/WinSysPreferences.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CMainFrame.h"

void install_dialog_parts() {
    CHalvion6View::add_dialogs([](CHalvion6View::Dialogs& dialogs) {
        dialogs.download_cid_font = [](QWidget* owner) { CDownloadCIDFontDlg(owner).do_modal(); };
        dialogs.target_adjustment = [](QWidget* owner, bool colour) {
            CAdjustColorBox(owner, colour).do_modal();
        };
        dialogs.separations = [](QWidget* owner) { CSepsDialog(owner).do_modal(); };
        dialogs.preferences = [](QWidget* owner) { CTabbedPrefsDialog(owner).do_modal(); };
        dialogs.system_preferences = run_system_preferences;
        dialogs.enter_role_password = enter_role_password;
    });
    // The wrapper turns the document reference into the pointer that run_printer_settings takes,
    // and passes its result back.
    CMainFrame::install_printer_settings([](QWidget* owner, CHalvion6Doc& document,
                                            bool new_printer, Printer& printer, bool checked_out) {
        return run_printer_settings(owner, &document, new_printer, printer, checked_out);
    });
    install_job_archive_dialogs();
}
