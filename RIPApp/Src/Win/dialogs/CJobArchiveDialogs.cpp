/*
 * Each command runs in two stages: a modal file dialog gathers the path and options, and only if
 * it ends with OK does a progress window take them over and do the copy. The file dialog is a
 * local object, so its answers are read before the function returns.
 */
#include "Win/dialogs/CJobArchiveDialogs.h"

#include "Win/dialogs/CJobArchiveDialog.h"
#include "Win/dialogs/CJobArchiveExportDialog.h"
#include "Win/dialogs/CJobArchiveImportDialog.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/QueueStrings.h"

void export_job_archive(QWidget*, const Job& job) {
    // Without a parent, as the progress window after it: both outlive the
    // window the command came from.
    CJobArchiveExportDialog dialog(job, queue_text::archive_extension, queue_text::archive_filter,
                                   nullptr);
    if (dialog.do_modal() != ui::id_ok)
        return;
    CJobArchiveDialog::start_export(dialog.get_path_name(), job, dialog.get_include_original(),
                                    dialog.get_include_intermediate());
}

void import_job_archive(QWidget* owner) {
    CJobArchiveImportDialog dialog(queue_text::archive_extension, queue_text::archive_filter,
                                   nullptr);
    if (dialog.do_modal() != ui::id_ok)
        return;
    const int mode = dialog.get_import_mode();
    // The mode is still 0 when the chosen file did not open as an archive, so the command ends
    // here with a warning.
    if (mode == CJobArchiveImportDialog::mode_none) {
        ui::message_box(owner, queue_text::not_an_archive, L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    // Fast reprint passes true and true, reprocess true and false, job log false and false.
    CJobArchiveDialog::start_import(dialog.get_path_name(),
                                    mode == CJobArchiveImportDialog::mode_fast_reprint ||
                                        mode == CJobArchiveImportDialog::mode_reprocess,
                                    mode == CJobArchiveImportDialog::mode_fast_reprint);
}
