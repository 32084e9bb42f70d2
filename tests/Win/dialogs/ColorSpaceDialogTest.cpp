// The colour space dialog: the HSB and RGB conversions, where its markers
// lie and what a point of its pictures stands for, and the dialog opened
// modally: its XOR figures drawn twice leaving the picture as it was, the
// boxes, the spin buttons and the mouse on the wheel, the strip and the
// axis markers.

#include "WidgetTests.h"

#include "Win/dialogs/CRGBColorSpaceDlg.h"
#include "Win/dialogs/ColorSpaceGeometry.h"
#include "Win/layer/SpinButton.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <ostream>

// Lets googletest print the three numbers when a comparison fails. It stands outside the unnamed
// namespace because argument-dependent lookup searches the namespace of the type itself, and would
// not find an operator hidden among the tests.
inline std::ostream& operator<<(std::ostream& out, const ColorTriple& c) {
    return out << '(' << c.first << ", " << c.second << ", " << c.third << ')';
}

namespace {

using namespace color_space_id;
namespace cs = colour_space;

// Packs red into the lowest byte: colour_of(10, 20, 30) is 10 + 5120 + 1966080 = 0x1E140A. Nothing
// is clamped, so a component above 255 would carry into the next channel.
uint32_t colour_of(int r, int g, int b) {
    return uint32_t(r) + 256u * uint32_t(g) + 65536u * uint32_t(b);
}

// Hue is in degrees, the other members run 0..255, and results round to the nearest number. For
// {200, 128, 200} the lowest channel is 200 x (1 - 128 / 255) = 99.6, so 100. Hue 200 lies a third
// of the way from 180 to 240, so green is 200 x (1 - 0.502 / 3) = 166.5, so 167.
TEST(ColorTripleTest, HsbToRgb) {
    const struct {
        ColorTriple hsb, rgb;
    } cases[] = {
        {{60, 255, 255}, {255, 255, 0}},    {{300, 255, 255}, {255, 0, 255}},
        {{200, 128, 200}, {100, 167, 200}}, {{0, 0, 77}, {77, 77, 77}},
        {{90, 0, 50}, {50, 50, 50}},        {{0, 255, 255}, {255, 0, 0}},
        {{120, 255, 255}, {0, 255, 0}},     {{240, 255, 255}, {0, 0, 255}},
        {{330, 255, 255}, {255, 0, 128}},   {{30, 255, 255}, {255, 128, 0}},
        {{90, 255, 100}, {50, 100, 0}},     {{359, 255, 255}, {255, 0, 4}},
    };
    // With zero saturation the hue has no effect: {90, 0, 50} gives three channels of 50. One
    // degree short of the full circle still leaves 255 / 60 = 4.25 of blue, so 4.
    for (const auto& c : cases)
        EXPECT_EQ(ColorTriple::hsb_to_rgb(c.hsb), c.rgb) << "from " << c.hsb;
}

// Rounding must not yield hue 360: {255, 0, 1} works out at 359.8 and has to wrap to 0, while
// {255, 0, 10} is 357.6 and stays at 358. Greys have no hue and black has no saturation to divide
// out, so those members are 0.
TEST(ColorTripleTest, RgbToHsb) {
    const struct {
        ColorTriple rgb, hsb;
    } cases[] = {
        {{100, 167, 200}, {200, 128, 200}},
        {{255, 0, 10}, {358, 255, 255}},
        {{255, 0, 1}, {0, 255, 255}},
        {{255, 255, 255}, {0, 0, 255}},
        {{255, 0, 0}, {0, 255, 255}},
        {{128, 128, 128}, {0, 0, 128}},
        {{0, 255, 0}, {120, 255, 255}},
        {{0, 0, 255}, {240, 255, 255}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorTriple::rgb_to_hsb(c.rgb), c.hsb) << "from " << c.rgb;
}

TEST(ColorSpaceGeometryTest, RgbMarkersOnTheCubesAxes) {
    // The origin lies (102, 109) from the point given. From there the red axis runs straight up,
    // green down to the left and blue down to the right.
    const cs::CubeAxes axes = cs::CubeAxes::at({10, 20});
    EXPECT_EQ(axes.origin, (ui::Point{112, 129}));
    const cs::RgbMarkers red = cs::place_rgb_markers(axes, {255, 0, 0});
    EXPECT_EQ(red.red, axes.red_end);
    EXPECT_EQ(red.green, axes.origin);
    EXPECT_EQ(red.blue, axes.origin);

    // 128 / 255 of the way up: 129 - 49.7, rounded.
    EXPECT_EQ(cs::place_rgb_markers(axes, {128, 0, 0}).red, (ui::Point{112, 79}));
    // The corners are sums of the axis vectors. With white these are (0, -99) for red, (-79, 39)
    // for green and (79, 39) for blue, so the green-blue corner is (112, 129 + 78) and the far one
    // lies 99 pixels above it.
    const cs::RgbMarkers white = cs::place_rgb_markers(axes, {255, 255, 255});
    EXPECT_EQ(white.red_green, (ui::Point{33, 69}));
    EXPECT_EQ(white.red_blue, (ui::Point{191, 69}));
    EXPECT_EQ(white.green_blue, (ui::Point{112, 207}));
    EXPECT_EQ(white.far, (ui::Point{112, 108}));

    // What a point on each axis stands for, limited to 0..255.
    EXPECT_EQ(cs::red_at(axes, axes.origin.y), 0);
    // Red is read from the height alone, green and blue from the horizontal position alone, so a
    // drag may stray sideways from its axis without changing the result.
    EXPECT_EQ(cs::red_at(axes, axes.red_end.y), 255);
    EXPECT_EQ(cs::red_at(axes, axes.red_end.y - 40), 255);
    EXPECT_EQ(cs::red_at(axes, axes.origin.y + 40), 0);
    EXPECT_EQ(cs::green_at(axes, axes.green_end.x), 255);
    EXPECT_EQ(cs::blue_at(axes, axes.blue_end.x), 255);
    // The blue axis spans 79 pixels across, so 39 of them stand for 39 / 79 x 255 = 125.9, so 126.
    EXPECT_EQ(cs::blue_at(axes, axes.origin.x + 39), 126);
}

TEST(ColorSpaceGeometryTest, HsbMarkersAndWhatTheWheelAndStripStandFor) {
    const ui::Point c{200, 150};
    const ui::Rect strip = ui::Rect::from_size(330, 50, 20, 201);
    // The wheel has a radius of 100 and y grows downwards, so hue 90 lies above the centre.
    // Saturation sets the distance: 128 is 50 pixels out. At 45 degrees the rim is 70.7 pixels
    // away in both directions, which rounds to (271, 79).
    const struct {
        ColorTriple hsb;
        ui::Point hue;
        int brightness_y;
    } markers[] = {
        {{0, 255, 255}, {300, 150}, 50}, {{90, 255, 0}, {200, 50}, 251},
        {{0, 0, 128}, {200, 150}, 151},  {{180, 128, 1}, {150, 150}, 251},
        {{45, 255, 255}, {271, 79}, 50},
    };
    for (const auto& m : markers) {
        SCOPED_TRACE(::testing::PrintToString(m.hsb.first) + " " +
                     ::testing::PrintToString(m.hsb.second));
        const cs::HsbMarkers placed = cs::place_hsb_markers(c, strip, m.hsb);
        EXPECT_EQ(placed.hue, cs::marker_square(m.hue));
        // The height above the strip's bottom loses its fraction: brightness 128 is 201 x 128 /
        // 255 = 100.9, so 251 - 100 = 151, and brightness 1 still sits on 251. The frame reaches 2
        // pixels past the strip on both sides.
        EXPECT_EQ(placed.brightness, (ui::Rect{328, m.brightness_y - 4, 352, m.brightness_y + 4}));
    }
    // Right and bottom are exclusive, so the square is 11 pixels wide and its point is the exact
    // middle one.
    EXPECT_EQ(cs::marker_square({10, 10}), (ui::Rect{5, 5, 16, 16}));

    // Hue and saturation stay defined outside the wheel, the saturation held at 255, because a
    // drag goes on past the rim. Only inside_wheel tells the two regions apart: (300, 151) is
    // 100.005 pixels out and already fails.
    const struct {
        const char* name;
        ui::Point at;
        int hue, saturation;
        bool in_wheel;
    } points[] = {
        {"the centre", c, 0, 0, true},
        {"the rim to the right", {300, 150}, 0, 255, true},
        {"beyond the rim", {350, 150}, 0, 255, false},
        {"up: 50 x 2.55 falls just short of 127.5", {200, 100}, 90, 127, true},
        {"just below the right: wraps to 359", {299, 151}, 359, 252, true},
        {"on the rim but one below: outside", {300, 151}, 359, 255, false},
        {"just below the left", {101, 151}, 181, 252, true},
        {"the left", {100, 150}, 180, 255, true},
        {"diagonal past the rim", {272, 78}, 45, 255, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(cs::hue_at(c, p.at), p.hue);
        EXPECT_EQ(cs::saturation_at(c, p.at), p.saturation);
        EXPECT_EQ(cs::inside_wheel(c, p.at), p.in_wheel);
    }

    EXPECT_EQ(cs::brightness_at(strip, strip.top), 255);
    EXPECT_EQ(cs::brightness_at(strip, strip.top - 10), 255);
    // 101 of the 201 rows lie between this point and the bottom: 101 / 201 x 255 = 128.1.
    EXPECT_EQ(cs::brightness_at(strip, strip.top + 100), 128);
    EXPECT_EQ(cs::brightness_at(strip, strip.bottom), 0);
    EXPECT_EQ(cs::brightness_at(strip, strip.bottom + 10), 0);
}

TEST(ColorSpaceGeometryTest, StripPaletteRunsFromNearlyFullBrightnessToBlack) {
    // Three bytes a row, red first. A row holds the share of rows below it, truncated: row 0 is
    // 200 / 201 x 255 = 253.7, so 253, and row 100 is 126.9, so 126. The first row is therefore
    // slightly darker than the 255 that brightness_at gives there.
    const auto red = cs::strip_palette(201, {0, 255, 255});
    EXPECT_EQ(red[0], 253);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[3 * 100], 126);
    EXPECT_EQ(red[3 * 200], 0);
    const auto grey = cs::strip_palette(201, {0, 0, 255});
    EXPECT_EQ(grey[3 * 100 + 1], 126);
    EXPECT_EQ(grey[3 * 100 + 2], 126);
    EXPECT_EQ(grey[3 * 201], 0) << "past the strip's rows";
}

class ColorSpaceDialogTest : public widget_test::WidgetTest {
protected:
    // do_modal blocks, so the checks have to run from the callback that fires once the dialog is
    // open; the click afterwards is what ends the loop and lets do_modal return. The lambda
    // captures by reference, which works because run does not return before that.
    static int run(CRGBColorSpaceDlg& dialog, const std::function<void()>& act,
                   int button = ui::id_ok) {
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            act();
            dialog.controls().click(button);
        });
        return dialog.do_modal();
    }
    // Joins the boxes in the order red, green, blue, hue, saturation, brightness, so one string
    // shows whether both colour models were updated together.
    static std::wstring boxes(CRGBColorSpaceDlg& d) {
        std::wstring text;
        for (int id : {red_edit, green_edit, blue_edit, hue_edit, saturation_edit, brightness_edit})
            text += (text.empty() ? L"" : L",") + d.controls().get_text(id);
        return text;
    }
    // Walks the size of the first image, so both must have the same dimensions.
    static int differing_pixels(const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    }
    // Reads the dialog's own surface, where the XOR figures are drawn, and not a rendering of the
    // whole window.
    static QColor at(const CRGBColorSpaceDlg& d, int x, int y) {
        return QColor(d.surface().pixel(x, y));
    }
    static ui::Point middle(const ui::Rect& r) {
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }
};

TEST_F(ColorSpaceDialogTest, PureRedDrawsTwoSquaresAndNoLinesAndEachFigureTwiceLeavesNothing) {
    CRGBColorSpaceDlg dialog(colour_of(255, 0, 0), nullptr);
    run(dialog, [&] {
        EXPECT_EQ(dialog.hsb(), (ColorTriple{0, 255, 255}));
        EXPECT_EQ(boxes(dialog), L"255,0,0,0,255,255");
        EXPECT_EQ(dialog.rgb_markers().red, dialog.axes().red_end);
        EXPECT_EQ(dialog.rgb_markers().green, dialog.axes().origin);
        EXPECT_EQ(dialog.rgb_markers().blue, dialog.axes().origin);

        // A QImage copy keeps its pixels when the original is painted on later, so this stays the
        // reference for the comparisons below. It already contains the markers, so the next
        // overlay call removes them and the one after puts them back.
        const QImage drawn = dialog.surface();
        // The outline of an 11-pixel square has 4 x 10 = 40 pixels. Green and blue share the
        // origin here, and two XOR squares in one place would cancel out, leaving a count of 40
        // instead of 80.
        dialog.draw_rgb_overlay();
        // The red square and one square at the origin: 40 pixels each.
        EXPECT_EQ(differing_pixels(drawn, dialog.surface()), 80);
        // Five pixels left of the marker's point is the square's left edge. The overlay is off at
        // this moment, so this is the bare background.
        const QColor under_marker =
            at(dialog, dialog.axes().red_end.x - 5, dialog.axes().red_end.y);
        dialog.draw_rgb_overlay();
        EXPECT_EQ(dialog.surface(), drawn);
        const QColor marker = at(dialog, dialog.axes().red_end.x - 5, dialog.axes().red_end.y);
        EXPECT_EQ(marker.rgb() ^ 0xFFFFFF, under_marker.rgb())
            << "a marker is its background XOR white";

        // The frame is 24 by 8 with a hollow of 20 by 4, which makes 112 pixels, and the hue
        // square adds 40. XOR with white changes each pixel it touches, so the count is exact.
        dialog.draw_hsb_markers();
        EXPECT_EQ(differing_pixels(drawn, dialog.surface()), 40 + (24 * 8 - 20 * 4))
            << "a square and a 2-pixel frame";
        dialog.draw_hsb_markers();
        EXPECT_EQ(dialog.surface(), drawn);
    });
}

TEST_F(ColorSpaceDialogTest, AColourInsideTheCubeDrawsItsSubCube) {
    CRGBColorSpaceDlg dialog(colour_of(100, 167, 200), nullptr);
    run(dialog, [&] {
        EXPECT_EQ(dialog.hsb(), (ColorTriple{200, 128, 200}));
        const QImage drawn = dialog.surface();
        dialog.draw_rgb_overlay();
        EXPECT_GT(differing_pixels(drawn, dialog.surface()), 3 * 40 + 100)
            << "three squares and the cube's edges";
        // The far corner stands above the green-blue one by the length of red, 100 / 255 x 99 = 39
        // pixels, so 3 pixels below it is on that edge.
        const cs::RgbMarkers& m = dialog.rgb_markers();
        EXPECT_NE(QColor(drawn.pixel(m.far.x, m.far.y + 3)), at(dialog, m.far.x, m.far.y + 3))
            << "a line from the far corner down to the green-blue corner";
        dialog.draw_rgb_overlay();
        EXPECT_EQ(dialog.surface(), drawn);
    });
}

TEST_F(ColorSpaceDialogTest, GreyPutsTheHueMarkerAtTheCentre) {
    CRGBColorSpaceDlg dialog(colour_of(128, 128, 128), nullptr);
    run(dialog, [&] {
        EXPECT_EQ(dialog.hsb(), (ColorTriple{0, 0, 128}));
        // Zero saturation means zero distance from the centre, so the hue does not matter for the
        // place.
        EXPECT_EQ(dialog.hsb_markers().hue, cs::marker_square(dialog.wheel_centre()));
    });
}

TEST_F(ColorSpaceDialogTest, BoxesAreLimitedAndConvertedIntoTheOtherModel) {
    CRGBColorSpaceDlg dialog(colour_of(10, 20, 30), nullptr);
    const int answer = run(dialog, [&] {
        // The cases build on one another, each starting from the colour the last one left. The
        // model typed into keeps its numbers and the other is recomputed: hue 359 survives
        // saturation 0 although grey converts back to hue 0, and it changes to 300 once green is
        // edited.
        const struct {
            const char* name;
            int id;
            const wchar_t* typed;
            const wchar_t* shown;
        } cases[] = {
            {"red above 255 is 255", red_edit, L"300", L"255,20,30,357,235,255"},
            {"hue above 359 is 359", hue_edit, L"400", L"255,20,24,359,235,255"},
            {"saturation", saturation_edit, L"0", L"255,255,255,359,0,255"},
            {"brightness", brightness_edit, L"100", L"100,100,100,359,0,100"},
            {"an empty box reads 0", green_edit, L"", L"100,0,100,300,255,100"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            dialog.controls().set_text(c.id, c.typed);
            EXPECT_EQ(boxes(dialog), c.shown);
        }
        EXPECT_EQ(dialog.rgb_markers().green, dialog.axes().origin);

        // Typed as a user types, digit by digit, into the selected text.
        auto* blue = qobject_cast<QLineEdit*>(dialog.controls().control(blue_edit));
        // The first digit replaces the selected text, and the letter is refused without ending the
        // input.
        blue->setFocus();
        blue->selectAll();
        QTest::keyClicks(blue, "12x3");
        EXPECT_EQ(dialog.blue(), 123) << "digits only";
        EXPECT_EQ(dialog.controls().get_text(blue_edit), L"123");

        // The spin button's id is the box's id plus one. Red stands at 100 from the brightness
        // case, so a step to 99 shows that the spin button follows values it did not set itself.
        auto* spin = static_cast<ui::SpinButton*>(dialog.controls().control(red_edit + 1));
        spin->step(-1);
        EXPECT_EQ(dialog.red(), 99);
        spin->set_position(300);
        EXPECT_EQ(dialog.red(), 255) << "a spin position stays in its range";
    });
    EXPECT_EQ(answer, ui::id_ok);
    // The colour stays readable after the dialog has closed.
    EXPECT_EQ(dialog.red(), 255);
    EXPECT_EQ(dialog.blue(), 123);
}

TEST_F(ColorSpaceDialogTest, DraggingOnTheWheelAndTheStrip) {
    CRGBColorSpaceDlg dialog(colour_of(10, 20, 30), nullptr);
    run(dialog, [&] {
        const ui::Point c = dialog.wheel_centre();
        // A press on the wheel takes effect at once, unlike one on an axis marker. The centre
        // gives hue 0 and saturation 0, while the brightness stays at 30, the largest channel of
        // the opening colour.
        dialog.left_button_down(c);
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::hue_saturation);
        EXPECT_EQ(dialog.hsb(), (ColorTriple{0, 0, 30}));
        EXPECT_EQ(dialog.rgb(), (ColorTriple{30, 30, 30}));

        dialog.mouse_move({c.x + 150, c.y});
        EXPECT_EQ(dialog.hsb(), (ColorTriple{0, 255, 30}))
            << "beyond the rim the saturation stays full";
        dialog.mouse_move({c.x, c.y - 150});
        EXPECT_EQ(dialog.hsb(), (ColorTriple{90, 255, 30}));
        EXPECT_EQ(dialog.rgb(), ColorTriple::hsb_to_rgb({90, 255, 30}));
        // Hue 90 is halfway between yellow and green, so red is half of 30.
        EXPECT_EQ(boxes(dialog), L"15,30,0,90,255,30");
        // The marker stops on the rim, 100 pixels up, though the mouse is 150 away.
        EXPECT_EQ(dialog.hsb_markers().hue, cs::marker_square({c.x, c.y - 100}));
        dialog.left_button_up();
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::none);
        dialog.mouse_move(c);
        EXPECT_EQ(dialog.hsb().first, 90) << "no drag after the release";

        const ui::Rect& strip = dialog.strip();
        // The press alone sets full brightness and keeps hue 90, so red becomes 127.5, rounded to
        // 128.
        dialog.left_button_down({strip.left + 5, strip.top});
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::brightness);
        EXPECT_EQ(dialog.hsb().third, 255);
        EXPECT_EQ(dialog.rgb(), (ColorTriple{128, 255, 0}));
        dialog.mouse_move({strip.left + 5, strip.bottom + 20});
        EXPECT_EQ(dialog.hsb().third, 0);
        EXPECT_EQ(dialog.rgb(), (ColorTriple{0, 0, 0}));
        dialog.left_button_up();

        // The drags' XOR figures leave the picture as a fresh drawing has it.
        const QImage dragged = dialog.surface();
        dialog.draw_hsb_markers();
        dialog.draw_rgb_overlay();
        // Guards against the round trip passing merely because nothing was drawn.
        EXPECT_NE(dialog.surface(), dragged);
        dialog.draw_rgb_overlay();
        dialog.draw_hsb_markers();
        EXPECT_EQ(dialog.surface(), dragged);
    });
}

TEST_F(ColorSpaceDialogTest, DraggingTheAxisMarkers) {
    CRGBColorSpaceDlg dialog(colour_of(128, 64, 200), nullptr);
    run(dialog, [&] {
        const cs::CubeAxes& axes = dialog.axes();
        // Copied by value, since the marker moves during the drag.
        const ui::Point red = dialog.rgb_markers().red;
        // This is the corner pixel of the marker's square, 5 pixels off both ways, and still
        // counts as a hit.
        dialog.left_button_down({red.x + 5, red.y - 5});
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::red);
        EXPECT_EQ(dialog.red(), 128) << "no value changes before the mouse moves";
        // Sideways movement is ignored and the height is 30 pixels past the axis end, so red is
        // held at 255.
        dialog.mouse_move({red.x + 40, axes.red_end.y - 30});
        EXPECT_EQ(dialog.rgb(), (ColorTriple{255, 64, 200}));
        EXPECT_EQ(dialog.hsb(), ColorTriple::rgb_to_hsb({255, 64, 200}));
        EXPECT_EQ(dialog.controls().get_text(red_edit), L"255");
        EXPECT_EQ(dialog.rgb_markers().red, axes.red_end);
        dialog.left_button_up();

        const ui::Point blue = dialog.rgb_markers().blue;
        dialog.left_button_down(blue);
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::blue);
        dialog.mouse_move({axes.origin.x, blue.y});
        EXPECT_EQ(dialog.blue(), 0);
        dialog.left_button_up();

        const ui::Point green = dialog.rgb_markers().green;
        // The square reaches 5 pixels from its point, so this press starts no drag and the move
        // after it must leave green at 64.
        dialog.left_button_down({green.x - 6, green.y});
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::none) << "6 pixels off the marker";
        dialog.mouse_move({axes.green_end.x, green.y});
        EXPECT_EQ(dialog.green(), 64);

        // Through the dialog's own mouse events.
        const ui::Point g = dialog.rgb_markers().green;
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(g.x, g.y));
        QTest::mouseMove(&dialog, QPoint(axes.green_end.x, g.y));
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(axes.green_end.x, g.y));
        EXPECT_EQ(dialog.green(), 255);
        EXPECT_EQ(dialog.drag_mode(), CRGBColorSpaceDlg::Drag::none);
    });
}

TEST_F(ColorSpaceDialogTest, DrawsTheOldAndTheNewColour) {
    CRGBColorSpaceDlg dialog(colour_of(10, 20, 30), nullptr);
    const int answer = run(
        dialog,
        [&] {
            // Typing changes the new swatch, while the old one keeps the colour passed to the
            // constructor.
            dialog.controls().set_text(red_edit, L"200");
            const QImage image = widget_test::render(dialog, "color_space");
            const ui::Point old_middle = middle(dialog.old_swatch_rect());
            const ui::Point new_middle = middle(dialog.new_swatch_rect());
            EXPECT_EQ(QColor(image.pixel(old_middle.x, old_middle.y)), QColor(10, 20, 30));
            EXPECT_EQ(QColor(image.pixel(new_middle.x, new_middle.y)), QColor(200, 20, 30));
            const ui::Rect& s = dialog.new_swatch_rect();
            // A black outline, then light grey inside the top left and dark grey inside the bottom
            // right. Right and bottom are exclusive, so subtracting 2 gives the pixel just within
            // the outline.
            EXPECT_EQ(QColor(image.pixel(s.left, s.top)), QColor(Qt::black));
            EXPECT_EQ(QColor(image.pixel(s.left + 1, s.top + 1)), QColor(0xC0, 0xC0, 0xC0));
            EXPECT_EQ(QColor(image.pixel(s.right - 2, s.bottom - 2)), QColor(0x80, 0x80, 0x80));
            // The wheel at full brightness, white at its centre.
            const ui::Point c = dialog.wheel_centre();
            // The wheel ignores the current brightness of 200. One pixel out is saturation 2.55,
            // which lowers green and blue to 252; 90 pixels to the left lowers red to about 25.5.
            // The hue marker lies about 90 pixels to the right, clear of these samples.
            EXPECT_EQ(QColor(image.pixel(c.x, c.y)), QColor(255, 255, 255));
            EXPECT_EQ(QColor(image.pixel(c.x + 1, c.y)), QColor(255, 252, 252));
            EXPECT_EQ(QColor(image.pixel(c.x - 90, c.y)), QColor(26, 255, 255))
                << "cyan to the left";
        },
        ui::id_cancel);
    EXPECT_EQ(answer, ui::id_cancel);
}

} // namespace
