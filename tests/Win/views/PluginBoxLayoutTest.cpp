// The plug-in message box's size and button rows, from the font's measures
// and the main window's size.

#include "Win/views/PluginBoxLayout.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// L = 13, C = 6, a proportional font: 30 characters are 180 pixels, and the
// box is 90 pixels wider than its text.
PluginBoxMetrics metrics(int text_width, int text_height,
                         Rect main = Rect::from_size(0, 0, 1024, 768)) {
    return {main, 13, 6, true, text_width, text_height};
}

TEST(PluginBoxLayoutTest, EachTypeShowsItsButtonsOnOneRowBelowTheText) {
    struct Case {
        int type;
        // An empty optional means that the button must be absent, not that its position goes
        // unchecked.
        std::optional<int> ok, cancel, yes, no; // the buttons' left edges
    };
    // Buttons are 54 wide with a gap of 6, and the row is centred in the 270-pixel box: one starts
    // at (270 - 54) / 2 = 108, two at (270 - 114) / 2 = 78, three at (270 - 174) / 2 = 48.
    const Case cases[] = {
        {0, 108, {}, {}, {}},  {1, 78, 138, {}, {}}, {2, {}, {}, 78, 138},
        {3, {}, 168, 48, 108}, {9, 108, {}, {}, {}}, // an unknown type is shown as OK alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const PluginBoxLayout layout = layout_plugin_box(metrics(100, 13), c.type);
        // The 100-pixel text is below the minimum, so the width is 180 + 90 = 270. Centring gives
        // (1024 - 270) / 2 = 377 and (768 - 104) / 2 = 332.
        EXPECT_EQ(layout.window, Rect::from_size(377, 332, 270, 104));
        EXPECT_EQ(layout.text, Rect::from_size(6, 6, 254, 45));
        auto left_of = [](const std::optional<Rect>& r) {
            return r ? std::optional<int>(r->left) : std::nullopt;
        };
        EXPECT_EQ(left_of(layout.ok), c.ok);
        EXPECT_EQ(left_of(layout.cancel), c.cancel);
        EXPECT_EQ(left_of(layout.yes), c.yes);
        EXPECT_EQ(left_of(layout.no), c.no);
        // The top is 6 + 3 * 13 + 13 = 58: the upper margin, three text lines and one blank line.
        // The height of 19.5 is cut to 19.
        for (const auto& button : {layout.ok, layout.cancel, layout.yes, layout.no}) {
            if (button) {
                EXPECT_EQ(*button, Rect::from_size(button->left, 58, 54, 19))
                    << "9 C by 1.5 L, a line below the text";
            }
        }
    }
}

TEST(PluginBoxLayoutTest, TheBoxFollowsItsTextButNeverOutgrowsTheMainWindowLess100Pixels) {
    struct Case {
        const char* name;
        PluginBoxMetrics m;
        Rect window;
    };
    // Height is the text's plus 65, with 39 as the least text height: 130 + 65 = 195. The
    // fixed-pitch box adds 60 to the width instead of 90. The very long text stops at 1024 - 100
    // by 768 - 100. The last case adds the main window's origin: 100 + (800 - 270) / 2 = 365.
    const Case cases[] = {
        {"a short text: 30 characters wide, 3 lines high", metrics(20, 13),
         Rect::from_size(377, 332, 270, 104)},
        {"a fixed-pitch font widens less",
         {Rect::from_size(0, 0, 1024, 768), 13, 6, false, 100, 13},
         Rect::from_size(392, 332, 240, 104)},
        {"a long text", metrics(500, 130), Rect::from_size(217, 286, 590, 195)},
        {"a very long text", metrics(2000, 900), Rect::from_size(50, 50, 924, 668)},
        {"centred over the main window where it stands",
         metrics(100, 13, Rect::from_size(100, 50, 800, 600)), Rect::from_size(365, 298, 270, 104)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout_plugin_box(c.m, 2).window, c.window);
    }
}

} // namespace
