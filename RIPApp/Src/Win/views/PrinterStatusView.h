#pragma once
// PrinterStatusView: the panel of one printer: its name (or its type's
// device name), the document it prints, the plug-in's live status text (red
// when the plug-in reports a fault), and while a job prints its page, a bar
// of the page's progress and the start and elapsed times.
//
// The printer is read through the printer list's access on each draw, so
// the status is live even while the printer is idle. User-interface thread
// only.

#include "Win/views/JobStatusBase.h"

class PrinterStatusView : public JobStatusBase {
public:
    bool CreateControls() override;
    PanelDrawing Draw(const JobRow* row) override;
    void Update(const JobRow* row) override;
    PanelProgress progress() const override { return progress_; }

private:
    bool controls_created_ = false;
    PanelLayout layout_;
    PanelProgress progress_;
};
