#pragma once
// The status panels of the selected job: JobStatusBase, what every panel
// has (its place in its owner window, the job, the latest statistics entry
// of the job), and JobStatusView, the job panel: the title and document, the
// job's state, the page being rendered with a progress bar (or the barber
// pole while no fraction is known), and the start and elapsed times.
// Panels are no windows: they draw into their owner's painter and own the
// progress controls they put in it.
//
// User-interface thread only.

#include "Win/views/StatusPanelLayout.h"
#include "foundation/SchedulerMessages.h"

#include <QPointer>

#include <ctime>
#include <optional>
#include <string>

class CBarberPole;
class QPainter;
class QProgressBar;
class QWidget;
struct JobRow;

// The panel formats of the catalogue: the page (926), the start time (927,
// strftime) and the elapsed hours, minutes and seconds (928). A translation
// that does not fit its arguments gives an error line and no text.
std::wstring panel_page_text(int32_t page);
std::wstring panel_start_text(std::time_t start);
std::wstring panel_elapsed_text(long long seconds);

// The clock the panels measure elapsed times with; tests set their own.
extern std::time_t (*panel_clock)();

// The start and elapsed texts of a running panel. start is the row's, 0
// while the job has none yet: the start the panel saw last (remembered)
// stands in for it, and before any was seen there is no time to show.
struct PanelTimeTexts {
    std::wstring start;
    std::wstring elapsed;
};
std::optional<PanelTimeTexts> panel_time_texts(std::time_t start, std::time_t& remembered);

// A panel's progress bar, 0 to 100, over its cell in parent; hidden until
// the panel has a fraction to show.
QProgressBar* make_panel_progress(QWidget* parent, const ui::Rect& cell);

class JobStatusBase {
public:
    virtual ~JobStatusBase() = default;

    // False when already initialised.
    bool Init(QWidget* parent, int width, int char_width, int row_height, int x, int y,
              int32_t job_id, bool frame, const std::wstring& name, const std::wstring& name2,
              int spare, int32_t printer_id);
    // The job's entry of stats, or none (job id 0); then Update.
    void SetStats(const SchedulerJobStatsMessage& stats, const JobRow* row);

    virtual int GetHeight() const { return panel_height(row_height_); }
    virtual bool CreateControls() = 0;
    virtual void Draw(QPainter& painter, const JobRow* row) = 0;
    virtual void Update(const JobRow* row) = 0;

    int32_t job_id() const { return job_id_; }
    int32_t printer_id() const { return printer_id_; }
    void set_printer_id(int32_t id) { printer_id_ = id; }
    const std::wstring& name2() const { return name2_; }
    void set_name2(const std::wstring& name) { name2_ = name; }
    const SchedulerJobStatsEntry& entry() const { return entry_; }

protected:
    bool initialised_ = false;
    QWidget* parent_ = nullptr;
    int width_ = 0;
    int char_width_ = 0;
    int row_height_ = 0;
    int x_ = 0;
    int y_ = 0;
    int32_t job_id_ = 0;
    int spare_ = 0;
    int32_t printer_id_ = 0;
    bool frame_ = false;
    std::wstring name_;
    std::wstring name2_;
    SchedulerJobStatsEntry entry_;
};

class JobStatusView final : public JobStatusBase {
public:
    ~JobStatusView() override;

    void SetName(const std::wstring& title) { title_ = title; }
    bool CreateControls() override;
    void Draw(QPainter& painter, const JobRow* row) override;
    void Update(const JobRow* row) override;

    const JobPanelCells& cells() const { return cells_; }
    bool shows_progress() const { return progress_shown_; }
    bool determinate() const { return determinate_; }
    CBarberPole* barber_pole() const;
    QProgressBar* progress_bar() const;
    const std::wstring& status_text() const { return status_; }

private:
    void SetProgress(double percent);
    void invalidate(const ui::Rect& cell, bool erase);

    bool layout_done_ = false;
    bool progress_shown_ = false;
    bool determinate_ = false;
    std::wstring title_;
    std::wstring status_;
    JobPanelCells cells_;
    QPointer<QProgressBar> progress_;
    QPointer<CBarberPole> pole_;
    bool rip_active_ = false;
    bool link_active_ = false;
    bool controls_made_ = false;
    std::time_t remembered_start_ = 0;
};
