// Where the queue's owner-drawn list paints an item: the highlight of each
// mode, the label and the cells with their margins, and when an item counts
// as highlighted at all.

#include "Win/views/ListItemLayout.h"
#include "Win/layer/ItemState.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// Three columns of 100, 60 (right-aligned in the queue) and 80 pixels, a
// 16-pixel item image before the label, a 6-pixel margin (two blanks).
ListItemGeometry geometry(int client_right, int text_width) {
    ListItemGeometry g;
    // The right edge, 240, is the sum of the three column widths, so "the item's end" and the end
    // of the last column are the same place in these cases.
    g.bounds = {0, 20, 240, 38};
    g.label = {16, 20, 100, 38};
    g.client_right = client_right;
    g.column_widths = {100, 60, 80};
    g.label_text_width = text_width;
    g.margin = 6;
    return g;
}

TEST(ListItemLayoutTest, EachModeHighlightsAsFarAsItSays) {
    struct Case {
        const char* name;
        int mode;
        int client_right;
        int text_width;
        Rect highlight;
        // The clip reaches the item's end or the highlight's right edge, whichever is further: a
        // full row in a 400-pixel client area clips at 400, but in one of 200 the clip stays at
        // 240.
        int clip_right;
    };
    // A label-text highlight ends at 16 + 30 + 6 = 52. With a 90-pixel text the sum would be 112,
    // so the cell's edge at 100 cuts it short.
    const Case cases[] = {
        {"label text: the text and a margin", 0, 400, 30, {16, 20, 52, 38}, 240},
        {"label text longer than its cell: the cell", 0, 400, 90, {16, 20, 100, 38}, 240},
        {"all columns: label to the item's end", 1, 400, 30, {16, 20, 240, 38}, 240},
        {"full row: label to the client edge", 2, 400, 30, {16, 20, 400, 38}, 400},
        {"full row wider than the client area: to the client edge only",
         2,
         200,
         30,
         {16, 20, 200, 38},
         240},
        {"any other mode: the label cell", 7, 400, 30, {16, 20, 100, 38}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListItemLayout layout =
            layout_list_item(geometry(c.client_right, c.text_width), c.mode);
        EXPECT_EQ(layout.highlight, c.highlight);
        EXPECT_EQ(layout.columns_clip, (Rect{0, 20, c.clip_right, 38}));
        EXPECT_EQ(layout.column0, (Rect{0, 20, 100, 38}))
            << "images and label stay inside column 0";
        // Half of the 6-pixel margin gives 16 + 3 = 19 on the left, and the whole one gives 100 -
        // 6 = 94 on the right, whatever the mode.
        EXPECT_EQ(layout.label_text, (Rect{19, 20, 94, 38}))
            << "half a margin left, a whole one right";
        // Column 0 is kept apart in column0, so three columns leave two cells. The size has to be
        // asserted before the cells are indexed.
        ASSERT_EQ(layout.cells.size(), 2u);
        EXPECT_EQ(layout.cells[0], (Rect{100, 20, 160, 38}));
        EXPECT_EQ(layout.cells[1], (Rect{160, 20, 240, 38}));
        EXPECT_EQ(layout.texts[0], (Rect{106, 20, 154, 38}))
            << "flush right ends one margin from the edge";
        EXPECT_EQ(layout.texts[1], (Rect{166, 20, 234, 38}));
    }
}

TEST(ListItemLayoutTest,
     ASelectedItemIsHighlightedOnlyWhileTheListHasTheFocusOrShowsItsSelectionAlways) {
    namespace st = ui::item_state;
    struct Case {
        uint32_t state;
        bool focus;
        bool always;
        bool highlighted;
    };
    // Selection needs the focus or the always flag, while a drop highlight needs neither. The
    // focused state alone does not highlight, and neither do the image and overlay numbers held in
    // the same state word.
    const Case cases[] = {
        {st::selected, false, false, false},
        {st::selected, true, false, true},
        {st::selected, false, true, true},
        {st::focused, true, true, false},
        {st::drop_highlighted, false, false, true},
        {st::state_image(2) | st::overlay(1), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.state << " focus " << c.focus << " always " << c.always);
        EXPECT_EQ(is_item_highlighted(c.state, c.focus, c.always), c.highlighted);
    }
}

} // namespace
