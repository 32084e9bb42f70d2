// The summary sheet's two sections: the token maps of an input method and of
// a printer, and each section expanded from our templates against a golden
// file, with names that need escaping inside PostScript strings.

#include "SummaryFormsFixture.h"

#include "Win/forms/SummarySections.h"
#include "Win/forms/TemplateExpander.h"
#include "core/contract/HvPrinterFeatures.h"
#include "jobs/JobSettings.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace forms_test;
using forms::TokenMap;

// Fixture for the summary sections. A test fills a token map from an input method or a printer,
// then either checks single values or adds the page keys and expands the templates into one text
// for a golden file. The page keys must come after the filling, because filling removes what the
// map held before.
class SummarySectionsTest : public SummaryFormsFixture {
protected:
    // The section's templates expanded with tokens, as the sheet writes them.
    std::string expand(const std::vector<const char*>& templates, const TokenMap& tokens) {
        // The templates are written one after another into the same stream, so their order in the
        // list is their order in the section. A template that fails is reported by name and the
        // next one still runs.
        std::ostringstream out;
        for (const char* name : templates)
            EXPECT_TRUE(forms::expand_template(
                tokens, platform::to_utf8(program.wide()) + "/SummaryTemplates/" + name, out))
                << name;
        return out.str();
    }
    // Header, footer and page number belong to the sheet and not to a section; fixed texts keep
    // the golden files independent of the day.
    static void add_page_keys(TokenMap& tokens) {
        tokens["HEADER"] = "Server Configuration Summary";
        tokens["FOOTER_LEFT"] = "2026-12-16  13:00:00";
        tokens["FOOTER_RIGHT"] = "Page 1 of 2";
    }
    // Tells a key that is missing from one whose text is empty, without adding it to the map as
    // the index operator would.
    static std::string value(const TokenMap& tokens, const std::string& key) {
        const auto found = tokens.find(key);
        return found != tokens.end() ? found->second : "<absent>";
    }
};

TEST_F(SummarySectionsTest, SharedTexts) {
    EXPECT_EQ(forms::yes_no_text(1), "Yes");
    EXPECT_EQ(forms::yes_no_text(0x100), "No") << "only the low byte counts";
    // Backslashes are doubled and parentheses get one in front, as PostScript strings need.
    EXPECT_EQ(forms::escape_summary_text("C:\\Jobs (old)\\in"), "C:\\\\Jobs \\(old\\)\\\\in");

    const std::time_t stamp = 1765800000; // 2025-12-15 12:00:00 UTC
    EXPECT_EQ(forms::summary_date_text(stamp), "2025-12-15  12:00:00");
    struct Age {
        const char* name;
        long double days;
        std::string expected;
    };
    // The fraction of a day is shown in hours with one decimal: 2.5 days is 2 days and 0.5 x 24 =
    // 12.0 hours, and 0.01 days is 0.24, shown as 0.2. From 999 days on the date is left out and
    // the text says not calibrated.
    const Age ages[] = {
        {"two and a half days", 2.5L, "2025-12-15  12:00:00 -- 2 days, 12.0 hours"},
        {"within the hour", 0.01L, "2025-12-15  12:00:00 -- 0 days, 0.2 hours"},
        {"just below the limit", 998.5L, "2025-12-15  12:00:00 -- 998 days, 12.0 hours"},
        {"at the limit", 999.0L, "Not calibrated"},
        {"never calibrated", 99999.0L, "Not calibrated"},
    };
    for (const Age& a : ages)
        EXPECT_EQ(forms::calibration_age_text(a.days, stamp), a.expected) << a.name;

    // Zero is a real count. Of the negative answers -2 alone means not calibrated; -1 and others
    // such as -7 read as unknown.
    const std::pair<int32_t, std::string> counters[] = {
        {0, "0"}, {1234, "1234"}, {-1, "Unknown"}, {-2, "Not calibrated"}, {-7, "Unknown"}};
    for (const auto& [answer, expected] : counters)
        EXPECT_EQ(forms::page_counter_text(answer), expected) << answer;
}

// Fills one map first from a hot folder and then from a spooler, so the second half also shows
// that nothing of the first remains.
TEST_F(SummarySectionsTest, InputMethodValues) {
    std::unique_ptr<InputMethod> hot = input_method(hot_folder_type, L"Proofs (A)");
    // This is a copy: changes reach the input method only through set_job_settings() below.
    JobSettings settings = hot->get_job_settings();
    settings.set_printer_type_name(L"Test Press");
    settings.set_media(L"Commercial");
    settings.scale = 1.25;
    settings.delete_input = true;
    // Set so that the scan of the filled map further down has a text to look for.
    settings.pdf_password = L"s3cret";
    settings.gray_adjustment = L"/data/Gray Curves/Soft (K).gta";
    settings.archive_path = L"\\\\server\\archive";
    hot->set_job_settings(settings);
    input_script->default_name = L"unused";

    // A key the section does not know, put in beforehand to show that filling starts from an empty
    // map.
    TokenMap tokens{{"STALE", "from the last section"}};
    forms::fill_input_method_summary(tokens, *hot);
    struct Expect {
        const char* key;
        std::string value;
    };
    // Some values are turned round or shortened: scale 1.25 becomes 125%, delete_input set becomes
    // KEEP_INPUT No, and the grey curve shows its file name without the folder. The two leading
    // backslashes of the archive path become four.
    const Expect hot_values[] = {
        {"STALE", "<absent>"},
        {"LABEL_INPUT_NAME", "Hot Folder:"},
        {"LABEL_LOCATION", "Folder:"},
        {"LOCATION", "/in"},
        {"LABEL_SCALE", "Scale \\(%\\):"},
        {"INPUT_NAME", "Proofs \\(A\\)"},
        {"PRINTER", "Test Press"},
        {"MEDIA_TYPE", "Commercial"},
        {"SCALE", "125%"},
        {"KEEP_INPUT", "No"},
        {"K_ADJUSTMENT", "Soft \\(K\\).gta"},
        {"ARCHIVE_PATH", "\\\\\\\\server\\\\archive"},
        {"VARL", "%%"},
        {"COPIES", "1"},
        {"CONTROL_SCALE", "None"},
        {"K_CONTROL_SCALE", "None"},
    };
    for (const Expect& e : hot_values)
        EXPECT_EQ(value(tokens, e.key), e.value) << e.key;
    // Looks through the whole map instead of one key, so the password may not turn up inside
    // another text either.
    for (const auto& [key, text] : tokens)
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << key << " shows the PDF password";

    std::unique_ptr<InputMethod> spool = input_method(spooler_type, L"Queue");
    settings = spool->get_job_settings();
    // The factor stays at 1.25 on purpose: scale_to_fit wins over it and the sheet says To Fit.
    settings.scale = 1.25;
    settings.scale_to_fit = true;
    settings.delete_input = false;
    settings.gray_adjustment.clear();
    spool->set_job_settings(settings);
    forms::fill_input_method_summary(tokens, *spool);
    // A spooler has no folder to show, so the location and its label must be gone, though the hot
    // folder had set both in this same map.
    const Expect spool_values[] = {
        {"LABEL_INPUT_NAME", "Spooler:"},
        {"LABEL_LOCATION", "<absent>"},
        {"LOCATION", "<absent>"},
        {"SCALE", "To Fit"},
        {"KEEP_INPUT", "Yes"},
        {"K_ADJUSTMENT", "None"},
    };
    for (const Expect& e : spool_values)
        EXPECT_EQ(value(tokens, e.key), e.value) << e.key;
}

// Sends awkward texts through the real templates: a name with parentheses and a backslash, and a
// tracking code with a line break and an unmatched parenthesis.
TEST_F(SummarySectionsTest, HotFolderSectionFromTheTemplates) {
    input_script->default_name = L"x";
    std::unique_ptr<InputMethod> hot = input_method(hot_folder_type, L"Proofs (A) \\ B");
    JobSettings settings = hot->get_job_settings();
    settings.set_printer_type_name(L"Test Press");
    settings.set_tracking_code(L"Line\none)");
    settings.resolution_x = settings.resolution_y = 600;
    settings.archive_path = L"/srv/Archive (2)/";
    hot->set_job_settings(settings);
    TokenMap tokens;
    forms::fill_input_method_summary(tokens, *hot);
    // Has to follow the filling, which would remove these keys again.
    add_page_keys(tokens);
    expect_golden("hot_folder_section.ps", expand({"summary_hf_hdr.txt", "summary.txt"}, tokens));
}

// Adds a press that calibrates, aligns and duplexes, with a manual feed that may not duplex, and a
// printer whose name needs escaping.
class PrinterSectionTest : public SummarySectionsTest {
protected:
    // The PPD with the duplex lines is read into the type that already exists, before a test makes
    // a printer from it. The plug-in's answers give one ordinary count and the special value -2.
    PrinterSectionTest() {
        type_object->features = {{HvHasCalibration, 1}, {HvCanBeAligned, 1}, {HvDoesDuplexing, 1}};
        write_ppd("TestPress.ppd", duplex_ppd);
        type->load_ppd(program.wide() + L"/Plugins/TestPress.ppd");
        script().features = {{HvCMYKPageCount, 1200}, {HvGrayPageCount, -2}};
    }
    std::unique_ptr<Printer> printer() {
        auto p = std::make_unique<Printer>(*type);
        p->set_name(L"Proof (East) \\ 2");
        return p;
    }
};

// French sets a space before the colon in the media lines. The name of the language is compared
// without regard to case, so FRENCH and french match while Français does not.
TEST_F(PrinterSectionTest, MediaLinesFollowTheLanguage) {
    std::unique_ptr<Printer> p = printer();
    ASSERT_TRUE(p->set_slot_media_type(L"Tray1", L"Commercial"));
    ASSERT_TRUE(p->set_slot_page_size(L"Tray1", L"A4"));
    // Takes the medium away but not the size, so the line for Tray 2 reads No Media / Letter.
    ASSERT_TRUE(p->set_slot_media_type(L"Tray2", L""));
    TokenMap tokens;
    for (const wchar_t* language : {L"FRENCH", L"french", L"English", L"Français"}) {
        // The language is read when the map is filled, so one printer can be summarised again in
        // each.
        prefs.set_language(language);
        forms::fill_printer_summary(tokens, *p);
        const bool french = platform::equal_no_case(language, L"French");
        const std::string colon = french ? " :" : ":";
        EXPECT_EQ(tokens["MEDIA_INFO"], "(Commercial / A4) (Tray 1" + colon +
                                            ") showpair\r\n"
                                            "(No Media / Letter) (Tray 2" +
                                            colon + ") showpair\r\n")
            << platform::to_utf8(language);
        EXPECT_EQ(tokens["ALIGN_INFO"].find(" :"), std::string::npos)
            << "alignment lines keep the plain colon";
    }
}

TEST_F(PrinterSectionTest, CountersCalibrationAndAlignment) {
    std::unique_ptr<Printer> p = printer();
    // Two different intervals show that CALIB_INFO gives each medium its own, while the single
    // CALIB_INTERVAL line shows 99 days.
    ASSERT_TRUE(p->set_calibration_interval(L"Plain", 3));
    ASSERT_TRUE(p->set_calibration_interval(L"Commercial", 99));
    ASSERT_TRUE(p->apply_page_alignment(
        PageAlignment(L"Tray1", L"Plain", L"Letter", 6, 24, -3, 5, 1765800000)));
    // Back offsets 3 and 4 are given here, yet the manual feed's line shows the front alone
    // because that tray cannot duplex.
    ASSERT_TRUE(p->apply_page_alignment(
        PageAlignment(L"Manual", L"Commercial", L"A4", 1, 2, 3, 4, 1765800000)));
    TokenMap tokens;
    forms::fill_printer_summary(tokens, *p);
    EXPECT_EQ(tokens["PRINTER"], "Proof \\(East\\) \\\\ 2");
    EXPECT_EQ(tokens["CMYK_COUNT"], "1200");
    EXPECT_EQ(tokens["GREY_COUNT"], "Not calibrated") << "-2 from the plug-in";
    EXPECT_EQ(tokens["LABEL_CALIB_INTERVAL"], "Calibration Interval:");
    EXPECT_EQ(tokens["CALIB_INTERVAL"], "Calibration every 99 days");
    EXPECT_EQ(tokens["CALIB_INFO"], "(Not calibrated) (Plain Paper:) showpair\r\n"
                                    "(Calibration every 3 days) ( ) showpair\r\n"
                                    "(Not calibrated) (Commercial:) showpair\r\n"
                                    "(Calibration every 99 days) ( ) showpair\r\n")
        << "each media type with its own interval";
    EXPECT_EQ(tokens["ALIGN_INFO"],
              "(Front \\(X: 6, Y: 24\\) / Back \\(X: -3, Y: 5\\)) (Tray 1:) showpair\r\n"
              "(2025-12-15  12:00:00) ( ) showpair\r\n"
              "(Front \\(X: 1, Y: 2\\)) (Manual:) showpair\r\n"
              "(Commercial / A4) ( ) showpair\r\n"
              "(2025-12-15  12:00:00) ( ) showpair\r\n"
              "(Front \\(X: 6, Y: 24\\) / Back \\(X: 6, Y: 24\\)) (Tray 2:) showpair\r\n"
              "separator\r\n")
        << "the manual feed shows its media and cannot duplex; a tray never aligned shows its "
           "press's defaults alone";

    // Without the features the same map is filled again, so lines of the first filling must not
    // survive.
    type_object->features = {};
    forms::fill_printer_summary(tokens, *p);
    // The index operator gives an empty text for a missing key as well, so these three may be
    // empty or absent; count() then checks that the label is really absent.
    for (const char* key : {"CALIB_INFO", "CALIB_INTERVAL", "ALIGN_INFO"})
        EXPECT_EQ(tokens[key], "") << key;
    EXPECT_EQ(tokens.count("LABEL_CALIB_INTERVAL"), 0u);
}

TEST_F(PrinterSectionTest, PrinterSectionFromTheTemplates) {
    std::unique_ptr<Printer> p = printer();
    // Four different offsets on Tray2 alone; the other two trays have no alignment of their own.
    ASSERT_TRUE(
        p->apply_page_alignment(PageAlignment(L"Tray2", L"Plain", L"A4", 7, 8, 9, 10, 1765800000)));
    TokenMap tokens;
    forms::fill_printer_summary(tokens, *p);
    add_page_keys(tokens);
    // Header, calibration part and footer make up one printer's section, in this order.
    expect_golden("printer_section.ps",
                  expand({"printer_hdr.txt", "printer_cal.txt", "printer_ftr.txt"}, tokens));
}

} // namespace
