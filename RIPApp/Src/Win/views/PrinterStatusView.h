#pragma once
// PrinterStatusView: the panel of one printer: its name (or its type's
// device name), the document it prints, the plug-in's live status text (red
// when the plug-in reports a fault), and while a job prints its page, a bar
// of the page's progress and the start and elapsed times.
//
// The printer is read through the printer list's access on each draw, so
// the status is live even while the printer is idle. What a draw shows is
// answered as texts in cells (texts), which Draw paints. User-interface
// thread only.

#include "Win/views/JobStatusView.h"

#include <QPointer>

#include <ctime>
#include <string>
#include <vector>

class QProgressBar;

// One text of a panel: single line, no prefix, an ellipsis where it does
// not fit.
struct PanelText {
    ui::Rect cell;
    std::wstring text;
    bool right_aligned = false;
    bool red = false;
};

// The cells of a printer panel: its label column is 11 character widths
// wide (a job panel's 8), its page cell 10.
JobPanelCells printer_panel_cells(int x0, int y0, int width, int char_width, int row_height);

class PrinterStatusView final : public JobStatusBase {
public:
    ~PrinterStatusView() override;

    bool CreateControls() override;
    void Draw(QPainter& painter, const JobRow* row) override;
    void Update(const JobRow* row) override;

    std::vector<PanelText> texts(const JobRow* row);
    const JobPanelCells& cells() const { return cells_; }
    bool shows_progress() const { return shown_; }
    QProgressBar* progress_bar() const;
    void set_job_id(int32_t id) { job_id_ = id; }
    void set_name(const std::wstring& name) { name_ = name; }
    const std::wstring& name() const { return name_; }
    int x() const { return x_; }
    int y() const { return y_; }

private:
    bool controls_made_ = false;
    bool shown_ = false;
    JobPanelCells cells_;
    QPointer<QProgressBar> progress_;
    std::time_t remembered_start_ = 0;
};
