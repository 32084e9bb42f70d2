#pragma once
// CTabbedProofDialog: the Print File dialog, the job-settings dialog of one
// job. It serves a file about to be queued, a queued job, a job of the job
// log and a job to be printed again, which differ only in the frame's four
// flags (WinTabbedJobDialog.h). Above the sheet: the job's file and input
// type; below it: the job's comment in red (hidden when blank, whole in
// its tool tip), "Load Job Set ..." and, for a queued job that is not
// being processed, the Hold box.
//
// OK (with the right to edit job parameters, and the page in front saved):
// the copy goes into the job unless the dialog is read-only, and the job is
// held or released when the Hold box was changed. Cancel changes nothing.
// The job is the caller's: the dialog neither frees nor queues it.
//
// User-interface thread only.

#include "Win/dialogs/WinTabbedJobDialog.h"

#include <string>

class CLabelEdit;
class QCheckBox;

namespace proof_dialog_id {
constexpr int file_name = 1051;
constexpr int file_type = 1052;
constexpr int comment = 1129;
constexpr int hold = 1273;
} // namespace proof_dialog_id

class CTabbedProofDialog : public WinTabbedJobDialog {
public:
    CTabbedProofDialog(QWidget* parent, Job& job, bool new_job, bool editable, bool fast_reprint,
                       bool from_log);

    void fill_file_status();
    void show_change_report() override;

    bool initial_hold() const { return initial_hold_; }

protected:
    void on_init_dialog() override;
    void on_ok() override;
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    CLabelEdit* comment_line_;
    QCheckBox* hold_box_;
    std::wstring file_name_;
    std::wstring file_type_;
    std::wstring comment_;
    bool initial_hold_ = false;
};
