/*
 * Paints a job panel straight into its owner's painter and runs the two progress widgets laid over
 * it. SetStats copies the job's entry and calls Update, which derives the rip and link flags,
 * switches the widgets through SetProgress and marks cells for repainting; Draw later reads those
 * flags and the stored status text. Init must come before CreateControls, because that needs the
 * parent and computes the cells that Update and Draw use.
 */
#include "Win/views/JobStatusView.h"

#include "Win/layer/QtRect.h"

#include "Win/forms/JobRow.h"
#include "Win/views/CBarberPole.h"
#include "core/CoreLog.h"
#include "foundation/TextCatalogue.h"

#include <QPainter>
#include <QProgressBar>
#include <QWidget>

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <cwchar>
#include <iterator>

namespace {

using ui::to_qrect;

void draw_cell(QPainter& painter, const ui::Rect& cell, const std::wstring& text,
               bool right_aligned) {
    const QRect box = to_qrect(cell);
    const QString shown = painter.fontMetrics().elidedText(QString::fromStdWString(text),
                                                           Qt::ElideRight, box.width());
    painter.drawText(box,
                     Qt::TextSingleLine | Qt::AlignVCenter |
                         (right_aligned ? Qt::AlignRight : Qt::AlignLeft),
                     shown);
}

// A catalogue format with its arguments; a bad translation is logged and
// shows nothing.
template <typename... Args>
std::wstring format_catalogue(uint32_t id, const Args&... args) {
    const std::wstring format = get_text(id);
    try {
        return fmt::sprintf(format, args...);
    } catch (const std::exception&) {
        log_error_line(L"The text " + std::to_wstring(id) + L" is not a valid format: " + format);
        return {};
    }
}

std::time_t system_clock() {
    return std::time(nullptr);
}

} // namespace

std::time_t (*panel_clock)() = system_clock;

std::wstring panel_page_text(int32_t page) {
    return format_catalogue(926, page);
}

std::wstring panel_start_text(std::time_t start) {
    std::tm local{};
    localtime_r(&start, &local);
    wchar_t buffer[128];
    const size_t length = std::wcsftime(buffer, std::size(buffer), get_text(927).c_str(), &local);
    return std::wstring(buffer, length);
}

std::wstring panel_elapsed_text(long long seconds) {
    const ElapsedTime e = elapsed_parts(static_cast<std::time_t>(seconds));
    return format_catalogue(928, static_cast<int>(e.hours), e.minutes, e.seconds);
}

std::optional<PanelTimeTexts> panel_time_texts(std::time_t start, std::time_t& remembered) {
    // remembered belongs to the caller and is updated here. A start of 0 with remembered at 1000
    // and the clock at 1060 still gives 60 elapsed seconds, while 0 in both gives no texts.
    if (start == 0)
        start = remembered;
    else
        remembered = start;
    if (start == 0)
        return std::nullopt;
    return PanelTimeTexts{panel_start_text(start),
                          panel_elapsed_text(static_cast<long long>(panel_clock() - start))};
}

bool JobStatusBase::Init(QWidget* parent, int width, int char_width, int row_height, int x, int y,
                         int32_t job_id, bool frame, const std::wstring& name,
                         const std::wstring& name2, int spare, int32_t printer_id) {
    if (initialised_)
        return false;
    parent_ = parent;
    width_ = width;
    char_width_ = char_width;
    row_height_ = row_height;
    x_ = x;
    y_ = y;
    job_id_ = job_id;
    frame_ = frame;
    name_ = name;
    name2_ = name2;
    spare_ = spare;
    printer_id_ = printer_id;
    entry_ = SchedulerJobStatsEntry{};
    initialised_ = true;
    return true;
}

void JobStatusBase::SetStats(const SchedulerJobStatsMessage& stats, const JobRow* row) {
    // When the job is missing from stats only the id is cleared and the rest of the entry goes
    // stale, which is why Update tests job_id along with the rip and linking flags.
    if (const SchedulerJobStatsEntry* found = stats.find_entry(job_id_))
        entry_ = *found;
    else
        entry_.job_id = 0;
    Update(row);
}

JobStatusView::~JobStatusView() {
    // The parent widget also owns both controls and may have destroyed them first. QPointer turns
    // null in that case, so the delete does nothing instead of freeing them twice.
    delete progress_.data();
    delete pole_.data();
}

CBarberPole* JobStatusView::barber_pole() const {
    return pole_.data();
}
QProgressBar* JobStatusView::progress_bar() const {
    return progress_.data();
}

bool JobStatusView::CreateControls() {
    // Fails on a second call, or before Init has supplied the parent that both widgets are created
    // in.
    if (controls_made_ || parent_ == nullptr)
        return false;
    if (!layout_done_) {
        cells_ = job_panel_cells(x_, y_, width_, char_width_, row_height_);
        layout_done_ = true;
    }
    pole_ = new CBarberPole(parent_);
    pole_->setGeometry(to_qrect(cells_.progress));
    pole_->hide();
    progress_ = make_panel_progress(parent_, cells_.progress);
    controls_made_ = true;
    return true;
}

void JobStatusView::invalidate(const ui::Rect& cell, bool) {
    if (parent_ != nullptr)
        parent_->update(to_qrect(cell));
}

void JobStatusView::Update(const JobRow* row) {
    // Both flags must be set before SetProgress, which reads link_active_, and before the next
    // paint, where Draw reads rip_active_.
    rip_active_ = entry_.rip && entry_.job_id != 0;
    link_active_ = entry_.linking && entry_.job_id != 0;
    if (rip_active_ || link_active_) {
        SetProgress(
            panel_progress(rip_active_, entry_.rip_progress, link_active_, entry_.link_progress));
        invalidate(cells_.start, false);
        invalidate(cells_.elapsed, false);
        invalidate(cells_.page, false);
    } else {
        if (pole_) {
            pole_->hide();
            pole_->Run(false);
        }
        if (progress_)
            progress_->hide();
        progress_shown_ = false;
        // One rectangle from the top of the page cell to the foot of the panel takes in the page,
        // progress and time cells, so texts left from the finished job disappear with the next
        // paint.
        invalidate({x_ + 2, cells_.page.top, cells_.name.right, y_ + GetHeight() - 1}, true);
    }
    status_ = row != nullptr ? row->state_text : std::wstring();
    invalidate(cells_.status, false);
}

void JobStatusView::SetProgress(double percent) {
    const bool determinate = panel_determinate(link_active_, percent);
    // Adding 0.5 before the cast rounds to the nearest whole percent: 42.6 becomes 43 and 42.4
    // stays 42.
    if (determinate && progress_)
        progress_->setValue(static_cast<int>(percent + 0.5));
    // Only a change between bar and pole, or the first showing after Update has hidden them, goes
    // on to switch widgets. Otherwise each statistics message would hide, show and start them
    // again.
    if (progress_shown_ && determinate == determinate_)
        return;
    progress_shown_ = true;
    determinate_ = determinate;
    if (!pole_ || !progress_)
        return;
    if (determinate) {
        pole_->hide();
        progress_->show();
        pole_->Run(false);
    } else {
        progress_->hide();
        pole_->show();
        pole_->Run(true);
    }
}

void JobStatusView::Draw(QPainter& painter, const JobRow* row) {
    draw_cell(painter, cells_.title, title_, false);
    draw_cell(painter, cells_.name, name_, false);
    if (rip_active_) {
        draw_cell(painter, cells_.page, panel_page_text(entry_.rip_page), true);
        // A missing row counts as start 0, so the remembered start keeps the times on the panel.
        if (const std::optional<PanelTimeTexts> times =
                panel_time_texts(row != nullptr ? row->rip_start : 0, remembered_start_)) {
            draw_cell(painter, cells_.start, times->start, false);
            draw_cell(painter, cells_.elapsed, times->elapsed, true);
        }
    } else if (pole_) {
        pole_->Run(false);
    }
    const QPen old = painter.pen();
    // Only the status text turns red. The saved pen is put back afterwards, so the colour does not
    // leak into what the owner paints next with the same painter.
    if (row != nullptr && row->error)
        painter.setPen(QColor(255, 0, 0));
    draw_cell(painter, cells_.status, status_, false);
    painter.setPen(old);
    if (frame_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(x_, y_, width_, GetHeight());
        painter.setPen(old);
    }
}

QProgressBar* make_panel_progress(QWidget* parent, const ui::Rect& cell) {
    auto* progress = new QProgressBar(parent);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setGeometry(to_qrect(cell));
    progress->hide();
    return progress;
}
