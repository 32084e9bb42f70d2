#include "Win/dialogs/JobDialogs.h"

#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/views/CHalvion6View.h"

void install_job_dialogs() {
    CHalvion6View::install_job_sheet([](QWidget* owner, Job& job, bool is_new, bool editable) {
        CTabbedProofDialog dialog(owner, job, is_new, editable, false, false);
        return dialog.do_modal() == ui::id_ok;
    });
}
