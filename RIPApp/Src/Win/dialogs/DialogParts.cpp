#include "Win/dialogs/DialogParts.h"

#include "Win/dialogs/CAdjustColorBox.h"
#include "Win/dialogs/CDownloadCIDFontDlg.h"
#include "Win/dialogs/CGenericPrinterDlg.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CMainFrame.h"

void install_dialog_parts() {
    CHalvion6View::add_dialogs([](CHalvion6View::Dialogs& dialogs) {
        dialogs.download_cid_font = [](QWidget* owner) { CDownloadCIDFontDlg(owner).do_modal(); };
        dialogs.target_adjustment = [](QWidget* owner, bool colour) { CAdjustColorBox(owner, colour).do_modal(); };
    });
    CMainFrame::install_printer_settings(
        [](QWidget* owner, CHalvion6Doc& document, bool new_printer, Printer& printer, bool checked_out) {
            return run_printer_settings(owner, &document, new_printer, printer, checked_out);
        });
}
