#pragma once
// Where a job-settings dialog puts its sheet of pages and what moves with
// it: the sheet keeps its size, is centred across the dialog's client area
// and starts at the top of its placeholder; the extra height is what the
// sheet needs beyond the placeholder (negative when it needs less), by
// which the dialog grows and the controls below the sheet move down. Plain
// arithmetic in pixels.

#include "Win/layer/Rect.h"

struct SheetPlacement {
    ui::Rect sheet;
    int extra_height = 0;
};

SheetPlacement place_sheet_in(int client_width, const ui::Rect& placeholder, int sheet_width, int sheet_height);
// A control below the sheet: moved down by the extra height, same size.
ui::Rect shifted(const ui::Rect& control, int extra_height);
// The dialog itself: same place and width, taller by the extra height.
ui::Rect grown(const ui::Rect& dialog, int extra_height);
