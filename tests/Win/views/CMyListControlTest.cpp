// The queue's owner-drawn list as it is drawn: a table of items with their
// row colours, state images, overlays and selection, rendered offscreen and
// read back pixel by pixel.

#include "WidgetTests.h"

#include "Win/layer/ItemState.h"
#include "Win/views/CMyListControl.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

namespace st = ui::item_state;

const QColor highlight(0, 0, 128);
const QColor green(0, 200, 0);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);

QPixmap square(int size, const QColor& colour) {
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

// An overlay: a red corner on a transparent image.
QPixmap corner_mark() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter(&p).fillRect(10, 10, 6, 6, red);
    return p;
}

struct Row {
    const char* name;
    QColor text;
    uint32_t state;
};

// As the queue view would fill it: a job in error is red.
const Row rows[] = {
    {"Waiting", Qt::black, 0},
    {"Error", red, st::state_image(1)},
    {"Printing", Qt::black, st::selected | st::focused},
    {"Held", Qt::black, st::overlay(1)},
};

class CMyListControlTest : public widget_test::WidgetTest {
protected:
    CMyListControlTest() : state_images(12, 12), item_images(16, 16) {
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        list.setPalette(palette);
        list.resize(420, 140);
        list.insert_column(0, L"Status", ui::ColumnAlign::left, 100);
        list.insert_column(1, L"Size", ui::ColumnAlign::right, 60);
        list.insert_column(2, L"Summary", ui::ColumnAlign::left, 120);
        state_images.add(square(12, blue));
        item_images.add(square(16, green));
        item_images.set_overlay_image(item_images.add(corner_mark()), 1);
        list.set_state_images(&state_images);
        list.set_item_images(&item_images);
        for (int i = 0; i < 4; ++i) {
            list.insert_item(i, QString::fromLatin1(rows[i].name).toStdWString());
            list.set_item_text(i, 1, L"88 KB");
            list.set_item_image(i, 0);
            list.set_item_state(i, rows[i].state, st::all);
        }
        list.set_row_colours([](int item) { return ui::RowColours{rows[item].text, Qt::white}; });
    }

    // The colour at a point of the list's viewport.
    QColor at(const QImage& image, int x, int y) const {
        const QPoint p = list.viewport()->mapTo(&list, QPoint(x, y));
        return image.pixelColor(p);
    }
    // Whether some pixel of the viewport rectangle is near colour.
    bool has_colour(const QImage& image, const ui::Rect& r, const QColor& colour) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QColor c = at(image, x, y);
                if (std::abs(c.red() - colour.red()) < 40 &&
                    std::abs(c.green() - colour.green()) < 40 &&
                    std::abs(c.blue() - colour.blue()) < 40)
                    return true;
            }
        return false;
    }

    ui::ImageList state_images;
    ui::ImageList item_images;
    CMyListControl list;
};

TEST_F(CMyListControlTest, EachItemIsDrawnWithItsColoursImagesAndHighlight) {
    list.set_show_selection_always(true);
    const QImage image = widget_test::render(list, "queue_list_items");
    const int right = list.client_rect().right;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        const ui::Rect bounds = list.item_rect(i, ui::ItemPart::bounds);
        const ui::Rect label = list.item_rect(i, ui::ItemPart::label);
        const ui::Rect icon = list.item_rect(i, ui::ItemPart::icon);
        const int mid = (bounds.top + bounds.bottom) / 2;
        const bool selected = (rows[i].state & st::selected) != 0;

        // The highlight runs from the label to the client area's right edge.
        EXPECT_EQ(at(image, right - 2, mid), selected ? highlight : QColor(Qt::white));
        EXPECT_EQ(at(image, label.right - 2, mid), selected ? highlight : QColor(Qt::white));
        EXPECT_EQ(at(image, bounds.left + 5, mid) == blue, st::state_image_of(rows[i].state) == 1)
            << "the state image at the cell's left";
        // The texts: red for the job in error, white on the highlight.
        const QColor text = selected ? QColor(Qt::white) : rows[i].text;
        const ui::Rect text_area{label.left, bounds.top, label.right, bounds.bottom};
        EXPECT_TRUE(has_colour(image, text_area, text));
        EXPECT_EQ(has_colour(image, text_area, red), text == red);
        // The item's image: half given to the highlight when selected, marked by its overlay.
        const QColor image_colour = at(image, icon.left + 3, bounds.top + 3);
        if (selected)
            EXPECT_TRUE(image_colour != green && image_colour != highlight &&
                        image_colour.green() > 50 && image_colour.blue() > 30)
                << image_colour.name().toStdString();
        else
            EXPECT_EQ(image_colour, green);
        EXPECT_EQ(at(image, icon.left + 13, bounds.top + 13) == red,
                  st::overlay_of(rows[i].state) == 1);
        // "88 KB" stands flush right, one margin (two blanks) from its cell's edge.
        const ui::Rect size_cell{bounds.left + 100, bounds.top, bounds.left + 160, bounds.bottom};
        const int margin = 2 * list.fontMetrics().horizontalAdvance(QLatin1Char(' '));
        EXPECT_TRUE(has_colour(image,
                               {size_cell.right - margin - 4, size_cell.top,
                                size_cell.right - margin, size_cell.bottom},
                               text));
        EXPECT_FALSE(has_colour(
            image, {size_cell.right - margin + 1, size_cell.top, size_cell.right, size_cell.bottom},
            text));
    }
}

TEST_F(CMyListControlTest,
       ASelectionIsNotHighlightedWhileTheListNeitherHasTheFocusNorShowsItAlways) {
    ASSERT_FALSE(list.hasFocus());
    const QImage image = widget_test::render(list, "queue_list_unfocused");
    const ui::Rect bounds = list.item_rect(2, ui::ItemPart::bounds);
    EXPECT_EQ(at(image, list.client_rect().right - 2, (bounds.top + bounds.bottom) / 2),
              QColor(Qt::white));
    EXPECT_EQ(at(image, list.item_rect(2, ui::ItemPart::icon).left + 3, bounds.top + 3), green);
}

} // namespace
