/*
 * Checks how a spot colour stores, completes, tints and displays its Lab values. A colour holds
 * five Lab entries in hundredths, from the solid through the 75, 50 and 25 % tints to the paper,
 * and a sentinel marks a value nobody measured. The tests fill the gaps between entries, build a
 * table of 256 tint levels from them, and convert between the solid and the 8-bit screen colour.
 * The table has to be built before a tint can be looked up, and copying a colour leaves it behind.
 * LittleCMS serves as the reference for the screen conversions.
 */
#include "colour/CustomColor.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <string>

namespace {

// Marks one Lab component as not measured; components are marked singly, so an entry can have L
// and a but no b.
constexpr int16_t U = CustomColor::unset;
using Entries = std::array<CustomColor::LabEntry, CustomColor::entry_count>;

// Replaces all five entries and leaves the names and screen colour as the constructor set them.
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
    // A new colour is a white solid with nothing else measured, which is why it counts as
    // incomplete.
    EXPECT_EQ(c.lab, (Entries{{{10000, 0, 0}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}}));
    EXPECT_TRUE(c.IsIncomplete());

    // Both names are longer than their fields, so the setters have to cut them, to 87 and 47
    // characters.
    c.set_name(std::string(100, 'n'));
    c.set_short_name(std::string(60, 's'));
    EXPECT_EQ(c.name().size(), 87u) << "the widths a library file gives the names";
    EXPECT_EQ(c.short_name().size(), 47u);

    // The source owns a table before it is copied, otherwise the check on the copy would prove
    // nothing.
    c.BuildTintTable();
    const CustomColor copy(c);
    EXPECT_TRUE(c.has_tint_table());
    EXPECT_FALSE(copy.has_tint_table()) << "a tint table is never shared";
    EXPECT_EQ(copy.name(), c.name());
    EXPECT_EQ(copy.lab, c.lab);
    CustomColor assigned;
    // The target gets a table of its own first, so the assignment has to drop it rather than
    // merely not copy one.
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
    // Entries run from solid to paper. With only a solid of 5000 the paper becomes 10000, the 50 %
    // tint 7500, and the 75 and 25 % tints 6250 and 8750. With 4000 and a measured 25 % of 7000,
    // the two gaps are thirds of the way: 5000 and 6000. For -101 against 0, the quarter steps
    // -75.75, -50.5 and -25.25 lose their fractions and give -75, -50 and -25.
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
    CustomColor color = with_lab(
        {{{5000, 40, -20}, {6000, 30, -15}, {7000, 20, -10}, {8000, 10, -5}, {9500, 2, 4}}});
    // No Lab value in these tests has L = -1, so finding it intact shows that GetTint wrote
    // nothing.
    CustomColor::Lab untouched = {-1, -1, -1};
    color.GetTint(0, untouched);
    EXPECT_EQ(untouched, (CustomColor::Lab{-1, -1, -1})) << "no table yet";

    color.BuildTintTable();
    struct Level {
        int level;
        CustomColor::Lab lab;
    };
    // The measured entries sit at levels 0, 64, 128, 192 and 255, with straight lines between
    // them. Level 32 is halfway from paper to the 25 % tint: L is (9500 + 8000) / 2 = 8750, or
    // 87.5, and b is (4 - 5) / 2 = -0.5 hundredths, or -0.005, so the table keeps fractions that
    // the stored integers cannot.
    const Level levels[] = {
        {0, {95.0, 0.02, 0.04}},
        {32, {87.5, 0.06, -0.005}},
        {64, {80.0, 0.10, -0.05}},
        {128, {70.0, 0.20, -0.10}},
        {192, {60.0, 0.30, -0.15}},
        // Between 192 and 255 the step is 63 levels wide.
        {224,
         {(6000.0 * 31 + 5000.0 * 32) / 6300, (30.0 * 31 + 40 * 32) / 6300,
          (-15.0 * 31 - 20 * 32) / 6300}},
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
    // 256 and -1 are the first levels beyond either end of the table; both must leave the output
    // alone.
    color.GetTint(256, outside);
    color.GetTint(-1, outside);
    EXPECT_EQ(outside, (CustomColor::Lab{-1, -1, -1}));

    // An unmeasured paper counts as white.
    CustomColor unmeasured =
        with_lab({{{5000, 40, -20}, {6000, 30, -15}, {7000, 20, -10}, {8000, 10, -5}, {U, U, U}}});
    unmeasured.BuildTintTable();
    CustomColor::Lab paper;
    unmeasured.GetTint(0, paper);
    EXPECT_EQ(paper, (CustomColor::Lab{100.0, 0.0, 0.0}));
}

namespace {

// LittleCMS's sRGB and D50 Lab profiles, 8-bit RGB to Lab and back, as the
// reference for the display colour conversions.
class LcmsSrgb {
public:
    // The flags make LittleCMS run every pixel through the full pipeline, not a simplified one
    // that could add its own error to the reference.
    LcmsSrgb()
        : srgb_(cmsCreate_sRGBProfile()), lab_(cmsCreateLab4Profile(nullptr)),
          to_lab_(cmsCreateTransform(srgb_, TYPE_RGB_8, lab_, TYPE_Lab_DBL,
                                     INTENT_RELATIVE_COLORIMETRIC,
                                     cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE)),
          to_rgb_(cmsCreateTransform(lab_, TYPE_Lab_DBL, srgb_, TYPE_RGB_8,
                                     INTENT_RELATIVE_COLORIMETRIC,
                                     cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE)) {}
    ~LcmsSrgb() {
        cmsDeleteTransform(to_rgb_);
        cmsDeleteTransform(to_lab_);
        cmsCloseProfile(lab_);
        cmsCloseProfile(srgb_);
    }
    // A copy would hold the same handles, and both destructors would release them.
    LcmsSrgb(const LcmsSrgb&) = delete;
    LcmsSrgb& operator=(const LcmsSrgb&) = delete;

    cmsCIELab lab(const std::array<uint8_t, 3>& rgb) const {
        cmsCIELab lab;
        cmsDoTransform(to_lab_, rgb.data(), &lab, 1);
        return lab;
    }
    std::array<uint8_t, 3> rgb(const cmsCIELab& lab) const {
        std::array<uint8_t, 3> rgb{};
        cmsDoTransform(to_rgb_, &lab, rgb.data(), 1);
        return rgb;
    }

private:
    // Members are initialised in the order declared here, so the profiles must stay above the
    // transforms that are created from them.
    cmsHPROFILE srgb_;
    cmsHPROFILE lab_;
    cmsHTRANSFORM to_lab_;
    cmsHTRANSFORM to_rgb_;
};

// Turns hundredths into Lab units, so a stored 7559 becomes 75.59.
cmsCIELab stored_solid(const CustomColor& c) {
    const CustomColor::LabEntry& e = c.lab[CustomColor::solid];
    return {e[0] * 0.01, e[1] * 0.01, e[2] * 0.01};
}

std::string rgb_text(const std::array<uint8_t, 3>& rgb) {
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

} // namespace

// Screen colours are sRGB and the values Lab relative to D50: a picked
// colour is stored as LittleCMS reads it, and a stored colour is shown as
// LittleCMS shows it, within Delta E 1 (CIE 1976).
TEST(CustomColorTest, DisplayColourIsSrgbOfTheD50LabAsLittleCmsHasIt) {
    const LcmsSrgb reference;
    constexpr double tolerance = 1.0;

    CustomColor orange;
    orange.display = {255, 165, 0};
    // Computes the solid entry from the display colour set just before.
    orange.RgbToLab();
    // What transicc gives for the colour, to the hundredth.
    const cmsCIELab transicc{75.59, 27.52, 79.12};
    const cmsCIELab stored = stored_solid(orange);
    EXPECT_LT(cmsDeltaE(&transicc, &stored), 0.05)
        << stored.L << " " << stored.a << " " << stored.b;

    // Steps of 15 reach both 0 and 255, giving 18 values a channel and 5832 colours in all.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                const std::array<uint8_t, 3> rgb = {uint8_t(r), uint8_t(g), uint8_t(b)};
                SCOPED_TRACE(rgb_text(rgb));
                CustomColor c;
                c.display = rgb;
                // Marks a tint with values that a conversion would hardly produce, to show later
                // that it was not touched.
                c.lab[CustomColor::tint_50] = {1, 2, 3};
                c.RgbToLab();
                const cmsCIELab expected = reference.lab(rgb);
                const cmsCIELab got = stored_solid(c);
                // An assertion ends the whole test at the first bad colour instead of reporting
                // thousands of them.
                ASSERT_LE(cmsDeltaE(&expected, &got), tolerance) << "picked colour";
                EXPECT_EQ(c.lab[CustomColor::tint_50], (CustomColor::LabEntry{1, 2, 3}))
                    << "only the solid changes";

                // Overwrites the display colour from the solid that RgbToLab has just stored, so
                // this is the way back, rounding to hundredths included.
                c.LabToRgb();
                const cmsCIELab shown = reference.lab(c.display);
                // Both screen colours go back to Lab through the same reference transform, so they
                // are compared by visible difference and not by channel values.
                const cmsCIELab lcms_shown = reference.lab(reference.rgb(got));
                ASSERT_LE(cmsDeltaE(&lcms_shown, &shown), tolerance)
                    << "shown as " << rgb_text(c.display);
            }

    // Values outside the screen's gamut are clipped as LittleCMS clips them.
    for (int l = 0; l <= 100; l += 10)
        for (int a = -120; a <= 120; a += 30)
            for (int b = -120; b <= 120; b += 30) {
                SCOPED_TRACE(testing::Message() << "Lab " << l << " " << a << " " << b);
                CustomColor c;
                // The largest magnitude is 120 * 100 = 12000, well within int16_t.
                c.lab[CustomColor::solid] = {int16_t(l * 100), int16_t(a * 100), int16_t(b * 100)};
                c.LabToRgb();
                const cmsCIELab wanted{double(l), double(a), double(b)};
                const cmsCIELab shown = reference.lab(c.display);
                const cmsCIELab lcms_shown = reference.lab(reference.rgb(wanted));
                ASSERT_LE(cmsDeltaE(&lcms_shown, &shown), tolerance)
                    << "shown as " << rgb_text(c.display);
            }

    // The ends, and an unset solid that counts as white.
    const struct {
        // The unset solid shares its expected result with the measured white, and L = 0 has to
        // give exact black.
        CustomColor::LabEntry solid;
        std::array<uint8_t, 3> rgb;
    } ends[] = {
        {{10000, 0, 0}, {255, 255, 255}}, {{U, U, U}, {255, 255, 255}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& e : ends) {
        CustomColor c;
        c.lab[CustomColor::solid] = e.solid;
        c.LabToRgb();
        EXPECT_EQ(c.display, e.rgb) << e.solid[0];
    }
}
