/*
 * Computes the cells, texts and statistics copy of a status panel without touching a window. Init
 * fixes the panel's place and identity, SetStats picks the job's entry out of a statistics message
 * and hands over to the derived panel's Update, and draw_times adds the page, start and elapsed
 * texts at cells that compute_panel_layout worked out. Each panel remembers the last start time it
 * saw, while one clock shared by all panels gives the current time.
 */
#include "Win/views/JobStatusBase.h"

#include "core/CoreLog.h"
#include "foundation/TextCatalogue.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <cwchar>

PanelLayout compute_panel_layout(int x0, int y0, int width, int c, int h, int label_chars) {
    // Rows count from 1 and the first begins 2 below y0. With x0 = y0 = 0, width 300, c = 8, h =
    // 16 and label_chars = 8, label_end is 64, the fourth row runs from 50 to 66, and start and
    // elapsed share it as 18 to 156 and 156 to 295.
    const auto row_top = [&](int k) { return y0 + 2 + (k - 1) * h; };
    const int right = x0 + width - 3;
    const int label_end = x0 + label_chars * c;
    const int start_left = x0 + 2 + 2 * c;
    const int middle = start_left + (right - start_left - 2) / 2;
    PanelLayout l;
    l.title = {x0 + 2, row_top(1), label_end, row_top(2)};
    l.name = {label_end, row_top(1), right, row_top(2)};
    l.status = {label_end, row_top(2), right, row_top(3)};
    l.page = {x0 + 2, row_top(3), x0 + (label_chars - 1) * c, row_top(4)};
    l.progress = {label_end, row_top(3), right - 1, row_top(4) - 1};
    l.start = {start_left, row_top(4), middle, row_top(5)};
    l.elapsed = {middle, row_top(4), right - 2, row_top(5)};
    return l;
}

bool JobStatusBase::Init(int width, int char_width, int row_height, int x, int y, int32_t job_id, bool frame,
                         const std::wstring& name, const std::wstring& name2, int spare, int32_t printer_id) {
    if (initialised_)
        return false;
    width_ = width;
    char_width_ = char_width;
    row_height_ = row_height;
    x0_ = x;
    y0_ = y;
    job_id_ = job_id;
    frame_ = frame;
    name_ = name;
    name2_ = name2;
    spare_ = spare;
    printer_id_ = printer_id;
    entry_ = SchedulerJobStatsEntry();
    initialised_ = true;
    return true;
}

void JobStatusBase::SetStats(const SchedulerJobStatsMessage& stats, const JobRow* row) {
    // A job missing from the message only has the id in the copy cleared. The other fields keep
    // their last values, so readers must test job_id before using them.
    if (const SchedulerJobStatsEntry* found = stats.find_entry(job_id_))
        entry_ = *found;
    else
        entry_.job_id = 0;
    Update(row);
}

std::function<std::time_t()>& JobStatusBase::clock() {
    static std::function<std::time_t()> now = [] { return std::time(nullptr); };
    return now;
}

void JobStatusBase::draw_times(PanelDrawing& out, const PanelLayout& layout, int32_t page, std::time_t row_start,
                               bool with_times) {
    out.texts.push_back({layout.page, panel_page_text(page), true, false});
    if (!with_times)
        return;
    std::time_t start = row_start;
    if (start == 0)
        start = remembered_start_;
    else
        remembered_start_ = start;
    // With no start seen yet there is nothing to measure from.
    if (start == 0)
        return;
    out.texts.push_back({layout.start, panel_start_text(start), false, false});
    out.texts.push_back({layout.elapsed, panel_elapsed_text(static_cast<long long>(clock()() - start)), true, false});
}

namespace {

// A catalogue format with its arguments; a bad translation is logged once
// per use and shows nothing.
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

} // namespace

std::wstring panel_page_text(int32_t page) { return format_catalogue(926, page); }

std::wstring panel_start_text(std::time_t start) {
    std::tm local{};
    localtime_r(&start, &local);
    wchar_t buffer[128];
    // wcsftime returns 0 when the text does not fit the buffer, so the result is then empty and
    // the buffer is not read.
    const size_t length = std::wcsftime(buffer, std::size(buffer), get_text(927).c_str(), &local);
    return std::wstring(buffer, length);
}

std::wstring panel_elapsed_text(long long seconds) {
    // 3725 seconds gives 1, 2 and 5; hours are not wrapped at 24.
    const int h = static_cast<int>(seconds / 3600);
    const int m = static_cast<int>((seconds / 60) % 60);
    const int s = static_cast<int>(seconds % 60);
    return format_catalogue(928, h, m, s);
}
