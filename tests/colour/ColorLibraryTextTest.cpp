/*
 * Exercises the text form of a colour library: ExportText writes one line of tab-separated fields
 * for a colour, and ImportText reads such lines back. The first test pins the exact bytes and then
 * the round trip; the others feed hand-written lines to the importer, make files fail and switch
 * to a decimal comma. Lab values are held as hundredths in int16_t, so 52.00 in the text is 5200
 * in a LabRecord. Paths are reused within a test, so a later write has to replace the earlier
 * content.
 */
#include "colour/ColorLibrary.h"

#include "SpotLibraryFolder.h"
#include "foundation/LocaleGuard.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace colour_test;

namespace {

constexpr int16_t U = CustomColor::unset;
using ColorLibraryTextTest = SpotLibraryFolder;

CustomColor color(const std::string& name, const LabRecord& lab) {
    CustomColor c;
    c.set_name(name);
    c.lab = lab;
    return c;
}

} // namespace

TEST_F(ColorLibraryTextTest, ExportsALinePerColourAndImportsItBack) {
    ColorLibrary library;
    library.header.prefix1 = "PANTONE ";
    library.header.suffix1 = " C";
    library.header.description = "not exported";
    library.AddColor(color("Red 032", {{{5200, 6800, 4500},
                                        {U, U, U},
                                        {7100, 4200, 2500},
                                        {8300, 2100, 1200},
                                        {9500, -50, 250}}}));
    // Added second but expected first, in the file as in colors(): the order ignores case, since
    // by character code the capital R would come before the small b.
    library.AddColor(color("blue 072", {{{2500, 1800, -6000},
                                         {3900, 900, -4700},
                                         {5300, 400, -3100},
                                         {7600, 100, -1500},
                                         {U, U, U}}}));
    const fs::path path = root() / "spots.txt";
    ASSERT_TRUE(library.ExportText(test_support::wide(path)));
    // An unset entry still takes its three fields: the four tabs after 45.00 enclose the three
    // empty ones of the 75 % entry, and the blue line has three tabs before its line end.
    EXPECT_EQ(test_support::read_file(path),
              "PANTONE blue 072 "
              "C\t1\tCMYK\t25.00\t18.00\t-60.00\t39.00\t9.00\t-47.00\t53.00\t4.00\t-31.00"
              "\t76.00\t1.00\t-15.00\t\t\t\r\n"
              "PANTONE Red 032 "
              "C\t1\tCMYK\t52.00\t68.00\t45.00\t\t\t\t71.00\t42.00\t25.00\t83.00\t21.00\t12.00"
              "\t95.00\t-0.50\t2.50\r\n");

    ColorLibrary imported;
    ASSERT_TRUE(imported.ImportText(test_support::wide(path)));
    ASSERT_EQ(imported.colors().size(), 2u);
    const CustomColor& blue = imported.colors()[0];
    // The exported prefix and suffix are now part of the colour's own name, so the short name
    // carries them too.
    EXPECT_EQ(blue.name(), "PANTONE blue 072 C");
    EXPECT_EQ(blue.short_name(), "PANTONE blue 072 C");
    EXPECT_EQ(blue.lab, library.colors()[0].lab);
    CustomColor shown = blue;
    shown.LabToRgb();
    EXPECT_EQ(blue.display, shown.display) << "the display colour comes from the solid";
    // The unset 75 % entry leaves empty fields, which keep their places: the
    // later entries stay where they were.
    EXPECT_EQ(imported.colors()[1].lab, library.colors()[1].lab);
    // So does a single unset value, the solid's among them.
    ColorLibrary holes;
    holes.AddColor(
        color("Holes",
              {{{U, 6800, 4500}, {6000, U, 100}, {7100, 4200, U}, {U, U, 1200}, {9500, -50, U}}}));
    ASSERT_TRUE(holes.ExportText(test_support::wide(path)));
    ColorLibrary holes_back;
    ASSERT_TRUE(holes_back.ImportText(test_support::wide(path)));
    ASSERT_EQ(holes_back.colors().size(), 1u);
    EXPECT_EQ(holes_back.colors()[0].lab, holes.colors()[0].lab);

    // Every value the export can write reads back as it was.
    ColorLibrary grid;
    // The remainders keep L within 0 to 10000 and a and b within -12000 to 12000, the ranges the
    // import holds values to. For k = 1 and e = 0 the text is 2.57, -113.87 and 115.91. The import
    // cuts instead of rounding, so a product such as 256.99999 must not end as 256.
    for (int k = 0; k < 40; ++k) {
        LabRecord lab;
        for (int e = 0; e < CustomColor::entry_count; ++e)
            lab[size_t(e)] = {int16_t((k * 257 + e * 31) % 10001),
                              int16_t((k * 613 + e * 97) % 24001 - 12000),
                              int16_t(12000 - (k * 409 + e * 53) % 24001)};
        grid.AddColor(color("c" + std::to_string(100 + k), lab));
    }
    ASSERT_TRUE(grid.ExportText(test_support::wide(path)));
    ColorLibrary back;
    ASSERT_TRUE(back.ImportText(test_support::wide(path)));
    ASSERT_EQ(back.colors().size(), grid.colors().size());
    for (size_t k = 0; k < grid.colors().size(); ++k)
        EXPECT_EQ(back.colors()[k].lab, grid.colors()[k].lab) << grid.colors()[k].name();
}

TEST_F(ColorLibraryTextTest, ImportFollowsTheFieldRules) {
    // 1022 characters without a line feed. Text appended to this is expected to be read as a line
    // of its own, so the number is tied to the reader's piece length.
    const std::string padded_line = [] {
        std::string line = "A\t1\tCMYK\t50\t0\t0\t";
        return line + std::string(1022 - line.size(), ' ');
    }();
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        size_t colors;
        std::string first_name;
        LabRecord first_lab;
    };
    const LabRecord solid_50 = {{{5000, 0, 0}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}};
    // The zero-byte text passes its length, 17, because a constructor without one would stop at
    // the zero; cut there, the line has four fields, fewer than the six it needs. In the
    // doubled-tab case the empty field counts, so CMYK slides to the place of the solid L and is
    // no number. In the unreadable tint 60 is kept, z ends that entry and the 9 is not taken, but
    // 70 still starts the next entry.
    const Case cases[] = {
        {"values are held to their ranges and cut to hundredths",
         "Spot\t1\tCMYK\t150\t-130\t12.345\t50\t0\t0\r\n",
         true,
         1,
         "Spot",
         {{{10000, -12000, 1234}, {5000, 0, 0}, {U, U, U}, {U, U, U}, {U, U, U}}}},
        {"tint values are held the same way",
         "Spot\t1\tCMYK\t50\t0\t0\t400\t-300\t327.67\n",
         true,
         1,
         "Spot",
         {{{5000, 0, 0}, {10000, -12000, 12000}, {U, U, U}, {U, U, U}, {U, U, U}}}},
        {"not a number is held at the low end",
         "Spot\t1\tCMYK\tnan\tinf\t-inf\n",
         true,
         1,
         "Spot",
         {{{0, 12000, -12000}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}}},
        {"an empty or blank field is an unset value in its place",
         "A\t1\tCMYK\t 50\t\t0\t60\t \t7\n",
         true,
         1,
         "A",
         {{{5000, U, 0}, {6000, U, 700}, {U, U, U}, {U, U, U}, {U, U, U}}}},
        {"a doubled tab moves the values after it", "A\t\t1\tCMYK\t50\t0\t0\n", false, 0, "", {}},
        {"a last line without its line feed", "A\t1\tCMYK\t50\t0\t0", true, 1, "A", solid_50},
        {"a first byte 0xA0 is dropped", "\xA0Name\t1\tCMYK\t50\t0\t0\n", true, 1, "Name",
         solid_50},
        {"a field keeps 31 characters", std::string(40, 'n') + "\t1\tCMYK\t50\t0\t0\n", true, 1,
         std::string(31, 'n'), solid_50},
        {"a tint stops at its first unreadable value, the next goes on",
         "A\t1\tCMYK\t50\t1\t2\t60\tz\t9\t70\t3\t4\n",
         true,
         1,
         "A",
         {{{5000, 100, 200}, {6000, U, U}, {7000, 300, 400}, {U, U, U}, {U, U, U}}}},
        {"an imported name replaces one of any case",
         "Ab\t1\tCMYK\t10\t0\t0\nAB\t1\tCMYK\t50\t0\t0\n", true, 1, "AB", solid_50},
        {"a long line is read in pieces, each a line", padded_line + "B\t1\tCMYK\t50\t0\t0\n", true,
         2, "A", solid_50},
        {"five fields stop the import before any colour",
         "Spot\t1\tCMYK\t50\t0\n",
         false,
         0,
         "",
         {}},
        {"a solid value that is no number", "A\t1\tCMYK\t50\tx\t0\n", false, 0, "", {}},
        {"a zero byte ends the line",
         std::string("A\t1\tCMYK\t50\0\t0\t0\n", 17),
         false,
         0,
         "",
         {}},
        {"a stop after a colour keeps it and succeeds",
         "A\t1\tCMYK\t50\t0\t0\nB\t1\tCMYK\t50\nC\t1\tCMYK\t1\t2\t3\n", true, 1, "A", solid_50},
        {"a blank line stops too", "A\t1\tCMYK\t50\t0\t0\n\nC\t1\tCMYK\t1\t2\t3\n", true, 1, "A",
         solid_50},
        {"an empty file", "", true, 0, "", {}},
    };
    const fs::path path = root() / "in.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::write_file(path, c.text);
        ColorLibrary library;
        EXPECT_EQ(library.ImportText(test_support::wide(path)), c.ok);
        ASSERT_EQ(library.colors().size(), c.colors);
        if (c.colors > 0) {
            EXPECT_EQ(library.colors()[0].name(), c.first_name);
            EXPECT_EQ(library.colors()[0].lab, c.first_lab);
        }
    }
}

TEST_F(ColorLibraryTextTest, FilesThatCannotBeOpenedOrWritten) {
    ColorLibrary library;
    EXPECT_FALSE(library.ImportText(test_support::wide(root() / "missing.txt")));
    EXPECT_FALSE(library.ExportText(test_support::wide(root() / "no" / "folder.txt")));

    // About 92 bytes a line make some 4.6 kB, well over the limit of 1000. Output may wait in a
    // buffer until the file is closed, so a failure can come that late and must still reach the
    // return value.
    for (int k = 0; k < 50; ++k)
        library.AddColor(
            color("c" + std::to_string(k),
                  {{{5000, 0, 0}, {6000, 0, 0}, {7000, 0, 0}, {8000, 0, 0}, {9000, 0, 0}}}));
    // Declared outside the block so that the result outlasts the limit and is checked after it.
    bool exported;
    {
        const test_support::FileSizeLimit limit(1000);
        // Without a working limit the export would succeed and the check below would prove
        // nothing.
        ASSERT_TRUE(limit.active());
        exported = library.ExportText(test_support::wide(root() / "full.txt"));
    }
    EXPECT_FALSE(exported) << "a full disk is no success";
}

TEST_F(ColorLibraryTextTest, ImportReadsPointDecimalsUnderACommaLocale) {
    LocaleGuard comma(LC_NUMERIC, "de_DE.UTF-8");
    if (!comma.switched())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const fs::path path = root() / "in.txt";
    // Parsing that follows the locale would stop at the point and read 52.25 as 52. The -0.50 also
    // shows that the sign survives a whole part of zero.
    test_support::write_file(path, "A\t1\tCMYK\t52.25\t-0.50\t2.50\n");
    ColorLibrary library;
    ASSERT_TRUE(library.ImportText(test_support::wide(path)));
    ASSERT_EQ(library.colors().size(), 1u);
    EXPECT_EQ(library.colors()[0].lab[CustomColor::solid], (CustomColor::LabEntry{5225, -50, 250}));
}
