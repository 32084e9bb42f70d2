// The arithmetic of the installer's window: the form's controls stacked under
// the bitmap, and the frame cut to the work area and centred in it.

#include "FormLayout.h"

#include <gtest/gtest.h>

namespace {

using mendrel::FormControl;
using mendrel::FormControlKind;
using mendrel::Size;
using ui::Rect;

TEST(FormLayout, ControlsStackUnderTheBitmapWithButtonsCentred) {
    const FormControl controls[] = {
        {FormControlKind::bitmap, {400, 96}},
        {FormControlKind::text, {0, 0}},
        {FormControlKind::push_button, {150, 23}},
        {FormControlKind::push_button, {150, 23}},
    };
    // The intro text fills three lines; the first button's text is wider
    // than the button, the second's narrower.
    const Size measured[] = {{0, 0}, {391, 45}, {170, 15}, {30, 15}};
    std::vector<int> widths_asked;
    const mendrel::FormLayout layout =
        mendrel::lay_out_form(controls, 400, [&](size_t i, int max_width) {
            widths_asked.push_back(max_width);
            return measured[i];
        });
    const std::vector<Rect> expected = {
        Rect::from_size(10, 10, 400, 96),
        Rect::from_size(10, 116, 391, 45),
        Rect::from_size(120, 171, 180, 25),
        Rect::from_size(135, 206, 150, 25),
    };
    EXPECT_EQ(layout.places, expected);
    EXPECT_EQ(layout.form, (Size{420, 241}));
    EXPECT_EQ(widths_asked, (std::vector<int>{395, 395, 395}));
}

TEST(FormLayout, TheFrameIsCutToTheWorkAreaWithRoomForTheScrollBars) {
    struct Case {
        const char* name;
        Size form;
        Rect work_area;
        Rect expected;
    };
    const Size extra{8, 30};
    const Size bars{16, 16};
    const Case cases[] = {
        {"Fits",
         {420, 241},
         Rect::from_size(0, 0, 1600, 1000),
         Rect::from_size(585, 364, 429, 272)},
        {"FitsAWorkAreaBelowATaskbar",
         {420, 241},
         Rect::from_size(0, 40, 1600, 960),
         Rect::from_size(585, 384, 429, 272)},
        {"TooTall",
         {420, 800},
         Rect::from_size(0, 0, 1024, 600),
         Rect::from_size(289, 5, 446, 590)},
        {"TooWide",
         {1200, 241},
         Rect::from_size(0, 0, 1024, 600),
         Rect::from_size(5, 155, 1014, 289)},
        // The horizontal bar's room would have pushed the frame 7 pixels
        // past the work area, its title above the screen.
        {"TooTallAndTooWide",
         {1200, 800},
         Rect::from_size(0, 0, 1024, 600),
         Rect::from_size(5, 5, 1014, 590)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mendrel::place_frame(c.form, extra, c.work_area, bars), c.expected) << c.name;
}

} // namespace
