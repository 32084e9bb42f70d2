#pragma once
// The panels of the two status windows, as plain objects: which panels
// there are, where they lie, when a hint rebuilds or refreshes them and what
// they draw. The printer status window keeps one PrinterStatusView per
// printer of the printer list; the RIP status window one JobStatusView per
// job of the Scheduler's latest statistics answer. The windows
// (CPrintStatusFrame.h, CRipStatusFrame.h) paint what Draw answers.
//
// Panels are 4 rows of H pixels plus 4 high and stacked from y = 1 with 2
// pixels between them; a line is drawn under each. User-interface thread
// only.

#include "Win/views/JobStatusView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHalvion6Doc;
class QPainter;
class QWidget;

// The width the panels get in a client area client_width wide: 5 character
// widths less, at most 100 and at least 45 of them.
int status_view_width(int client_width, int char_width);

class StatusPanelStack {
public:
    virtual ~StatusPanelStack() = default;

    // The window the panels draw into and put their progress controls in.
    void set_parent(QWidget* parent) { parent_ = parent; }

    // The metrics of the view's font and the panels' width.
    void set_metrics(int char_width, int row_height, int view_width);
    int char_width() const { return char_width_; }
    int row_height() const { return row_height_; }
    int view_width() const { return view_width_; }
    int content_height() const { return content_height_; }

    virtual void OnDocumentHint(CHalvion6Doc& document, int hint) = 0;
    virtual void Rebuild(CHalvion6Doc& document) = 0;
    virtual void Refresh(CHalvion6Doc& document) = 0;
    // The panels against their rows and a line under each, or with no
    // panels the empty text at (10, 10).
    void Draw(QPainter& painter);
    // Where the lines under the panels lie.
    std::vector<int> separator_ys() const;
    // The text shown without panels; empty while there are some.
    std::wstring shown_empty_text() const {
        return panels_.empty() ? empty_text() : std::wstring();
    }

    const std::vector<std::unique_ptr<JobStatusBase>>& panels() const { return panels_; }
    // Called whenever the panels were made again (the window re-creates
    // their progress controls and repaints).
    void set_rebuilt(std::function<void()> rebuilt) { rebuilt_ = std::move(rebuilt); }

protected:
    virtual std::wstring empty_text() const = 0;
    // The row a panel is drawn against; draws_without_row says whether a
    // panel without one is drawn at all.
    virtual const JobRow* row_of(const JobStatusBase& panel) const = 0;
    virtual bool draws_without_row() const = 0;
    void rebuilt() {
        if (rebuilt_)
            rebuilt_();
    }

    QWidget* parent_ = nullptr;
    CHalvion6Doc* document_ = nullptr;
    int char_width_ = 0;
    int row_height_ = 0;
    int view_width_ = 0;
    int content_height_ = 0;
    std::vector<std::unique_ptr<JobStatusBase>> panels_;

private:
    std::function<void()> rebuilt_;
};

// One panel per printer of the printer list, in list order.
class PrintStatusPanels final : public StatusPanelStack {
public:
    void OnDocumentHint(CHalvion6Doc& document, int hint) override;
    void Rebuild(CHalvion6Doc& document) override;
    void Refresh(CHalvion6Doc& document) override;

private:
    std::wstring empty_text() const override;
    const JobRow* row_of(const JobStatusBase& panel) const override;
    bool draws_without_row() const override { return true; }
};

// One panel per entry of the latest statistics, in their order.
class RipStatusPanels final : public StatusPanelStack {
public:
    void OnDocumentHint(CHalvion6Doc& document, int hint) override;
    void Rebuild(CHalvion6Doc& document) override;
    void Refresh(CHalvion6Doc& document) override;

private:
    std::wstring empty_text() const override;
    const JobRow* row_of(const JobStatusBase& panel) const override;
    bool draws_without_row() const override { return false; }
};

// The printer panel of a printer of a type: every type of this server shows
// its printers with a PrinterStatusView.
std::unique_ptr<JobStatusBase> create_printer_status_view();
