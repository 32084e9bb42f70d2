// The page-alignment form: its token map from the PPD's page geometry, the
// limits of the corrections on both press models, the choice of its file
// name, and the whole form written from the templates the build ships,
// against a golden file.

#include "PrinterFixture.h"

#include "Win/forms/AlignmentForm.h"
#include "core/PressModel.h"
#include "platform/Unicode.h"
#include "support/BuildTree.h"
#include "support/ByteDiff.h"
#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <regex>
#include <vector>

namespace {

namespace fs = std::filesystem;
using forms::TokenMap;

// A press of four trays (Manual prints one side only), four sizes: Letter
// and its turned form, a 100 x 150 mm card and Tabloid Extra.
constexpr const char* form_ppd =
    "*% Device Name: Test Press\n"
    "*% PPD Version: 1.0\n"
    "*DefaultInputSlot: Tray1\n"
    "*InputSlot Tray1/Tray 1: \"1\"\n"
    "*InputSlot Manual/Manual (Feed): \"m\"\n"
    "*InputSlot Tray2/Tray 2: \"2\"\n"
    "*DefaultMediaType: Plain\n"
    "*MediaType Plain/Plain Paper: \"p\"\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter/Letter: \"l\"\n"
    "*PageSize Letter.Transverse/Letter LEF: \"t\"\n"
    "*PageSize Card/Card 100 x 150 mm: \"c\"\n"
    "*PageSize TabloidExtra/Tabloid Extra: \"x\"\n"
    "*PaperDimension Letter/Letter: \"612 792\"\n"
    "*PaperDimension Letter.Transverse/Letter LEF: \"612 792\"\n"
    "*PaperDimension Card/Card 100 x 150 mm: \"283.46 425.2\"\n"
    "*PaperDimension TabloidExtra/Tabloid Extra: \"864 1296\"\n"
    "*ImageableArea Letter/Letter: \"12 12 600 780\"\n"
    "*ImageableArea Letter.Transverse/Letter LEF: \"12 12 600 780\"\n"
    "*ImageableArea Card/Card 100 x 150 mm: \"10.9 14.2 270.7 415.9\"\n"
    "*ImageableArea TabloidExtra/Tabloid Extra: \"12 12 852 1284\"\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n"
    "*DefaultDuplex: None\n"
    "*Duplex None/Off: \"n\"\n"
    "*Duplex DuplexNoTumble/Long Edge: \"d\"\n"
    "*CloseUI: *Duplex\n"
    "*UIConstraints: *Duplex DuplexNoTumble *InputSlot Manual\n";

// Fixture that puts its own press in place of the one its base sets up: the PPD above is written,
// loaded and turned into a printer, and source joins that printer with two text callbacks. The
// tests ask tokens() for a token map made at a fixed time, then either check single values or hand
// the map to write_alignment_form and examine the PostScript that comes out.
class AlignmentFormTest : public printer_test::PrinterFixture {
protected:
    // The order matters: the types already loaded go first, the PPD and the features are in place
    // before load_types() reads them, and the printer is made from the type that results.
    AlignmentFormTest() {
        unload_printer_types();
        write_ppd("TestPress.ppd", form_ppd);
        // With duplexing on for the press, a tray is one-sided only where the PPD's constraint
        // forbids the back, as it does for Manual.
        type_object->features = {{HvDoesDuplexing, 1}};
        load_types();
        printer = std::make_unique<Printer>(*type);
        // The brackets mark which callback a text came through: the size Letter must reach
        // MEDIA_SIZE as "[Letter]".
        source = std::make_unique<forms::AlignmentFormSource>(forms::AlignmentFormSource{
            *printer, [](const std::wstring& name) { return L"<" + name + L">"; },
            [](const std::wstring& name) { return L"[" + name + L"]"; }});
    }

    // The four default offsets all differ, so a swap of front and back or of X and Y shows. The
    // closing 0 is the alignment's own time; the form's DATE_TIME comes from when instead.
    TokenMap tokens(const std::wstring& tray, const std::wstring& size, int32_t fx = 6,
                    int32_t fy = 24, int32_t bx = 7, int32_t by = 25) {
        return forms::alignment_form_tokens(PageAlignment(tray, L"Plain", size, fx, fy, bx, by, 0),
                                            *source, when);
    }
    // The templates as the build lays them out for the Didav.
    fs::path built_templates() const {
        // The templates are read from the build's output, so a test that uses this folder needs
        // the program folder to have been built first.
        return test_support::built_program_folder() / "Plugins" / "Didav11x0Data";
    }

    // Setting the variable does not make the C library read it again, so tests that compare a date
    // call tzset() first.
    const test_support::ScopedEnvironment utc{"TZ", "UTC"};
    // Wed Dec 16 13:31:10 2026 UTC.
    const std::time_t when = 1797427870;
    std::unique_ptr<Printer> printer;
    // Declared after printer and so destroyed before it. A test may replace a callback here, and
    // the next tokens() call uses the new one.
    std::unique_ptr<forms::AlignmentFormSource> source;
};

// Keeps a missing key apart from one with empty text. The difference counts: a one-sided tray has
// an empty BACK_OFFSET, while a small card has no INSTR6 at all.
std::string value(const TokenMap& t, const std::string& key) {
    const auto found = t.find(key);
    return found == t.end() ? "(absent)" : found->second;
}

// Runs the same offsets through four pairs of tray and size, so what differs between the rows
// comes from the page and the tray alone.
TEST_F(AlignmentFormTest, TokensFollowThePageAndTheTray) {
    tzset();
    // The rows are filled by position, so the order of these fields must match the order of the
    // values below.
    struct Case {
        const char* name;
        std::wstring tray;
        std::wstring size;
        std::string sef, lef, large, small, x_margin, y_margin, image_size, back_offset, instr6,
            instr35;
    };
    // In each SEF/LEF and large/small pair one value is empty and the other is "%", which starts a
    // PostScript comment. Page sizes and areas are cut to whole points, not rounded: 270.7 gives
    // 270. The margins agree with the wider side plus 1: the card leaves 10 on the left but 283 -
    // 270 = 13 on the right, giving 14, and 14 at the bottom against 425 - 415 = 10 at the top,
    // giving 15.
    const Case cases[] = {
        {"Letter, both sides", L"Tray1", L"Letter", "", "%", "", "%", "13", "13",
         "Page 612 x 792 points, imageable area 12 12 to 600 780",
         "Back side printed with X 7, Y 25",
         "When the tray is aligned, the centre of the printed cross lies on that crossing.",
         "The next form printed gets the next number in the Temp Files folder."},
        {"turned Letter: the page's axes swap", L"Tray1", L"Letter.Transverse", "%", "", "", "%",
         "13", "13", "Page 792 x 612 points, imageable area 12 12 to 780 600",
         "Back side printed with X 7, Y 25",
         "When the tray is aligned, the centre of the printed cross lies on that crossing.",
         "The next form printed gets the next number in the Temp Files folder."},
        {"a 100 x 150 mm card is small: five instructions", L"Tray1", L"Card", "", "%", "%", "",
         "14", "15", "Page 283 x 425 points, imageable area 10 14 to 270 415",
         "Back side printed with X 7, Y 25", "(absent)", "(absent)"},
        {"a one-sided tray: no back offset", L"Manual", L"Letter", "", "%", "", "%", "13", "13",
         "Page 612 x 792 points, imageable area 12 12 to 600 780", "",
         "When the tray is aligned, the centre of the printed cross lies on that crossing.",
         "The next form printed gets the next number in the Temp Files folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TokenMap t = tokens(c.tray, c.size);
        EXPECT_EQ(value(t, "SEF_ONLY"), c.sef);
        EXPECT_EQ(value(t, "LEF_ONLY"), c.lef);
        EXPECT_EQ(value(t, "LARGE_MEDIA"), c.large);
        EXPECT_EQ(value(t, "SMALL_MEDIA"), c.small);
        EXPECT_EQ(value(t, "X_MARGIN"), c.x_margin);
        EXPECT_EQ(value(t, "Y_MARGIN"), c.y_margin);
        EXPECT_EQ(value(t, "PPD_IMAGESIZE"), c.image_size);
        EXPECT_EQ(value(t, "BACK_OFFSET"), c.back_offset);
        EXPECT_EQ(value(t, "INSTR6"), c.instr6);
        EXPECT_EQ(value(t, "INSTR35"), c.instr35);
        // INSTR5 must exist in every row, so a card without INSTR6 ends at exactly five
        // instructions.
        EXPECT_NE(value(t, "INSTR5"), "(absent)");
        EXPECT_EQ(value(t, "FRONT_OFFSET"), "Front side printed with X 6, Y 24");
        EXPECT_EQ(value(t, "DATE_TIME"), "Wed Dec 16 13:31:10 2026");
        // This name comes from the scripted plug-in, not from the PPD, whose device name is Test
        // Press.
        EXPECT_EQ(value(t, "PRINTER_NAME"), "Scripted Model");
        // Copying wide characters one by one into a narrow string works because the size names are
        // plain ASCII.
        EXPECT_EQ(value(t, "MEDIA_SIZE"), "[" + std::string(c.size.begin(), c.size.end()) + "]");
    }
}

// A bare parenthesis or backslash in a name would end or alter the PostScript string it is put in,
// so text values get a backslash before each of them.
TEST_F(AlignmentFormTest, TextValuesAreEscapedForPostScriptStringsAndNumbersAreNot) {
    // The closing parenthesis comes before the opening one, so the text is unbalanced and would
    // cut a PostScript string short after Gloss.
    source->media_type_text = [](const std::wstring&) { return std::wstring(L"Gloss) show (x\\"); };
    const TokenMap t = tokens(L"Manual", L"Letter", -3, 0, 5, 2);
    EXPECT_EQ(value(t, "MEDIA_TYPE"), "Gloss\\) show \\(x\\\\");
    // The tray's text is the part after the slash in the PPD's InputSlot line, with its
    // parentheses escaped.
    EXPECT_EQ(value(t, "TRAY_NAME"), "Manual \\(Feed\\)");
    EXPECT_EQ(value(t, "X1_AXIS_OFFSET"), "-3");
    EXPECT_EQ(value(t, "Y1_AXIS_OFFSET"), "0");
    // The back offsets are filled in for Manual too, although its BACK_OFFSET text is empty.
    EXPECT_EQ(value(t, "X2_AXIS_OFFSET"), "5");
    EXPECT_EQ(value(t, "Y2_AXIS_OFFSET"), "2");
}

// Checks two kinds of limits under each model: those for a known page, and the initial ones that
// hold before a page is known.
TEST_F(AlignmentFormTest, LimitsOfTheCorrectionsOnEachPressModel) {
    struct Case {
        const char* name;
        const PressModel& model;
        std::wstring size;
        forms::OffsetLimits limits;
    };
    // The Didav's limits start at 1 and shrink with a large page, while the RedoRudar's start at 0
    // and stay at 100. On Tabloid Extra X ends at 22 and Y at 23, so exchanged axes would be
    // noticed.
    const Case cases[] = {
        {"Didav Letter: the cap of 45", didav_dud_11x0_model(), L"Letter", {1, 45, 1, 45}},
        // 840 x 1272 points of image round up to 841 x 1273 in whole bands.
        {"Didav Tabloid Extra: what the press's image leaves",
         didav_dud_11x0_model(),
         L"TabloidExtra",
         {1, 22, 1, 23}},
        {"RedoRudar Letter", reved_redorudar_12_model(), L"Letter", {0, 100, 0, 100}},
        {"RedoRudar Tabloid Extra: no band limit",
         reved_redorudar_12_model(),
         L"TabloidExtra",
         {0, 100, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // alignment_limits() takes no model and goes by the one in force, so this object must live
        // until the last call in the loop body.
        const ScopedPressModel model(c.model);
        const forms::OffsetLimits got =
            forms::alignment_limits(forms::page_geometry(*type, c.size));
        EXPECT_EQ(got.min_x, c.limits.min_x);
        EXPECT_EQ(got.max_x, c.limits.max_x);
        EXPECT_EQ(got.min_y, c.limits.min_y);
        EXPECT_EQ(got.max_y, c.limits.max_y);
        // No page is passed here, so the maximum is the model's own: for Tabloid Extra on the
        // Didav 45, where the page's limit is 22.
        const forms::OffsetLimits before = forms::initial_alignment_limits();
        EXPECT_EQ(before.min_x, c.limits.min_x);
        EXPECT_EQ(before.max_x, c.model.alignment_limits.maximum);
    }
}

// The search starts at the counter, passes over numbers whose file exists, and leaves the counter
// one past the number it chose.
TEST_F(AlignmentFormTest, FormFileNamesSkipTakenNumbersAndWrap) {
    struct Case {
        const char* name;
        int32_t counter;
        std::vector<int> taken;
        std::string file;
        int32_t next;
    };
    // With 5 and 6 taken the search from 5 settles on 7 and leaves 8. The highest number is 32767,
    // after which both the search and the counter go on at 0.
    const Case cases[] = {
        {"a free number", 3, {}, "align3.ps", 4},
        {"5 and 6 taken", 5, {5, 6}, "align7.ps", 8},
        {"32767 taken wraps to 0", 32767, {32767}, "align0.ps", 1},
        {"the last number free", 32767, {}, "align32767.ps", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that files of an earlier row do not count as taken.
        test_support::TempFolder folder;
        for (int n : c.taken)
            test_support::write_file(folder / ("align" + std::to_string(n) + ".ps"));
        // The function changes the counter it is given, so it gets a copy of the row's value.
        int32_t counter = c.counter;
        // The folder is passed with its closing slash, and the file name follows it directly.
        const std::wstring path =
            forms::next_alignment_form_path(test_support::wide(folder.path()) + L"/", counter);
        EXPECT_EQ(path, test_support::wide(folder / c.file));
        EXPECT_EQ(counter, c.next);
    }
}

// With all 32768 names from 0 to 32767 in use the search must stop after one full round and return
// an empty path, rather than go round for ever.
TEST_F(AlignmentFormTest, EveryNameTakenEndsTheSearchWithNone) {
    test_support::TempFolder folder;
    for (int n = 0; n <= 32767; ++n)
        test_support::write_file(folder / ("align" + std::to_string(n) + ".ps"), "");
    // Starting in the middle makes the search wrap past 32767 and come back to its start before it
    // gives up.
    int32_t counter = 100;
    EXPECT_EQ(forms::next_alignment_form_path(test_support::wide(folder.path()) + L"/", counter),
              L"");
}

// The form as the Didav's templates make it, byte for byte: two sides of
// Letter from Tray 1.
TEST_F(AlignmentFormTest, TheDuplexFormMatchesItsGoldenFile) {
    // The golden form has a fixed date, so local time must be UTC before the tokens are made.
    tzset();
    const fs::path out = program / "align1.ps";
    // The true asks for the back page as well, which fits Tray1 because that tray may duplex. The
    // assertion ends the test here if no form was written.
    ASSERT_TRUE(forms::write_alignment_form(tokens(L"Tray1", L"Letter"), true,
                                            test_support::wide(built_templates()) + L"/",
                                            test_support::wide(out)));
    const std::string golden =
        test_support::read_file(fs::path(VARONYX_FORMS_GOLDEN) / "letter_two_sides.ps");
    // A golden file that cannot be read should fail under its own name, and two empty texts would
    // compare as equal.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(test_support::first_difference(golden, test_support::read_file(out)), "");
}

// A text Ghostscript put on the page: where (points, y down from the top of
// a Letter page), at what size, and what it says.
struct PrintedText {
    // Left and right edge, baseline and type size, all in points.
    double x0, x1, baseline, size;
    std::string text;
    // Takes the height of a text as three quarters of its size: size 8 on baseline 400 reaches up
    // to 394.
    double top() const { return baseline - size * 0.75; }
    // True when the text's box overlaps the given one. High is the smaller y, since y runs
    // downwards; boxes that merely touch do not meet.
    bool meets(double left, double right, double high, double low) const {
        return x0 < right && left < x1 && top() < low && high < baseline;
    }
};

// Lets Ghostscript's txtwrite device list the characters with their places as XML, then gathers
// them into texts. A text keeps no page number, so a form of two pages would have both mixed.
std::vector<PrintedText> printed_texts(const fs::path& form) {
    const fs::path text = form.string() + ".xml";
    // A failed run is recorded but does not stop the function.
    EXPECT_EQ(
        test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                   "-sPAPERSIZE=letter", "-sDEVICE=txtwrite", "-dTextFormat=0",
                                   "-sOutputFile=" + text.string(), form.string()}),
        0);
    const std::string xml = test_support::read_file(text);
    // Captures left, baseline, right, size and the run of char elements; the fourth number of the
    // box is passed over.
    const std::regex span(
        R"re(<span bbox="(\S+) (\S+) (\S+) \S+" font="[^"]*" size="([^"]*)">((?:\s*<char [^>]*/>)*))re");
    const std::regex character(R"re(c="([^"]*)")re");
    std::vector<PrintedText> texts;
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), span); m != std::sregex_iterator();
         ++m) {
        // The right edge is the third capture and the baseline the second, hence the crossed
        // order.
        PrintedText t{std::stod((*m)[1]), std::stod((*m)[3]), std::stod((*m)[2]),
                      std::stod((*m)[4]), ""};
        // The iterators below point into this string, so it has to be a named copy that outlives
        // them.
        const std::string chars = (*m)[5];
        for (auto c = std::sregex_iterator(chars.begin(), chars.end(), character);
             c != std::sregex_iterator(); ++c)
            t.text += (*c)[1];
        // One text shown piece by piece is one text.
        if (!texts.empty() && texts.back().baseline == t.baseline && texts.back().size == t.size &&
            std::abs(t.x0 - texts.back().x1) <= 1) {
            // A piece joins the last text when baseline and size are equal and the gap is at most
            // one point. Otherwise "X 6, Y 24" shown in several pieces would not be found as one
            // text.
            texts.back().x1 = t.x1;
            texts.back().text += t.text;
            continue;
        }
        texts.push_back(t);
    }
    return texts;
}

// Printed on each press model, the cross's scales number only values the
// dialog takes, each number clear of both scales' marks and of every other
// text, and the values at the centre stand beside it in full.
TEST_F(AlignmentFormTest, TheCrossShowsOnlyValuesTheDialogTakesWithItsTextsApart) {
    struct Case {
        const char* name;
        const PressModel& model;
        const char* folder;
        int32_t x, y;
        // How far the cross reaches from its centre, in points.
        int32_t arm;
    };
    // The rows take the lowest values on both models and the highest on the Didav, where a scale
    // numbered evenly around the centre would run past the limits.
    const Case cases[] = {
        {"Didav at the defaults", didav_dud_11x0_model(), "Didav11x0Data", 6, 24, 30},
        {"Didav at the least", didav_dud_11x0_model(), "Didav11x0Data", 1, 1, 30},
        {"Didav at the most", didav_dud_11x0_model(), "Didav11x0Data", 45, 45, 30},
        {"RedoRudar at the least", reved_redorudar_12_model(), "RedoRudar12Data", 0, 0, 50},
        {"RedoRudar in the middle", reved_redorudar_12_model(), "RedoRudar12Data", 50, 3, 50},
    };
    // The centre of a Letter page, 612 / 2 and 792 / 2, and the half width of the strip kept for a
    // scale's marks.
    constexpr double cx = 306, cy = 396, marks = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedPressModel model(c.model);
        const forms::OffsetLimits limits =
            forms::alignment_limits(forms::page_geometry(*type, L"Letter"));
        // The X value in the name gives each row its own file, since no two rows share both folder
        // and X.
        const fs::path out = program / (std::string(c.folder) + std::to_string(c.x) + ".ps");
        // One side only: a back page has its cross texts too, and they would be mixed with those
        // of the front.
        ASSERT_TRUE(forms::write_alignment_form(
            tokens(L"Manual", L"Letter", c.x, c.y), false,
            test_support::wide(test_support::built_program_folder() / "Plugins" / c.folder) + L"/",
            test_support::wide(out)));
        // Keeps the texts within 20 points beyond the arms at the sides and 10 above and below.
        // For an arm of 30 that is x from 256 to 356 and y from 356 to 436.
        std::vector<PrintedText> cross;
        for (const PrintedText& t : printed_texts(out))
            if (t.x1 > cx - c.arm - 20 && t.x0 < cx + c.arm + 20 && t.baseline > cy - c.arm - 10 &&
                t.top() < cy + c.arm + 10)
                cross.push_back(t);
        const std::string centre = "X " + std::to_string(c.x) + ", Y " + std::to_string(c.y);
        EXPECT_EQ(std::count_if(cross.begin(), cross.end(),
                                [&](const PrintedText& t) { return t.text == centre; }),
                  1)
            << "the values at the centre";
        int numbers = 0;
        for (size_t i = 0; i < cross.size(); ++i) {
            const PrintedText& t = cross[i];
            SCOPED_TRACE(t.text);
            if (t.text != centre) {
                ++numbers;
                // Apart from the centre text, whatever stands near the cross must begin with a
                // number; std::stoi throws on other text and fails the test.
                const int value = std::stoi(t.text);
                // The X limits serve for the numbers of both scales because on Letter the Y limits
                // are the same: 1 to 45 or 0 to 100.
                EXPECT_TRUE(value >= limits.min_x && value <= limits.max_x)
                    << "outside " << limits.min_x << " to " << limits.max_x;
            }
            // The strip is 14 points wide and runs one point past each end of the arm. The centre
            // text is held to this too, so it must stand beside the lines.
            EXPECT_FALSE(t.meets(cx - marks, cx + marks, cy - c.arm - 1, cy + c.arm + 1))
                << "on the vertical scale";
            EXPECT_FALSE(t.meets(cx - c.arm - 1, cx + c.arm + 1, cy - marks, cy + marks))
                << "on the horizontal scale";
            // Overlap is the same seen from either text, so each pair is tested once.
            for (size_t j = i + 1; j < cross.size(); ++j)
                EXPECT_FALSE(t.meets(cross[j].x0, cross[j].x1, cross[j].top(), cross[j].baseline))
                    << "meets " << cross[j].text;
        }
        // Counts the numbers of both scales together, and fails if no texts were found and the
        // checks above had nothing to test.
        EXPECT_GE(numbers, 4) << "each scale is numbered";
    }
}

// The page comments are searched for in the file itself: page 1 is there, page 2 is not, and the
// EOF line shows that the trailer was written after the single page.
TEST_F(AlignmentFormTest, AOneSidedFormHasNoBackPage) {
    const fs::path out = program / "align2.ps";
    ASSERT_TRUE(forms::write_alignment_form(tokens(L"Manual", L"Letter"), false,
                                            test_support::wide(built_templates()) + L"/",
                                            test_support::wide(out)));
    const std::string form = test_support::read_file(out);
    EXPECT_NE(form.find("%%Page: 1 1\r\n"), std::string::npos);
    EXPECT_EQ(form.find("%%Page: 2 2"), std::string::npos);
    EXPECT_NE(form.find("%%EOF\r\n"), std::string::npos);
}

// A failed form still uses up its number, but leaves neither a path nor a half-written file
// behind.
TEST_F(AlignmentFormTest, AMissingTemplateLeavesNoFormAndTheCounterMovesOn) {
    // No align_page1.txt in the model's folder.
    const fs::path model = program / "Plugins" / "Didav11x0Data";
    fs::create_directories(model);
    // Header and trailer are present, so the missing page template is the one thing that can make
    // the form fail.
    fs::copy_file(built_templates() / "align_hdr.txt", model / "align_hdr.txt");
    fs::copy_file(built_templates() / "align_tlr.txt", model / "align_tlr.txt");
    // The counter outlives a single call, so it is set here to make the expected name align9.ps
    // and the next number 10.
    forms::set_alignment_form_counter(9);
    // A value from before the call, to show that failure clears the path rather than leaving it
    // alone.
    std::wstring path = L"stale";
    EXPECT_FALSE(forms::generate_alignment_form(PageAlignment(L"Tray1", L"Plain", L"Letter", false),
                                                *source, path));
    EXPECT_EQ(path, L"");
    EXPECT_EQ(forms::alignment_form_counter(), 10);
    const fs::path temp = platform::to_utf8(prefs.get_temp_files_folder());
    EXPECT_FALSE(fs::exists(temp / "align9.ps"));
}

} // namespace
