#pragma once
// CProofTabPagePreview: the Preview page of the job-settings dialogs:
// whether the job is held for preview after ripping (one box for the
// create-preview and the hold-for-preview flags, written at once), and,
// for a dialog with a job, the preview window (WinPreviewWnd.h) with page
// browsing and the external previewer a button away.
//
// The page loads itself when it is turned to (reset_page); the current
// page survives turning away. Page numbers typed outside the job's pages
// are clamped, never refused; 0 or what is not a number puts the current
// page back when the edit is left. The preview window is made once, bound
// to the job and the settings copy as they are then.
//
// User-interface thread only.

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <string>

class WinPreviewWnd;

namespace preview_page_id {
constexpr int previous = 755;
constexpr int source_file = 1054;
constexpr int page = 1080;
constexpr int placeholder = 1106;
constexpr int next = 1203;
constexpr int hold = 1204;
constexpr int full_preview = 1239;
} // namespace preview_page_id

class CProofTabPagePreview : public WinRIPPropertyPage {
public:
    CProofTabPagePreview();

    // Makes the preview window the first time the page sees a job.
    void attach(WinTabbedJobDialog* owner, JobSettings* settings, OptionModel* model, Job* job,
                InputMethod* input_method, bool new_job, bool read_only, bool fast_reprint,
                bool from_log) override;
    void reset_page() override;
    bool save_page() override;
    bool on_set_active() override;

    // Null without a job.
    WinPreviewWnd* preview() const { return preview_; }
    int current_page() const { return current_page_; }

protected:
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int page_count() const;
    void update_arrows();
    void step(int by);
    // The typed page, clamped to the job's pages, shown.
    void go_to_typed_page();
    void page_left();
    void page_typed();

    WinPreviewWnd* preview_ = nullptr; // child of the page
    std::wstring source_file_;
    int hold_ = 0;
    int32_t current_page_ = 0;
};
