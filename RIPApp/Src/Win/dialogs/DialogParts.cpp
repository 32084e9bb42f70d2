#include "Win/dialogs/DialogParts.h"

#include "Win/dialogs/CDownloadCIDFontDlg.h"
#include "Win/dialogs/CEnterPasswordDlg.h"
#include "Win/dialogs/CTabbedPrefsDialog.h"
#include "Win/dialogs/WinSysPreferences.h"
#include "Win/views/CHalvion6View.h"

void install_dialog_parts() {
    CHalvion6View::add_dialogs([](CHalvion6View::Dialogs& dialogs) {
        dialogs.download_cid_font = [](QWidget* owner) { CDownloadCIDFontDlg(owner).do_modal(); };
        dialogs.preferences = [](QWidget* owner) { CTabbedPrefsDialog(owner).do_modal(); };
        dialogs.system_preferences = run_system_preferences;
        dialogs.enter_role_password = enter_role_password;
    });
}
