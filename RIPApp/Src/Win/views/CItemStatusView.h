#pragma once
// CItemStatusView: the read-only strip above the queue. It shows the three
// server switches (spooling, RIP'ing, printing), a spinner that turns on
// every engine tickle, and two panels of the document's selected job: its
// job panel and the panel its printer type makes for its printer. While no
// job is selected the printer column shows the status of the first printer.
// The panels take the document's latest job statistics.
//
// User-interface thread only.

#include "Win/layer/Document.h"
#include "Win/views/StatusPanelLayout.h"

#include <QFont>
#include <QWidget>

#include <memory>

class CHalvion6Doc;
class JobStatusBase;
class JobStatusView;
struct JobRow;

class CItemStatusView final : public QWidget, public ui::IView {
public:
    static constexpr int spinner_frames = 8;

    explicit CItemStatusView(CHalvion6Doc& document, QWidget* parent = nullptr);
    ~CItemStatusView() override;

    void OnInitialUpdate();
    void on_update(ui::IView* sender, int hint) override;
    void RefreshPanels();

    const StripMetrics& metrics() const { return metrics_; }
    const StripColumns& columns() const { return columns_; }
    int spinner_frame() const { return spinner_; }
    JobStatusView* job_panel() const { return job_panel_.get(); }
    JobStatusBase* printer_panel() const { return printer_panel_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void compute_layout();
    // Each makes its panel for the row when it has none; false when the
    // refresh stops there.
    bool make_job_panel(const JobRow& row);
    bool make_printer_panel(const JobRow& row);
    void fit_panel_height(const JobStatusBase& panel);
    void draw_panels(QPainter& painter);
    void invalidate_columns(int left, int right);

    CHalvion6Doc& document_;
    QFont font_;
    StripMetrics metrics_;
    StripColumns columns_;
    std::unique_ptr<JobStatusView> job_panel_;
    std::unique_ptr<JobStatusBase> printer_panel_;
    int spinner_ = 0;
};
