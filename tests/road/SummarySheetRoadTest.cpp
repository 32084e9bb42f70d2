// The summary sheet in the running server with the product's plug-ins: a
// page for the hot folder and one for the virtual press, written from the
// shipped templates, queued, RIP'ed by Ghostscript and printed as TIFF
// pages; with Shift the queue dump too, its path in the press's journal;
// with Ctrl written and kept, never queued.

#include "RoadFixture.h"

#include "Win/forms/JobRow.h"
#include "Win/forms/SummarySheet.h"

#include <fmt/format.h>

#include <ctime>

namespace {

using namespace road_test;

// Gives each test a program folder with its own copy of the templates, so that a test may delete
// one, and builds the settings of a sheet as the Ctrl and Shift keys would choose them.
class SummarySheetRoadTest : public RoadFixture {
protected:
    // Without copy options fs::copy takes the files directly in the folder and does not descend
    // into subfolders.
    SummarySheetRoadTest() {
        fs::copy(fs::path(VARONYX_PROGRAM_DIR) / "SummaryTemplates", program / "SummaryTemplates");
    }
    forms::SummarySheetRun run(bool control, bool shift) const {
        forms::SummarySheetRun r;
        r.keep_unqueued = control;
        r.dump = shift;
        r.now = std::time(nullptr);
        r.job_rows = [] { return std::vector<JobRow>{}; };
        // The slash at the end matters: the dump's path is expected to be this folder with
        // JobQueueDump.txt straight after it.
        r.dump_folders = {program.wide() + L"/"};
        return r;
    }
};

TEST_F(SummarySheetRoadTest, TheSheetIsPrintedAndTheDumpHandedToThePress) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");

    // Shift without Ctrl: the sheet is queued and the dump is written as well.
    const forms::SummarySheetResult result = forms::print_summary_sheet(run(false, true));
    ASSERT_TRUE(result.complete) << system_log_text();
    ASSERT_NE(result.job_id, 0);
    const std::string sheet = test_support::read_file(platform::to_utf8(result.sheet_path));
    // The page count is part of the text each page ends with, so these two lines also show that
    // the sheet has exactly two pages.
    EXPECT_NE(sheet.find("(Page 1 of 2) endsheet"), std::string::npos);
    EXPECT_NE(sheet.find("(Page 2 of 2) endsheet"), std::string::npos);
    EXPECT_EQ(result.dump_path, platform::to_utf8(program.wide()) + "/JobQueueDump.txt");
    EXPECT_NE(test_support::read_file(result.dump_path).find("Printer Characteristics"),
              std::string::npos);

    const fs::path output = press_output(L"DUD11x0");
    // Printing runs on in the server after print_summary_sheet returns, so the checks of the
    // queue, the journal and the deleted sheet have to come after this wait.
    wait_until_printed(output, 2, std::chrono::seconds(90));
    EXPECT_EQ(pages_in(output).size(), 2u) << system_log_text();
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
    EXPECT_NE(
        test_support::read_file(output / "journal.txt").find("SetDumpFile " + result.dump_path),
        std::string::npos);
    EXPECT_FALSE(fs::exists(platform::to_utf8(result.sheet_path)))
        << "the printed sheet is not left in Temp Files";
}

TEST_F(SummarySheetRoadTest, WithCtrlTheSheetIsKeptAndAnEarlierOneStays) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");

    // Both sheets are made with the same settings, so the second finds the first one's file still
    // in the folder and has to choose another name.
    const forms::SummarySheetResult first = forms::print_summary_sheet(run(true, false));
    const forms::SummarySheetResult second = forms::print_summary_sheet(run(true, false));
    EXPECT_TRUE(first.complete && second.complete);
    // One sum checks both ids, as long as no id is negative.
    EXPECT_EQ(first.job_id + second.job_id, 0) << "nothing is queued with Ctrl";
    EXPECT_EQ(fs::path(second.sheet_path).filename(), "summary_info~00.ps");
    EXPECT_TRUE(fs::exists(platform::to_utf8(first.sheet_path)));
    EXPECT_EQ(first.dump_path, "");
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});

    // Every numbered name taken by kept sheets: the sheet still gets one.
    const fs::path temp = fs::path(platform::to_utf8(first.sheet_path)).parent_path();
    // The second sheet already holds ~00, so the loop fills ~01 to ~99, for example
    // summary_info~07.ps for 7. Empty files are enough, since only the names have to be taken.
    for (int n = 1; n < 100; ++n)
        test_support::write_file(temp / fmt::format("summary_info~{:02d}.ps", n), "");
    const forms::SummarySheetResult more = forms::print_summary_sheet(run(true, false));
    EXPECT_TRUE(more.complete) << system_log_text();
    EXPECT_TRUE(fs::exists(platform::to_utf8(more.sheet_path)));
    // The name used once the numbers run out has a space after summary_info where the numbered
    // ones have a tilde.
    EXPECT_TRUE(fs::path(more.sheet_path).filename().string().starts_with("summary_info "));
}

TEST_F(SummarySheetRoadTest, AMissingTemplateStopsTheSheetUnqueued) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    // Removed after the server has started and before the sheet is made, so the failure comes
    // while the sheet is being written.
    fs::remove(program / "SummaryTemplates" / "summary.txt");

    const forms::SummarySheetResult result = forms::print_summary_sheet(run(false, false));
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.job_id, 0);
    // The unfinished sheet stays on disk, which lets the test see how far the writing got: past
    // the prolog and into the hot folder's page, but not to that page's end.
    const std::string sheet = test_support::read_file(platform::to_utf8(result.sheet_path));
    EXPECT_NE(sheet.find("%%EndProlog"), std::string::npos);
    EXPECT_NE(sheet.find("(Hot Folder:) showpair"), std::string::npos)
        << "the hot folder's header is written";
    EXPECT_EQ(sheet.find(") endsheet"), std::string::npos) << "no page ended";
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
}

} // namespace
