/*
 * Computes sizes and positions for the status strip and the job panels from plain numbers, keeping
 * no state. The metrics taken from the font set the columns, and a character width and row height
 * likewise set the cells of a job panel. Two further functions limit a percentage and split a
 * duration.
 */
#include "Win/views/StatusPanelLayout.h"

#include <algorithm>
#include <cmath>

StripMetrics strip_metrics(bool variable_pitch, int average_char_width, int height,
                           int external_leading) {
    StripMetrics metrics;
    // Integer division rounds down: an average width of 7 gives 21 / 2 = 10 for variable pitch and
    // 7 for fixed.
    metrics.char_width = (variable_pitch ? 3 : 2) * average_char_width / 2;
    const int line = height + external_leading;
    metrics.row_height = line < 17 ? 17 : line;
    return metrics;
}

StripColumns strip_columns(int client_width, const StripMetrics& m) {
    StripColumns c;
    const int C = m.char_width;
    c.content_height = 4 * m.row_height + 4;
    c.col1 = 9 * C + 2;
    // One third of the client width, held between 42 and 100 characters. With C = 10 and a width
    // of 900, 300 is raised to 420, so col2 is 92 + 420 = 512 and col3 is 92 + 840 + 4 = 936.
    c.job_width = client_width / 3;
    if (c.job_width > 100 * C)
        c.job_width = 100 * C;
    if (c.job_width < 42 * C)
        c.job_width = 42 * C;
    c.col2 = c.col1 + c.job_width;
    c.col3 = c.col1 + 2 * c.job_width + 4;
    return c;
}

int switch_line_y(int k, int row_height) {
    return k * (row_height + row_height / 10);
}

JobPanelCells job_panel_cells(int x0, int y0, int width, int C, int H) {
    const auto row_top = [&](int k) { return y0 + 2 + (k - 1) * H; };
    const auto row_bottom = [&](int k) { return y0 + 2 + k * H; };
    const int R = x0 + width - 3;
    const int L = x0 + 2 + 2 * C;
    const int M = L + (R - L - 2) / 2;
    JobPanelCells cells;
    cells.title = {x0 + 2, row_top(1), x0 + 8 * C, row_bottom(1)};
    cells.name = {x0 + 8 * C, row_top(1), R, row_bottom(1)};
    cells.status = {x0 + 8 * C, row_top(2), R, row_bottom(2)};
    cells.page = {x0 + 2, row_top(3), x0 + 7 * C, row_bottom(3)};
    cells.progress = {x0 + 8 * C, row_top(3), R - 1, row_bottom(3) - 1};
    cells.start = {L, row_top(4), M, row_bottom(4)};
    cells.elapsed = {M, row_top(4), R - 2, row_bottom(4)};
    return cells;
}

double panel_progress(bool rip_active, double page_fraction, bool link_active,
                      double link_fraction) {
    double p = 0;
    if (rip_active)
        p = page_fraction * 100;
    if (link_active)
        p = link_fraction * 100;
    // NaN compares false with 0, so it needs a test of its own.
    if (std::isnan(p) || p < 0)
        return 0;
    return std::min(p, 100.0);
}

// 3725 seconds become 1 hour, 2 minutes and 5 seconds; hours run on past 24.
ElapsedTime elapsed_parts(std::time_t e) {
    return {static_cast<long long>(e / 3600), static_cast<int>((e / 60) % 60),
            static_cast<int>(e % 60)};
}
