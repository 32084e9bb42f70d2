#include "Win/dialogs/SheetPlacement.h"

SheetPlacement place_sheet_in(int client_width, const ui::Rect& placeholder, int sheet_width, int sheet_height) {
    SheetPlacement placed;
    placed.sheet = ui::Rect::from_size((client_width - sheet_width) / 2, placeholder.top, sheet_width, sheet_height);
    placed.extra_height = sheet_height - placeholder.height();
    return placed;
}

ui::Rect shifted(const ui::Rect& control, int extra_height) {
    return {control.left, control.top + extra_height, control.right, control.bottom + extra_height};
}

ui::Rect grown(const ui::Rect& dialog, int extra_height) {
    return {dialog.left, dialog.top, dialog.right, dialog.bottom + extra_height};
}
