// The report list: columns, items with their data, the state word kept in
// step with the user's selection, and where column 0 puts its images.

#include "WidgetTests.h"

#include "Win/layer/ItemState.h"
#include "Win/layer/ListControl.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;
namespace st = ui::item_state;

class ListControlTest : public widget_test::WidgetTest {
protected:
    // Each row's values follow from its index, so a test can tell rows apart after one is deleted:
    // row 1 is "Job 1" with "10 KB" and data 101.
    ListControlTest() {
        list.resize(400, 200);
        list.insert_column(0, L"Status", ColumnAlign::left, 100);
        list.insert_column(1, L"Size", ColumnAlign::right, 60);
        for (int i = 0; i < 3; ++i) {
            list.insert_item(i, L"Job " + std::to_wstring(i));
            list.set_item_text(i, 1, std::to_wstring(10 * i) + L" KB");
            list.set_item_data(i, 100 + i);
        }
    }
    ListControl list;
};

TEST_F(ListControlTest, ItemsKeepTheirTextsDataAndState) {
    EXPECT_EQ(list.insert_item(99, L"Last"), 3) << "past the end goes to the end";
    EXPECT_EQ(list.item_count(), 4);
    EXPECT_EQ(list.item_text(1, 1), L"10 KB");
    EXPECT_EQ(list.item_text(1, 2), L"") << "no such column";
    EXPECT_EQ(list.item_data(2), 102);
    EXPECT_EQ(list.column_align(1), ColumnAlign::right);
    EXPECT_EQ(list.column_width(1), 60);

    // The mask names the bits to change. With the full mask the whole word of row 2 is written;
    // the next call's mask touches only the selected bit of row 0, so both rows end up selected.
    list.set_item_state(2, st::selected | st::focused | st::state_image(3) | st::overlay(1),
                        st::all);
    list.set_item_state(0, st::selected, st::selected);
    EXPECT_EQ(list.selected_items(), (std::vector<int>{0, 2}));
    // The mark stays on row 2, which was given the focus, although row 0 was selected after it.
    EXPECT_EQ(list.selection_mark(), 2);
    EXPECT_EQ(st::state_image_of(list.item_state(2, st::all)), 3u);
    EXPECT_EQ(st::overlay_of(list.item_state(2, st::all)), 1u);
    // Reading takes a mask too: the image and overlay bits are set in this row but do not appear
    // in the answer.
    EXPECT_EQ(list.item_state(2, st::selected | st::focused), st::selected | st::focused);

    // The user's click takes the selection; the state word follows it.
    list.setCurrentIndex(list.model()->index(1, 0));
    // Making row 1 current drops rows 0 and 2 from the selection.
    EXPECT_EQ(list.selected_items(), std::vector<int>{1});
    EXPECT_EQ(list.item_state(1, st::all), st::selected | st::focused);
    // Row 2 loses only its selected and focused bits; state image 3 and overlay 1 belong to the
    // program and survive the user's click.
    EXPECT_EQ(list.item_state(2, st::all), st::state_image(3) | st::overlay(1));

    EXPECT_TRUE(list.delete_item(0));
    // The rows below move up with their data: 101 was set on row 1 and is now found at row 0.
    EXPECT_EQ(list.item_data(0), 101);
    list.delete_all_items();
    EXPECT_EQ(list.item_count(), 0);
    // With no rows left the call reports failure and does not create one.
    EXPECT_FALSE(list.set_item_text(0, 0, L"x"));
}

TEST_F(ListControlTest, ColumnZeroHoldsTheStateImageThenTheItemImageThenTheLabel) {
    const Rect bounds = list.item_rect(1, ItemPart::bounds);
    // The bounds span both columns, 100 + 60, while the label below stops at the end of column 0.
    EXPECT_EQ(bounds.width(), 160);
    EXPECT_EQ(list.item_rect(1, ItemPart::icon).width(), 0) << "no image lists";
    EXPECT_EQ(list.item_rect(1, ItemPart::label),
              (Rect{bounds.left, bounds.top, bounds.left + 100, bounds.bottom}));

    // Different widths show which list makes which offset: the state image takes 0 to 12, the item
    // image 12 to 28, and the label the remaining 72 of column 0's 100.
    ImageList states(12, 12), images(16, 16);
    list.set_state_images(&states);
    list.set_item_images(&images);
    EXPECT_EQ(list.item_rect(1, ItemPart::icon),
              (Rect{bounds.left + 12, bounds.top, bounds.left + 28, bounds.bottom}));
    EXPECT_EQ(list.item_rect(1, ItemPart::label),
              (Rect{bounds.left + 28, bounds.top, bounds.left + 100, bounds.bottom}));
    // There are three rows, so row 7 gives an empty rectangle.
    EXPECT_EQ(list.item_rect(7, ItemPart::bounds), Rect{});
}

} // namespace
