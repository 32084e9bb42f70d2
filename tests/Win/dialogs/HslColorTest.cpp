// The HSL colour value's conversions both ways, in the single precision and
// truncation they are specified in, and the table of named colours.

#include "Win/dialogs/HslColor.h"

#include <QColor>

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the conversion table. A row that stops after the lightness leaves the three back_
// members at -1, and the loop then skips the return conversion for it, as it does for aliceblue.
struct FromRgb {
    const char* name;
    int r, g, b;
    float hue, saturation, lightness;
    // What the components give back through the HSL side; -1 when unchecked.
    int back_r = -1, back_g = -1, back_b = -1;
};

TEST(HslColorTest, FromRgbAndBack) {
    // Worked rows: orange has hue 60 * 128 / 255 = 30.1176, and on the way back its green lands a
    // hair under 128 and is cut to 127. The magenta-red gives 60 * (0 - 50) / 100 = -30, brought
    // into range as 330, with lightness 100 / 510 = 0.19608.
    const FromRgb cases[] = {
        {"red, hue 360 not 0", 255, 0, 0, 360.0f, 1.0f, 0.5f, 255, 0, 0},
        {"orange, the overflow past 360 taken off, green truncated", 255, 128, 0, 30.1176f, 1.0f,
         0.5f, 255, 127, 0},
        {"yellow, the green test overwriting the red", 255, 255, 0, 60.0f, 1.0f, 0.5f, 255, 255, 0},
        {"grey", 128, 128, 128, 0.0f, 0.0f, 0.50196f, 128, 128, 128},
        {"black", 0, 0, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0},
        {"aliceblue, light: saturation over 510 - sum", 240, 248, 255, 208.0f, 1.0f, 0.97059f},
        {"blue", 0, 0, 255, 240.0f, 1.0f, 0.5f, 0, 0, 255},
        {"a dark magenta-red", 100, 0, 50, 330.0f, 1.0f, 0.19608f},
    };
    for (const FromRgb& c : cases) {
        SCOPED_TRACE(c.name);
        HslColor colour;
        colour.set_colorref(make_colorref(c.r, c.g, c.b));
        EXPECT_NEAR(colour.hue(), c.hue, 0.001f);
        EXPECT_NEAR(colour.saturation(), c.saturation, 0.0001f);
        EXPECT_NEAR(colour.lightness(), c.lightness, 0.00001f);
        if (c.back_r < 0)
            continue;
        // Setting a component to what it is makes the bytes come from HSL.
        colour.set_lightness(colour.lightness());
        EXPECT_EQ(colour.red(), c.back_r);
        EXPECT_EQ(colour.green(), c.back_g);
        EXPECT_EQ(colour.blue(), c.back_b);
    }
}

TEST(HslColorTest, FromComponentsThroughTheSetters) {
    // Hue 1 puts green at 255 / 60 = 4.25, cut to 4. In the light row m2 = 0.75 + 0.5 - 0.375 =
    // 0.875 and m1 = 1.5 - 0.875 = 0.625, which give 223 and 159.
    const struct {
        const char* name;
        float hue, saturation, lightness;
        int r, g, b;
    } cases[] = {
        {"hue 0 is red", 0.0f, 1.0f, 0.5f, 255, 0, 0},
        {"no saturation, full lightness is white", 0.0f, 0.0f, 1.0f, 255, 255, 255},
        {"no saturation, half lightness truncates to 127", 0.0f, 0.0f, 0.5f, 127, 127, 127},
        {"hue 180 is cyan", 180.0f, 1.0f, 0.5f, 0, 255, 255},
        {"hue 1 just past red", 1.0f, 1.0f, 0.5f, 255, 4, 0},
        {"no lightness is black whatever the hue", 90.0f, 1.0f, 0.0f, 0, 0, 0},
        {"light: m2 from lightness + saturation", 120.0f, 0.5f, 0.75f, 159, 223, 159},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HslColor colour;
        colour.set_colorref(0);
        // Hue and saturation are set while the colour is still black, so they have to be kept as
        // components: taken again from black bytes, both would come back as 0.
        colour.set_hue(c.hue);
        colour.set_saturation(c.saturation);
        colour.set_lightness(c.lightness);
        EXPECT_EQ(colour.red(), c.r);
        EXPECT_EQ(colour.green(), c.g);
        EXPECT_EQ(colour.blue(), c.b);
    }
}

TEST(HslColorTest, TheFourthByteOutlivesTheConversions) {
    HslColor colour;
    // The low byte is red and the top byte, 0x7F, is no part of the colour. Hue 120 turns the red
    // to green and must leave the 0x7F where it is.
    colour.set_colorref(0x7F0000FF);
    colour.set_hue(120.0f);
    EXPECT_EQ(colour.colorref(), 0x7F00FF00u);
}

TEST(HslColorTest, HueToChannelCorrectsOnceAndTruncates) {
    EXPECT_EQ(hue_to_channel(0.0f, 1.0f, 390.0f), 127); // 390 - 360 = 30, half way up
    EXPECT_EQ(hue_to_channel(0.0f, 1.0f, -330.0f), 127);
    // 210 is on the falling side: (240 - 210) / 60 = 0.5, and 127.5 is cut to 127.
    EXPECT_EQ(hue_to_channel(0.0f, 1.0f, 210.0f), 127);
    // At 300 the channel rests at the first argument, so 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(hue_to_channel(0.5f, 1.0f, 300.0f), 127);
}

TEST(HslColorTest, NamedColoursAreTheCssKeywordsButTwo) {
    for (int i = 0; i < HslColor::named_color_count; ++i) {
        const std::wstring name = named_color_name(i);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        if (i > 0) {
            // The comparison is strict, so a name listed twice fails here too.
            EXPECT_LT(named_color_name(i - 1), name) << "not in alphabetical order";
        }
        const QString keyword = name == L"cornflower" ? QStringLiteral("cornflowerblue")
                                                      : QString::fromStdWString(name);
        QColor css = QColor::fromString(keyword);
        // Stops the test at a name Qt does not know, before its channels are compared with those
        // of an invalid colour.
        ASSERT_TRUE(css.isValid());
        if (name == L"darkseagreen")
            css = QColor(143, 188, 139);
        HslColor colour;
        colour.from_named_color(i);
        EXPECT_EQ(colour.red(), css.red());
        EXPECT_EQ(colour.green(), css.green());
        EXPECT_EQ(colour.blue(), css.blue());
    }
}

TEST(HslColorTest, NamedColoursByIndex) {
    // Pins single positions, so that an entry added or removed earlier in the table shows up as a
    // shifted index.
    const struct {
        int index;
        const wchar_t* name;
        const wchar_t* hex;
    } cases[] = {{0, L"aliceblue", L"F0F8FF"},
                 {17, L"cornflower", L"6495ED"},
                 {33, L"darkseagreen", L"8FBC8B"},
                 {68, L"lightgrey", L"D3D3D3"},
                 {139, L"yellowgreen", L"9ACD32"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(named_color_name(c.index), c.name);
        HslColor colour;
        colour.from_named_color(c.index);
        EXPECT_EQ(colour.hex_text(), c.hex);
    }
}

} // namespace
