/*
 * Turns an item's measured rectangles into the areas to fill, draw and clip. The highlight is
 * settled first, because columns_clip takes it into account; the columns after 0 are then laid
 * side by side from column 0's right edge.
 */
#include "Win/views/ListItemLayout.h"

#include "Win/layer/ItemState.h"

#include <algorithm>

ListItemLayout layout_list_item(const ListItemGeometry& g, int mode) {
    ListItemLayout out;
    switch (mode) {
    case static_cast<int>(HighlightMode::label_text):
        out.highlight = g.label;
        // Narrow the highlight only when text plus margin ends inside the label: left 20, text
        // width 50 and margin 6 give 76 in a label that ends at 100.
        if (g.label.left + g.label_text_width + g.margin < g.label.right)
            out.highlight.right = g.label.left + g.label_text_width + g.margin;
        break;
    case static_cast<int>(HighlightMode::all_columns):
        out.highlight = {g.label.left, g.bounds.top, g.bounds.right, g.bounds.bottom};
        break;
    case static_cast<int>(HighlightMode::full_row):
        out.highlight = {g.label.left, g.bounds.top, g.client_right, g.bounds.bottom};
        break;
    default:
        out.highlight = g.label;
        break;
    }

    const int width0 = g.column_widths.empty() ? 0 : g.column_widths.front();
    out.column0 = {g.bounds.left, g.bounds.top, g.bounds.left + width0, g.bounds.bottom};
    out.label_text = {g.label.left + g.margin / 2, g.label.top, g.label.right - g.margin,
                      g.label.bottom};
    out.columns_clip = g.bounds;
    // A full-row highlight can reach past the item, so the clip is widened to match it.
    out.columns_clip.right = std::max(g.bounds.right, out.highlight.right);

    ui::Rect cell = out.column0;
    // With the item at left 0, widths 100, 50 and 30 give cells 100 to 150 and 150 to 180.
    for (size_t n = 1; n < g.column_widths.size(); ++n) {
        cell.left = cell.right;
        cell.right += g.column_widths[n];
        out.cells.push_back(cell);
        out.texts.push_back({cell.left + g.margin, cell.top, cell.right - g.margin, cell.bottom});
    }
    return out;
}

bool is_item_highlighted(uint32_t state, bool control_has_focus, bool show_selection_always) {
    return (state & ui::item_state::drop_highlighted) != 0 ||
           ((state & ui::item_state::selected) != 0 &&
            (control_has_focus || show_selection_always));
}
