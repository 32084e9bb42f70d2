// The colour wheel dialog, opened modally: the wheel's slices under the
// sliders, the swatch grid and the wheel under clicks, the tips and hover
// values as the mouse moves, and what it draws.

#include "WidgetTests.h"

#include "Win/dialogs/CColorDlg.h"

#include <QSlider>
#include <QTest>

#include <functional>

namespace {

using namespace color_dlg_id;

// The swatch in column 17 of the first row, which the tests below click and render.
constexpr COLORREF cornflower = make_colorref(100, 149, 237);

class ColorWheelDialogTest : public widget_test::WidgetTest {
protected:
    // Runs the dialog, acts on it once it shows and then presses the button.
    static int run(CColorDlg& dialog, const std::function<void()>& act, int button = ui::id_ok) {
        // The callback runs inside do_modal, and its click is what makes do_modal return. A failed
        // ASSERT in act leaves just that lambda, so the dialog is still closed.
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            act();
            dialog.controls().click(button);
        });
        return dialog.do_modal();
    }
    // Goes through QSlider::setValue, which signals the dialog only if the position changes. The
    // cast is unchecked, so the id must belong to a slider.
    static void set_slider(CColorDlg& dialog, int id, int position) {
        static_cast<QSlider*>(dialog.controls().control(id))->setValue(position);
    }
    // Takes coordinates within the wheel's image, while in_wheel turns the same pair into a client
    // point for clicks and hovering.
    static COLORREF wheel_at(const CColorDlg& dialog, int x, int y) {
        const QColor c(dialog.wheel_image().pixel(x, y));
        return make_colorref(c.red(), c.green(), c.blue());
    }
    // Relies on the three ids following one another, as the lightness, saturation and hue values
    // or the red, green and blue ones do.
    static std::wstring values(CColorDlg& dialog, int first) {
        return dialog.controls().get_text(first) + L"," + dialog.controls().get_text(first + 1) +
               L"," + dialog.controls().get_text(first + 2);
    }
    // The client point of a cell of the swatch grid, in its middle.
    static ui::Point cell(const CColorDlg& dialog, int column, int row) {
        // Cell sizes use whole-number division, so pixels left over at the right and bottom belong
        // to no cell here.
        const ui::Rect& g = dialog.grid_rect();
        const int cw = g.width() / CColorDlg::grid_columns;
        const int ch = g.height() / CColorDlg::grid_rows;
        return {g.left + column * cw + cw / 2, g.top + row * ch + ch / 2};
    }
    static ui::Point in_wheel(const CColorDlg& dialog, int x, int y) {
        return {dialog.wheel_rect().left + x, dialog.wheel_rect().top + y};
    }
};

TEST_F(ColorWheelDialogTest, TheWheelFollowsTheSliders) {
    CColorDlg dialog(0, nullptr);
    run(dialog, [&] {
        const int w = dialog.wheel_image().width();
        const int h = dialog.wheel_image().height();
        ASSERT_EQ(w, dialog.wheel_rect().width());
        ASSERT_EQ(h, dialog.wheel_rect().height());
        // The samples beside the 9 o'clock line need a wide wheel: a one-degree slice is just 0.9
        // pixels high at a radius of 50.
        ASSERT_GT(w, 100);
        EXPECT_EQ(values(dialog, lightness_value), L"100,200,0") << "the opening positions";
        // The image's corner lies outside the ellipse, so it supplies the background colour for
        // the last case.
        const COLORREF face = wheel_at(dialog, 0, 0);
        // Hue grows from 9 o'clock through 6, 3 and 12, and the hue slider is added to it,
        // wrapping at 360: 360 + 90 gives 90. Lightness and saturation are positions out of 200,
        // so 100 is 0.5. Channels are truncated: hue 1 has 255 / 60 = 4.25 of green, so 4, and
        // half of 255 is 127.
        const struct {
            const char* name;
            int lightness, saturation, hue;
            int x, y;
            COLORREF colour;
        } cases[] = {
            {"just below 9 o'clock: hue 1", 100, 200, 0, 3, h / 2, make_colorref(255, 4, 0)},
            {"just above 9 o'clock: hue 360", 100, 200, 0, 3, h / 2 - 1, make_colorref(255, 0, 0)},
            {"3 o'clock: hue 180", 100, 200, 0, w - 4, h / 2, make_colorref(0, 255, 255)},
            {"12 o'clock: hue 270", 100, 200, 0, w / 2, 3, make_colorref(127, 0, 255)},
            {"the hue slider turns the wheel", 100, 200, 90, 3, h / 2 - 1,
             make_colorref(127, 255, 0)},
            {"no lightness: black", 0, 200, 0, w - 4, h / 2, 0},
            {"no saturation: one grey", 100, 0, 0, w / 2, 3, make_colorref(127, 127, 127)},
            {"no saturation: one grey, elsewhere", 100, 0, 0, 3, h / 2,
             make_colorref(127, 127, 127)},
            {"a corner outside the ellipse keeps the face", 100, 200, 0, 1, 1, face},
        };
        // All three sliders are set for each case, so no case depends on the one before it.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            set_slider(dialog, lightness_slider, c.lightness);
            set_slider(dialog, saturation_slider, c.saturation);
            set_slider(dialog, hue_slider, c.hue);
            EXPECT_EQ(values(dialog, lightness_value), std::to_wstring(c.lightness) + L"," +
                                                           std::to_wstring(c.saturation) + L"," +
                                                           std::to_wstring(c.hue));
            EXPECT_EQ(wheel_at(dialog, c.x, c.y), c.colour);
        }
    });
}

TEST_F(ColorWheelDialogTest, ClicksPickASwatchOrAWheelColour) {
    CColorDlg dialog(make_colorref(1, 2, 3), nullptr);
    const int answer = run(dialog, [&] {
        EXPECT_EQ(values(dialog, selected_red), L"1,2,3");
        // Picking a colour also counts as hovering over it, so the hover values and the static
        // last_hovered follow.
        dialog.left_button_down(cell(dialog, 17, 0));
        EXPECT_EQ(dialog.get_color(), cornflower);
        EXPECT_EQ(values(dialog, selected_red), L"100,149,237");
        EXPECT_EQ(values(dialog, hover_red), L"100,149,237");
        EXPECT_EQ(CColorDlg::last_hovered(), cornflower);

        // The selected colour again changes nothing, not even the hover values.
        for (int c = 0; c < 3; ++c)
            dialog.controls().set_text(hover_red + c, L"-");
        dialog.left_button_down(cell(dialog, 17, 0));
        EXPECT_EQ(values(dialog, hover_red), L"-,-,-");

        // The square's corners lie outside the wheel's ellipse: nothing picked.
        dialog.left_button_down(in_wheel(dialog, 2, 2));
        dialog.left_button_down(in_wheel(dialog, dialog.wheel_rect().width() - 3, 2));
        EXPECT_EQ(dialog.get_color(), cornflower);
        EXPECT_EQ(values(dialog, hover_red), L"-,-,-");

        // The last cell of the grid, and the wheel through a real click.
        dialog.left_button_down(cell(dialog, 19, 6));
        EXPECT_EQ(dialog.get_color(), make_colorref(154, 205, 50));
        const ui::Point right =
            in_wheel(dialog, dialog.wheel_rect().width() - 4, dialog.wheel_rect().height() / 2);
        // Sent as a Qt mouse event, so the dialog's own event handling is covered too. At 3
        // o'clock the opening sliders give hue 180.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(right.x, right.y));
        EXPECT_EQ(dialog.get_color(), make_colorref(0, 255, 255));
        EXPECT_EQ(values(dialog, selected_red), L"0,255,255");
    });
    EXPECT_EQ(answer, ui::id_ok);
    EXPECT_EQ(dialog.get_color(), make_colorref(0, 255, 255));
}

TEST_F(ColorWheelDialogTest, TipsShowTheHoveredColour) {
    CColorDlg dialog(0, nullptr);
    run(dialog, [&] {
        // The hit test does more than return an id: it also sets the tip, the hover values and
        // last_hovered, so the checks after it depend on this call.
        EXPECT_EQ(dialog.tool_hit_test(cell(dialog, 0, 0)), grid_area);
        EXPECT_EQ(dialog.tip().text, L"aliceblue (#F0F8FF)");
        EXPECT_EQ(dialog.tip().area, dialog.grid_rect());
        EXPECT_EQ(values(dialog, hover_red), L"240,248,255");
        EXPECT_EQ(CColorDlg::last_hovered(), make_colorref(240, 248, 255));
        EXPECT_EQ(dialog.get_color(), 0u) << "hovering selects nothing";

        // The id is grid_area plus the row-major index, 1 x 20 + 1 = 21. The wheel has a single id
        // for its whole area, and -1 means no tool.
        EXPECT_EQ(dialog.tool_hit_test(cell(dialog, 1, 1)), grid_area + 21)
            << "each cell its own tool";
        EXPECT_EQ(dialog.tip().text, L"darkblue (#00008B)");

        const int h = dialog.wheel_rect().height();
        EXPECT_EQ(dialog.tool_hit_test(in_wheel(dialog, 3, h / 2)), wheel_area);
        // A wheel colour has no name, so its tip is the bare hex digits: 255, 4, 0 is FF0400.
        EXPECT_EQ(dialog.tip().text, L"FF0400");
        EXPECT_EQ(dialog.tip().background, QColor(255, 4, 0));
        EXPECT_EQ(dialog.tip().text_colour, QColor(Qt::black)) << "lightness 0.5 is light";
        EXPECT_EQ(dialog.tip().area, dialog.wheel_rect());
        EXPECT_EQ(values(dialog, hover_red), L"255,4,0");

        // The last hovered colour again changes nothing.
        for (int c = 0; c < 3; ++c)
            dialog.controls().set_text(hover_red + c, L"-");
        EXPECT_EQ(dialog.tool_hit_test(in_wheel(dialog, 3, h / 2)), wheel_area);
        EXPECT_EQ(values(dialog, hover_red), L"-,-,-");

        // The new lightness changes the colour under the same point, so the hover is not skipped
        // as a repeat. At 40 / 200 = 0.2 and full saturation the largest channel is 2 x 0.2 = 0.4,
        // and green is 0.4 x 4.25 = 1.7, cut to 1.
        set_slider(dialog, lightness_slider, 40);
        dialog.tool_hit_test(in_wheel(dialog, 3, h / 2));
        EXPECT_EQ(dialog.tip().text_colour, QColor(Qt::white)) << "lightness 0.2 is dark";
        EXPECT_EQ(dialog.tip().background, QColor(101, 1, 0)) << "0.4 x 255 truncated";

        EXPECT_EQ(dialog.tool_hit_test(in_wheel(dialog, 1, 1)), -1)
            << "a corner of the wheel's square";
        EXPECT_EQ(
            dialog.tool_hit_test({dialog.swatch_rect().left + 2, dialog.swatch_rect().top + 2}),
            -1);
    });
}

// The first swatch has the colour the dialog was opened with, which counts as already hovered. The
// id is still returned, but the tip stays empty and the hover values keep their opening zeros.
TEST_F(ColorWheelDialogTest, HoveringTheCallersColourChangesNothing) {
    CColorDlg dialog(make_colorref(240, 248, 255), nullptr);
    run(dialog, [&] {
        EXPECT_EQ(dialog.tool_hit_test(cell(dialog, 0, 0)), grid_area);
        EXPECT_EQ(dialog.tip().text, L"");
        EXPECT_EQ(values(dialog, hover_red), L"0,0,0");
    });
}

TEST_F(ColorWheelDialogTest, DrawsTheWheelTheGridAndTheSelectedColour) {
    CColorDlg dialog(make_colorref(10, 200, 30), nullptr);
    const int answer = run(
        dialog,
        [&] {
            const QImage image = widget_test::render(dialog, "color_wheel");
            const ui::Rect& w = dialog.wheel_rect();
            // The wheel's sample is offset by its rectangle because the rendered image covers the
            // whole dialog.
            EXPECT_EQ(QColor(image.pixel(w.left + 3, w.top + w.height() / 2)), QColor(255, 4, 0));
            const ui::Point cornflower_cell = cell(dialog, 17, 0);
            EXPECT_EQ(QColor(image.pixel(cornflower_cell.x, cornflower_cell.y)),
                      QColor(100, 149, 237));
            const ui::Point first = cell(dialog, 0, 0);
            // The grid's left edge at the middle height of the first cell falls on that cell's
            // outline, not on its fill.
            EXPECT_EQ(QColor(image.pixel(dialog.grid_rect().left, first.y)), QColor(Qt::black))
                << "cell outline";
            // Nothing was picked, so the swatch shows the caller's colour inside a black outline.
            const ui::Rect& s = dialog.swatch_rect();
            EXPECT_EQ(QColor(image.pixel(s.left + s.width() / 2, s.top + s.height() / 2)),
                      QColor(10, 200, 30));
            EXPECT_EQ(QColor(image.pixel(s.left, s.top)), QColor(Qt::black));
        },
        ui::id_cancel);
    EXPECT_EQ(answer, ui::id_cancel);
}

} // namespace
