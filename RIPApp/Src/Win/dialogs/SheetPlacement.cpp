/*
 * Computes where the sheet goes and how far the dialog and its other controls must follow.
 */
#include "Win/dialogs/SheetPlacement.h"

#include <algorithm>

SheetPlacement place_sheet_in(int client_width, const ui::Rect& placeholder, int sheet_width,
                              int sheet_height) {
    SheetPlacement placed;
    // With a client width of 400, a left margin of 10 and a sheet 420 wide, the extra width is 420
    // + 20 - 400 = 40 and the sheet starts at (440 - 420) / 2 = 10. A sheet 300 wide needs nothing
    // extra and starts at 50.
    placed.extra_width = std::max(0, sheet_width + 2 * placeholder.left - client_width);
    placed.sheet = ui::Rect::from_size((client_width + placed.extra_width - sheet_width) / 2,
                                       placeholder.top, sheet_width, sheet_height);
    placed.extra_height = sheet_height - placeholder.height();
    return placed;
}

ui::Rect shifted(const ui::Rect& control, int extra_height, int extra_width) {
    return {control.left + extra_width, control.top + extra_height, control.right + extra_width,
            control.bottom + extra_height};
}

ui::Rect grown(const ui::Rect& dialog, int extra_height, int extra_width) {
    return {dialog.left, dialog.top, dialog.right + extra_width, dialog.bottom + extra_height};
}
