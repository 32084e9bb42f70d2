#include "colour/CustomColor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int16_t U = CustomColor::unset;
using Entries = std::array<CustomColor::LabEntry, CustomColor::entry_count>;

CustomColor with_lab(const Entries& lab) {
    CustomColor c;
    c.lab = lab;
    return c;
}

} // namespace

TEST(CustomColorTest, ResetNamesAndCopies) {
    CustomColor c;
    EXPECT_EQ(c.name(), "untitled");
    EXPECT_EQ(c.short_name(), "untitled");
    EXPECT_EQ(c.display, (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(c.lab, (Entries{{{10000, 0, 0}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}}));
    EXPECT_TRUE(c.IsIncomplete());

    c.set_name(std::string(100, 'n'));
    c.set_short_name(std::string(60, 's'));
    EXPECT_EQ(c.name().size(), 87u) << "the widths a library file gives the names";
    EXPECT_EQ(c.short_name().size(), 47u);

    c.BuildTintTable();
    const CustomColor copy(c);
    EXPECT_TRUE(c.has_tint_table());
    EXPECT_FALSE(copy.has_tint_table()) << "a tint table is never shared";
    EXPECT_EQ(copy.name(), c.name());
    EXPECT_EQ(copy.lab, c.lab);
    CustomColor assigned;
    assigned.BuildTintTable();
    assigned = c;
    EXPECT_FALSE(assigned.has_tint_table()) << "the old table goes with the old values";
}

TEST(CustomColorTest, FillsMissingValuesFromTheirNeighbours) {
    struct Case {
        const char* name;
        Entries before;
        Entries after;
    };
    const Case cases[] = {
        {"only the solid: the paper is white, the tints step towards it",
         {{{5000, 0, 0}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}},
         {{{5000, 0, 0}, {6250, 0, 0}, {7500, 0, 0}, {8750, 0, 0}, {10000, 0, 0}}}},
        {"a measured 50 % halves towards it",
         {{{4000, 10, 20}, {U, U, U}, {6000, 30, 40}, {U, U, U}, {9000, 2, 4}}},
         {{{4000, 10, 20}, {5000, 20, 30}, {6000, 30, 40}, {7500, 16, 22}, {9000, 2, 4}}}},
        {"a measured 25 % only",
         {{{4000, 0, 0}, {U, U, U}, {U, U, U}, {7000, 0, 0}, {9000, 0, 0}}},
         {{{4000, 0, 0}, {5000, 0, 0}, {6000, 0, 0}, {7000, 0, 0}, {9000, 0, 0}}}},
        {"negative values divide toward zero",
         {{{5000, -101, -7}, {U, U, U}, {U, U, U}, {U, U, U}, {10000, 0, 0}}},
         {{{5000, -101, -7}, {6250, -75, -5}, {7500, -50, -3}, {8750, -25, -1}, {10000, 0, 0}}}},
        {"an unset solid is white too",
         {{{U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}, {9000, 5, U}}},
         {{{10000, 0, 0}, {9750, 1, 0}, {9500, 2, 0}, {9250, 3, 0}, {9000, 5, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomColor color = with_lab(c.before);
        color.FillMissingValues();
        EXPECT_EQ(color.lab, c.after);
        EXPECT_FALSE(color.IsIncomplete());
    }
}

TEST(CustomColorTest, TintTableRunsFromThePaperToTheSolid) {
    CustomColor color = with_lab({{{5000, 40, -20}, {6000, 30, -15}, {7000, 20, -10}, {8000, 10, -5}, {9500, 2, 4}}});
    CustomColor::Lab untouched = {-1, -1, -1};
    color.GetTint(0, untouched);
    EXPECT_EQ(untouched, (CustomColor::Lab{-1, -1, -1})) << "no table yet";

    color.BuildTintTable();
    struct Level {
        int level;
        CustomColor::Lab lab;
    };
    const Level levels[] = {
        {0, {95.0, 0.02, 0.04}},   {32, {87.5, 0.06, -0.005}},
        {64, {80.0, 0.10, -0.05}}, {128, {70.0, 0.20, -0.10}},
        {192, {60.0, 0.30, -0.15}},
        // Between 192 and 255 the step is 63 levels wide.
        {224, {(6000.0 * 31 + 5000.0 * 32) / 6300, (30.0 * 31 + 40 * 32) / 6300, (-15.0 * 31 - 20 * 32) / 6300}},
        {255, {50.0, 0.40, -0.20}},
    };
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        CustomColor::Lab lab;
        color.GetTint(l.level, lab);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(lab[c], l.lab[c]);
    }
    CustomColor::Lab outside = {-1, -1, -1};
    color.GetTint(256, outside);
    color.GetTint(-1, outside);
    EXPECT_EQ(outside, (CustomColor::Lab{-1, -1, -1}));

    // An unmeasured paper counts as white.
    CustomColor unmeasured = with_lab({{{5000, 40, -20}, {6000, 30, -15}, {7000, 20, -10}, {8000, 10, -5}, {U, U, U}}});
    unmeasured.BuildTintTable();
    CustomColor::Lab paper;
    unmeasured.GetTint(0, paper);
    EXPECT_EQ(paper, (CustomColor::Lab{100.0, 0.0, 0.0}));
}

TEST(CustomColorTest, DisplayColourFromLabAndBack) {
    struct FromLab {
        CustomColor::LabEntry solid;
        std::array<uint8_t, 3> rgb;
    };
    const FromLab from_lab[] = {
        {{5000, 2000, -3000}, {63, 47, 116}}, {{10000, 0, 0}, {255, 255, 255}},
        {{U, U, U}, {255, 255, 255}},         {{0, 0, 0}, {0, 0, 0}},
        {{500, 0, 0}, {3, 3, 3}},             {{6250, -4025, 5500}, {51, 114, 5}},
    };
    for (const FromLab& f : from_lab) {
        SCOPED_TRACE(testing::Message() << f.solid[0] << " " << f.solid[1] << " " << f.solid[2]);
        CustomColor c;
        c.lab[CustomColor::solid] = f.solid;
        c.LabToRgb();
        EXPECT_EQ(c.display, f.rgb);
    }

    struct FromRgb {
        std::array<uint8_t, 3> rgb;
        CustomColor::LabEntry solid;
    };
    const FromRgb from_rgb[] = {
        {{255, 255, 255}, {9999, 1, -1}}, {{255, 0, 0}, {5654, 7691, 6808}},
        {{0, 128, 255}, {6889, -1457, -4722}}, {{10, 20, 30}, {2721, -413, -1292}},
        // Below the threshold the cube root of Y still serves for a and b.
        {{0, 0, 0}, {0, 6896, -2758}},
    };
    for (const FromRgb& f : from_rgb) {
        SCOPED_TRACE(testing::Message() << int(f.rgb[0]) << " " << int(f.rgb[1]) << " " << int(f.rgb[2]));
        CustomColor c;
        c.display = f.rgb;
        c.lab[CustomColor::tint_50] = {1, 2, 3};
        c.RgbToLab();
        EXPECT_EQ(c.lab[CustomColor::solid], f.solid);
        EXPECT_EQ(c.lab[CustomColor::tint_50], (CustomColor::LabEntry{1, 2, 3})) << "only the solid changes";
    }

    // The two conversions undo each other to a level for colours clear of
    // the dark threshold, where both use the cube-root form.
    for (int r = 64; r < 256; r += 48)
        for (int g = 64; g < 256; g += 48)
            for (int b = 64; b < 256; b += 48) {
                SCOPED_TRACE(testing::Message() << r << " " << g << " " << b);
                CustomColor c;
                c.display = {uint8_t(r), uint8_t(g), uint8_t(b)};
                c.RgbToLab();
                c.LabToRgb();
                EXPECT_LE(std::abs(c.display[0] - r), 1);
                EXPECT_LE(std::abs(c.display[1] - g), 1);
                EXPECT_LE(std::abs(c.display[2] - b), 1);
            }
}
