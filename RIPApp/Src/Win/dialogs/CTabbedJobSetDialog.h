#pragma once
// CTabbedJobSetDialog: the job-settings dialog of one named job set, its
// name above the sheet. It edits a copy of the caller's record, which it
// never writes: after OK the caller takes settings() and stores the set.
// A read-only set opens with every control locked and OK disabled, so that
// Cancel is the only way out. No set is loaded into it: it has no "Load
// Job Set ..." of its own.
//
// User-interface thread only.

#include "Win/dialogs/WinTabbedJobDialog.h"

#include <string>

namespace job_set_dialog_id {
constexpr int set_name = 1340;
} // namespace job_set_dialog_id

class CTabbedJobSetDialog : public WinTabbedJobDialog {
public:
    CTabbedJobSetDialog(QWidget* parent, const JobSettings& settings, bool new_set, bool read_only);

    // Shown beside "Job Set:"; set before the modal run.
    std::wstring set_name;

    void show_change_report() override { show_titled_change_report(); }

protected:
    void on_init_dialog() override;
    void on_ok() override;
    void do_data_exchange(ui::DataExchange& dx) override;
};
