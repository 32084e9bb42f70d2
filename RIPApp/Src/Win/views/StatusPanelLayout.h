#pragma once
// The arithmetic of the item status strip above the queue and of its job
// status panels: character and row sizes from the font, the three columns,
// the switch lines, the cells of a job panel, and the progress a panel
// shows. Pixels in the strip's coordinates.

#include "Win/layer/Rect.h"

#include <cstdint>
#include <ctime>

struct StripMetrics {
    int char_width = 0; // C: the capital-letter width
    int row_height = 0; // H: the line height, at least 17
};
// From the font: variable pitch widens the average character by half.
StripMetrics strip_metrics(bool variable_pitch, int average_char_width, int height,
                           int external_leading);

struct StripColumns {
    int col1 = 0;
    int col2 = 0;
    int col3 = 0;
    int job_width = 0; // W
    int content_height = 0;
};
StripColumns strip_columns(int client_width, const StripMetrics& metrics);

// The top of switch line k (1 spooling, 2 RIP'ing, 3 printing).
int switch_line_y(int k, int row_height);

// A panel's height, the job panel's and the printer panel's alike.
inline int panel_height(int row_height) {
    return 4 * row_height + 4;
}
// The strip's top pane height the main frame gives it.
inline int strip_pane_height(int line_height) {
    return 4 * (line_height < 17 ? 17 : line_height) + 6;
}

struct JobPanelCells {
    ui::Rect title;
    ui::Rect name;
    ui::Rect status;
    ui::Rect page;
    ui::Rect progress;
    ui::Rect start;
    ui::Rect elapsed;
};
JobPanelCells job_panel_cells(int x0, int y0, int width, int char_width, int row_height);

// The percentage shown: the link's progress wins over the RIP's; below 0
// (or not a number) 0, above 100 100.
double panel_progress(bool rip_active, double page_fraction, bool link_active,
                      double link_fraction);
// Whether the panel shows a determinate bar (else the barber pole).
inline bool panel_determinate(bool link_active, double percent) {
    return link_active || percent > 0;
}

struct ElapsedTime {
    long long hours = 0;
    int minutes = 0;
    int seconds = 0;
};
ElapsedTime elapsed_parts(std::time_t elapsed_seconds);
