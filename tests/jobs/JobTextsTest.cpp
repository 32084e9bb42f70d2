// What a job says about itself: notes and summary, sizes in each display
// unit, resolutions, pages, the paper, elapsed times and output folders.
#include "JobFixture.h"
#include "PrinterTypeStub.h"

#include "foundation/TextCatalogue.h"

#include <gtest/gtest.h>

namespace job_test {
namespace {

using JobTextsTest = JobFixture;

// Each test builds jobs with new_job, sets their fields or settings by hand and compares the
// texts, seconds and folders the getters return. Labels are compared through get_text and the
// format_text functions under fixed catalogue numbers, so the tests hold the choice of a text and
// its arguments, not its wording. Several tests go on changing one job, and a getter asked again
// must answer from the fields and preferences as they stand then. The display unit comes from the
// fixture's prefs, and the printer type from a stub that lives as long as its scope.
TEST_F(JobTextsTest, NotesAreNewestFirstWithoutRepeatsAndJoinTheSummary) {
    Job job = new_job();
    job.notes.clear();
    // With no message, no note and no state to report, the summary is a single blank, not an empty
    // string.
    EXPECT_EQ(job.get_summary_text(), L" ");
    // The state has a text in the summary only while there are no notes and no message: the job
    // stays deleted to the end of the test, yet text 248 does not appear again.
    job.set_state(job_state::deleted);
    EXPECT_EQ(job.get_summary_text(), get_text(248));
    job.add_note(L"first");
    job.add_note(L"second");
    // The repeated note adds no second entry and the empty one adds none at all, so four calls
    // leave two notes.
    job.add_note(L"first");
    job.add_note(L"");
    EXPECT_EQ(job.notes, (std::vector<std::wstring>{L"second", L"first"}));
    EXPECT_EQ(job.get_notes_text(), L"second; first");
    EXPECT_EQ(job.get_summary_text(), L"second; first");
    job.message = L"Out of paper";
    EXPECT_EQ(job.get_summary_text(), L"Out of paper; second; first");
    job.notes.clear();
    EXPECT_EQ(job.get_summary_text(), L"Out of paper");
}

TEST_F(JobTextsTest, NamesAndCounters) {
    Job job = new_job();
    job.source_name = L"report.pdf";
    EXPECT_EQ(job.get_display_name(true), L"report.pdf");
    // With false the name of the input is not offered in place of the missing job name.
    EXPECT_EQ(job.get_display_name(false), L"");
    job.set_name(L"Report");
    EXPECT_EQ(job.get_display_name(true), L"Report");
    EXPECT_EQ(job.get_rip_type_name(), L"PostScript");
    // A type name that is not known gives an empty text, not the stored name.
    job.rip_type_name = L"Retired Type";
    EXPECT_EQ(job.get_rip_type_name(), L"");
    EXPECT_EQ(job.get_page_count_text(), L"?");
    job.page_count = 12;
    EXPECT_EQ(job.get_page_count_text(), L"12");
    job.printed_count = 3;
    EXPECT_EQ(job.get_printed_count_text(), L"3");
    EXPECT_EQ(yes_no_text(true), get_text(638));
    EXPECT_EQ(yes_no_text(false), get_text(639));
}

// The person a job is for names it only while it has no name of its own.
TEST_F(JobTextsTest, AUserNamesOnlyAJobWithoutANameOfItsOwn) {
    // The column renamed is what set_user_name returns: true when it put the user's name on the
    // job. A bracketed placeholder counts as no name, whether it stands in job_name or in
    // source_name.
    const struct {
        const char* name;
        const wchar_t* job_name;
        const wchar_t* source_name;
        bool renamed;
        const wchar_t* shown;
    } cases[] = {
        {"no name at all", L"", L"", true, L"operator"},
        {"its own name", L"brochure.ps", L"", false, L"brochure.ps"},
        {"the document's name from its input", L"", L"report.pdf", false, L"report.pdf"},
        {"a placeholder in brackets", L"[untitled]", L"", true, L"operator"},
        {"a placeholder in angle brackets", L"", L"<stdin>", true, L"operator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job();
        // Both names are assigned directly, so a row starts from exactly these two, whatever
        // new_job filled in.
        job.job_name = c.job_name;
        job.source_name = c.source_name;
        EXPECT_EQ(job.set_user_name(L"operator"), c.renamed);
        EXPECT_EQ(job.get_display_name(true), c.shown);
    }
}

TEST_F(JobTextsTest, SizeTextChangesToMegabytesAt1024Kilobytes) {
    // 1536 bytes are 1.5 kilobytes and show as a whole 2, while megabytes keep one decimal. There
    // is no step above megabytes: 5 gigabytes are 5 * 1024 = 5120.0. Zero and negative sizes give
    // an empty text.
    const struct {
        int64_t bytes;
        std::wstring text;
    } cases[] = {
        {0, L""},
        {-5, L""},
        {1536, format_text1(205, L"2")},
        {1023 * 1024, format_text1(205, L"1023")},
        {1024 * 1024, format_text1(207, L"1.0")},
        {int64_t(5) * 1024 * 1024 * 1024, format_text1(207, L"5120.0")}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        Job job = new_job();
        job.data_size = c.bytes;
        EXPECT_EQ(job.get_size_text(), c.text) << c.bytes;
    }
}

TEST_F(JobTextsTest, PageSizesInEachDisplayUnit) {
    Job job = new_job();
    EXPECT_EQ(job.get_page_size_text(), L"") << "size not known";
    EXPECT_EQ(job.get_width_text(), L"");
    job.page_size_known = true;
    job.width_pixels = 5100;
    job.height_pixels = 6600;
    job.width_inches = 8.5;
    job.height_inches = 11.0;
    // In unit 2 the expected values are not the plain products: 8.5 * 2.54 is 21.59 and 11 * 2.54
    // is 27.94, but the pair reads 21.60 and 27.95. That agrees with a step to the nearest 0.05
    // before formatting. The single height follows from it too: 27.95 goes to 28.0, where 27.94
    // would give 27.9.
    const struct {
        int32_t units;
        std::wstring page_size, width, height;
    } cases[] = {
        {1, format_text3(261, L"8.50", L"11.00", get_text(633)), L"8.5 " + get_text(633),
         L"11.0 " + get_text(633)},
        {2, format_text3(261, L"21.60", L"27.95", get_text(634)), L"21.6 " + get_text(634),
         L"28.0 " + get_text(634)},
        {3, format_text3(263, L"5100", L"6600", get_text(635)), L"5100 " + get_text(635),
         L"6600 " + get_text(635)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        prefs.set_display_units(c.units);
        EXPECT_EQ(job.get_page_size_text(), c.page_size);
        EXPECT_EQ(job.get_width_text(), c.width);
        EXPECT_EQ(job.get_height_text(), c.height);
    }
    prefs.set_display_units(1);
    // Only the width loses its inches; the height keeps 11.0. One missing measure is enough to
    // turn the whole page size to pixels, although unit 1 is still chosen.
    job.width_inches = 0.0;
    EXPECT_EQ(job.get_page_size_text(), format_text3(263, L"5100", L"6600", get_text(635)))
        << "without a size in inches the unit is pixels";
    EXPECT_EQ(job.get_width_text(), L"5100 " + get_text(635));
}

TEST_F(JobTextsTest, ResolutionsNeedBothSizesInInches) {
    Job job = new_job();
    job.page_size_known = true;
    job.width_pixels = 5100;
    job.height_pixels = 13200;
    job.width_inches = 8.5;
    job.height_inches = 11.0;
    prefs.set_display_units(1);
    // The resolution is pixels divided by inches: 5100 / 8.5 = 600 across and 13200 / 11 = 1200
    // down. The two getters differ only in the decimal.
    EXPECT_EQ(job.get_pixel_resolution_text(), format_text2(637, L"600.0", L"1200.0"));
    EXPECT_EQ(job.get_resolution_text(), format_text2(637, L"600", L"1200"));
    EXPECT_EQ(job.get_size_description(), L"8.5 " + get_text(633) + L" x 11.0 " + get_text(633) +
                                              L" (" + format_text2(637, L"600.0", L"1200.0") +
                                              L")");
    // Pixels and inches would still allow the division, but the flag decides: both texts go empty
    // and the description drops its bracket.
    job.resolution_known = false;
    EXPECT_EQ(job.get_pixel_resolution_text(), L"");
    EXPECT_EQ(job.get_resolution_text(), L"");
    EXPECT_EQ(job.get_size_description(), L"8.5 " + get_text(633) + L" x 11.0 " + get_text(633));
    job.resolution_known = true;
    // A height of zero leaves nothing to divide by, and the width's 600 is not shown alone.
    job.height_inches = 0.0;
    EXPECT_EQ(job.get_resolution_text(), L"");
    // This text comes from the settings' own two numbers, so the missing height in inches does not
    // matter to it.
    job.settings.resolution_x = 600;
    job.settings.resolution_y = 1200;
    EXPECT_EQ(job.get_settings_resolution_text(), format_text2(637, L"600", L"1200"));
}

TEST_F(JobTextsTest, PagesTexts) {
    Job job = new_job();
    EXPECT_EQ(job.get_pages_text(), get_text(249));
    job.settings.page_range = true;
    // A range of one page has a text of its own with a single number; the text with two numbers is
    // for a last page that differs from the first.
    job.settings.first_page = job.settings.last_page = 3;
    EXPECT_EQ(job.get_pages_text(), format_text1(250, L"3"));
    job.settings.last_page = 7;
    EXPECT_EQ(job.get_pages_text(), format_text2(251, L"3", L"7"));
}

TEST_F(JobTextsTest, PaperIsTheFirstChoiceThatBeginsWithThePageSize) {
    Job job = new_job();
    job.settings.page_size = L"A4";
    EXPECT_EQ(job.get_paper_text(), get_text(613)) << "no printer type";
    EXPECT_FALSE(job.get_leading_edge());

    ScopedPrinterType printer;
    job.settings.printer_type_name = L"Test Press";
    // The lookup has two steps: the page size's key gives a text, and the first choice beginning
    // with that text is shown. For A4 this passes over A3 and stops before A4 Long, so the order
    // of the choices matters. The custom size begins no choice and shows its own text.
    printer.type.page_size_texts = {{L"A4", L"A4"}, {L"Custom.200x300", L"Custom 200 x 300"}};
    printer.type.page_size_choices = {L"A3 (297 x 420 mm)", L"A4 (210 x 297 mm)",
                                      L"A4 Long (210 x 330 mm)"};
    printer.type.leading_edges[L"A4"] = 2;
    EXPECT_EQ(job.get_paper_text(), L"A4 (210 x 297 mm)");
    EXPECT_EQ(job.get_leading_edge(), 2);
    job.settings.page_size = L"Custom.200x300";
    EXPECT_EQ(job.get_paper_text(), L"Custom 200 x 300");
    job.settings.page_size = L"Letter";
    EXPECT_EQ(job.get_paper_text(), get_text(613)) << "no choice for it";
    // An empty text would be the beginning of every choice and would pick A3, the first in the
    // list.
    job.settings.page_size = L"Unknown";
    EXPECT_EQ(job.get_paper_text(), get_text(613)) << "a size without a text borrows no choice";
    job.settings.page_size = L"A4.Transverse";
    EXPECT_TRUE(JobSettings::is_transverse(job.settings));
    // The page size still ends in Transverse, but the answer also needs a printer type that can be
    // found by its name.
    job.settings.printer_type_name = L"Gone Press";
    EXPECT_FALSE(JobSettings::is_transverse(job.settings));
}

TEST_F(JobTextsTest, ElapsedTimes) {
    constexpr int32_t t10_00_00 = fixed_now - 600;
    // The total is the time covered by complete RIP and print pairs. Overlapping pairs count once:
    // 0 to 30 and 20 to 60 give 60, not 70. A gap is left out: 0 to 30 and 40 to 60 give 50. A
    // pair with a zero start or end adds nothing.
    const struct {
        const char* name;
        int32_t rip_started, rip_ended, print_started, print_ended;
        double total;
    } cases[] = {
        {"printing overlaps the RIP", t10_00_00, t10_00_00 + 30, t10_00_00 + 20, t10_00_00 + 60,
         60},
        {"printing after the RIP", t10_00_00, t10_00_00 + 30, t10_00_00 + 40, t10_00_00 + 60, 50},
        {"RIP only", t10_00_00, t10_00_00 + 30, t10_00_00 + 40, 0, 30},
        {"print only", 0, t10_00_00 + 30, t10_00_00 + 40, t10_00_00 + 60, 20},
        {"nothing complete", t10_00_00, 0, 0, t10_00_00, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job();
        job.rip_started = c.rip_started;
        job.rip_ended = c.rip_ended;
        job.print_started = c.print_started;
        job.print_ended = c.print_ended;
        EXPECT_EQ(job.get_total_seconds(), c.total);
    }
    Job job = new_job();
    job.spool_started = t10_00_00;
    job.spool_ended = t10_00_00 + 5;
    EXPECT_EQ(job.get_total_seconds(), 0) << "the spool pair plays no part";
    EXPECT_EQ(job.get_spool_seconds(), 5);
    // A RIP with a start and no end is measured up to fixed_now, which lies 600 seconds after the
    // start. The total above treats such an open pair differently and leaves it out.
    job.rip_started = t10_00_00;
    EXPECT_EQ(job.get_rip_seconds(), 600) << "still running: until now";
    EXPECT_EQ(job.get_print_seconds(), 0) << "not started";
}

TEST_F(JobTextsTest, OutputGoesWhereTheKeepFlagsSay) {
    Job job = new_job();
    EXPECT_EQ(job.get_output_folder(), prefs.get_temp_files_folder());
    EXPECT_TRUE(job.has_no_keep_flags());
    job.settings.keep_ripped = true;
    EXPECT_EQ(job.get_output_folder(), prefs.get_riped_pages_folder());
    EXPECT_TRUE(job.has_no_keep_flags()) << "keeping the RIP'ed pages is no keep flag here";
    // Cleared so that hold_for_preview alone is seen to lead to the same folder.
    job.settings.keep_ripped = false;
    job.settings.hold_for_preview = true;
    EXPECT_EQ(job.get_output_folder(), prefs.get_riped_pages_folder());
    EXPECT_FALSE(job.has_no_keep_flags());
    // hold_for_preview is still set, so this also shows that varl_proof takes precedence for the
    // output folder.
    job.settings.varl_proof = true;
    EXPECT_EQ(job.get_output_folder(), prefs.get_varl_proofing_folder(false));
    EXPECT_EQ(job.get_preview_folder(), prefs.get_previews_folder(false));
}

} // namespace
} // namespace job_test
