#pragma once
// Where a job-settings dialog puts its sheet of pages and what moves with
// it: the sheet keeps its size, is centred across the dialog's client area
// and starts at the top of its placeholder; the extra height is what the
// sheet needs beyond the placeholder (negative when it needs less), by
// which the dialog grows and the controls below the sheet move down. A
// sheet wider than the dialog (its tabs side by side need the room) widens
// it by the extra width, keeping the placeholder's margin on either side,
// and the buttons at the right move with the right edge. Plain arithmetic
// in pixels.

#include "Win/layer/Rect.h"

struct SheetPlacement {
    ui::Rect sheet;
    int extra_height = 0;
    int extra_width = 0; // never negative
};

SheetPlacement place_sheet_in(int client_width, const ui::Rect& placeholder, int sheet_width,
                              int sheet_height);
// A control below the sheet: moved down by the extra height and right by
// the extra width, same size.
ui::Rect shifted(const ui::Rect& control, int extra_height, int extra_width = 0);
// The dialog itself: same place, taller by the extra height and wider by
// the extra width.
ui::Rect grown(const ui::Rect& dialog, int extra_height, int extra_width = 0);
