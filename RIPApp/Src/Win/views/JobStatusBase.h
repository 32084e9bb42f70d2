#pragma once
// JobStatusBase: a status panel of one job or printer, drawn into the view
// that stacks it (the RIP status and printer status windows). A panel is a
// plain object: it keeps its place, its copy of the job's statistics entry
// and the state of its progress control, and answers what to draw as texts
// in cells. The view that owns it paints those and keeps a progress control
// per panel in step with progress(), so all the arithmetic is reachable
// without a window.
//
// Call order: Init once, CreateControls once, then SetStats (which calls
// Update) and Draw as often as the view likes. User-interface thread only.

#include "Win/layer/Rect.h"
#include "Win/views/JobRow.h"
#include "foundation/SchedulerMessages.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// One text of a panel as the view paints it: single line, no prefix, an
// ellipsis where it does not fit.
struct PanelText {
    ui::Rect cell;
    std::wstring text;
    bool right_aligned = false;
    bool red = false;
};

// What a panel draws: its texts and, with the frame flag, a dotted border.
struct PanelDrawing {
    std::vector<PanelText> texts;
    bool frame = false;
    ui::Rect frame_rect;
};

// The progress control of a panel: hidden, a moving busy bar, or a bar at
// position 0..100.
struct PanelProgress {
    ui::Rect rect;
    bool shown = false;
    bool busy = false;
    int position = 0;
};

// The cells of a panel's four text rows. label_chars is where the label
// column ends, in character widths (8 for a job panel, 11 for a printer's).
struct PanelLayout {
    ui::Rect title, name, status, page, progress, start, elapsed;
};
PanelLayout compute_panel_layout(int x0, int y0, int width, int char_width, int row_height, int label_chars);

class JobStatusBase {
public:
    virtual ~JobStatusBase() = default;

    // False when already initialised.
    bool Init(int width, int char_width, int row_height, int x, int y, int32_t job_id, bool frame,
              const std::wstring& name, const std::wstring& name2, int spare, int32_t printer_id);
    // The entry of the panel's job (job id 0 in the copy when there is none),
    // then Update (row).
    void SetStats(const SchedulerJobStatsMessage& stats, const JobRow* row);

    virtual int GetHeight() const { return 4 * row_height_ + 4; }
    virtual bool CreateControls() = 0;
    virtual PanelDrawing Draw(const JobRow* row) = 0;
    virtual void Update(const JobRow* row) = 0;
    virtual PanelProgress progress() const = 0;

    int32_t job_id() const { return job_id_; }
    int32_t printer_id() const { return printer_id_; }
    void set_printer_id(int32_t id) { printer_id_ = id; }
    void set_job_id(int32_t id) { job_id_ = id; }
    const std::wstring& name() const { return name_; }
    void set_name_text(const std::wstring& name) { name_ = name; }
    const std::wstring& second_name() const { return name2_; }
    const SchedulerJobStatsEntry& entry() const { return entry_; }
    int x() const { return x0_; }
    int y() const { return y0_; }

    // The clock the elapsed times are measured with; tests set their own.
    static std::function<std::time_t()>& clock();

protected:
    // The page cell, and with with_times the start and elapsed cells of a
    // running job: the row's start time, else the one this panel saw last;
    // none while neither is known.
    void draw_times(PanelDrawing& out, const PanelLayout& layout, int32_t page, std::time_t row_start,
                    bool with_times);

    bool initialised_ = false;
    int width_ = 0;
    int char_width_ = 0;
    int row_height_ = 0;
    int x0_ = 0;
    int y0_ = 0;
    int32_t job_id_ = 0;
    int spare_ = 0;
    int32_t printer_id_ = 0;
    bool frame_ = false;
    std::wstring name_;
    std::wstring name2_;
    SchedulerJobStatsEntry entry_;
    std::time_t remembered_start_ = 0;
};

// The three panel formats of the catalogue: the page (926), the start time
// (927, strftime) and the elapsed hours, minutes and seconds (928). A
// translation that does not fit its arguments gives an error line and no text.
std::wstring panel_page_text(int32_t page);
std::wstring panel_start_text(std::time_t start);
std::wstring panel_elapsed_text(long long seconds);
