#include "Win/views/JobStatusView.h"

#include <cmath>

namespace {

constexpr int job_label_chars = 8;

// Percent of a fraction, 0 for one below 0 or not a number, 100 at most.
double clamp_percent(double fraction) {
    const double p = fraction * 100.0;
    if (!(p > 0.0))
        return 0.0;
    return p > 100.0 ? 100.0 : p;
}

} // namespace

bool JobStatusView::CreateControls() {
    if (controls_created_)
        return false;
    layout_ = compute_panel_layout(x0_, y0_, width_, char_width_, row_height_, job_label_chars);
    layout_done_ = true;
    progress_ = PanelProgress{layout_.progress, false, false, 0};
    controls_created_ = true;
    return true;
}

PanelDrawing JobStatusView::Draw(const JobRow* row) {
    PanelDrawing out;
    out.texts.push_back({layout_.title, title_, false, false});
    out.texts.push_back({layout_.name, name_, false, false});
    if (rip_active_)
        draw_times(out, layout_, entry_.rip_page, row != nullptr ? row->rip_start : 0, true);
    out.texts.push_back({layout_.status, status_text_, false, row != nullptr && row->error});
    if (frame_) {
        out.frame = true;
        out.frame_rect = ui::Rect::from_size(x0_, y0_, width_, GetHeight());
    }
    return out;
}

void JobStatusView::Update(const JobRow* row) {
    rip_active_ = entry_.rip && entry_.job_id != 0;
    link_active_ = entry_.linking && entry_.job_id != 0;
    if (rip_active_ || link_active_) {
        double p = 0;
        if (rip_active_)
            p = clamp_percent(entry_.rip_progress);
        if (link_active_)
            p = clamp_percent(entry_.link_progress);
        set_progress(p);
    } else {
        progress_.shown = false;
        progress_.busy = false;
    }
    status_text_ = row != nullptr ? row->state_text : std::wstring();
}

void JobStatusView::set_progress(double p) {
    const bool determinate = link_active_ || p > 0;
    if (determinate)
        progress_.position = static_cast<int>(p + 0.5);
    progress_.shown = true;
    progress_.busy = !determinate;
}
