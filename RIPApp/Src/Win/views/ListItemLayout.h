#pragma once
// Where the owner-drawn list (CMyListControl) paints one item: the
// rectangle its highlight fills, where column 0's images and label go, and
// the cells of the other columns with their text rectangles. Plain
// arithmetic over the item's rectangles, so it is checked without a window.

#include "Win/layer/Rect.h"

#include <cstdint>
#include <vector>

// How far a selected item's highlight reaches.
enum class HighlightMode : int {
    label_text = 0,  // the first column's text and a margin
    all_columns = 1, // from the first column's label to the item's end
    full_row = 2,    // from the first column's label to the client area's right edge
};

struct ListItemGeometry {
    ui::Rect bounds; // the whole item
    ui::Rect label;  // column 0 after its images
    int client_right = 0;
    std::vector<int> column_widths; // every column, 0 first
    int label_text_width = 0;       // the first column's text in the list's font
    int margin = 0;                 // twice the width of a blank in that font
};

struct ListItemLayout {
    ui::Rect highlight;          // filled with the highlight or the window colour
    ui::Rect column0;            // images and label are clipped to it
    ui::Rect label_text;         // the first column's text
    ui::Rect columns_clip;       // the other columns are clipped to it
    std::vector<ui::Rect> cells; // columns 1 and up
    std::vector<ui::Rect> texts; // their texts, a margin inside each side
};

// mode is an int as the control keeps it: a value outside the three modes
// highlights the label alone.
ListItemLayout layout_list_item(const ListItemGeometry& geometry, int mode);

// Drop targets always; selected items while the control has the focus or
// shows its selection always.
bool is_item_highlighted(uint32_t state, bool control_has_focus, bool show_selection_always);
