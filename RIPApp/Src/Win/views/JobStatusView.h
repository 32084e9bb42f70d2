#pragma once
// JobStatusView: the panel of one job being processed: its title, document
// path and state, and while it is rendered its page, start and elapsed
// times. The progress control is a busy bar while the page's fraction is
// still 0 and a bar of the fraction once it is above 0; a device link being
// computed always shows the bar of its fraction.
//
// User-interface thread only.

#include "Win/views/JobStatusBase.h"

class JobStatusView : public JobStatusBase {
public:
    void SetName(const std::wstring& title) { title_ = title; }

    bool CreateControls() override;
    PanelDrawing Draw(const JobRow* row) override;
    void Update(const JobRow* row) override;
    PanelProgress progress() const override { return progress_; }

private:
    void set_progress(double percent);

    bool layout_done_ = false;
    PanelLayout layout_;
    std::wstring title_;
    std::wstring status_text_;
    bool rip_active_ = false;
    bool link_active_ = false;
    bool controls_created_ = false;
    PanelProgress progress_;
};
