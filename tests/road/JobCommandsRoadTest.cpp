// The queue's commands on a job going the road in the server's own start-up:
// held before the RIP it waits, released it prints and leaves its archive,
// and the job log's fast reprint prints it again from its kept pages; held
// for preview it is RIP'ed and waits with its pages; deleted while the
// interpreter renders it, it stops and the next job prints.

#include "RoadFixture.h"

#include "Win/views/JobLogCommands.h"
#include "core/CoreObjects.h"
#include "jobs/JobLog.h"
#include "support/FileContents.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

// Pages of a CMYK proof.
std::string proof(int pages) {
    // The page count goes into the header and drives the loop below, so the two stay in step.
    std::string text =
        "%!PS-Adobe-3.0\n%%Title: proof\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
    // Each page is 99 full-width strips, 612 points wide and 7.92 high, with cyan rising by a
    // hundredth each: strip 1 starts at y = 7.92 with cyan 0.01, strip 99 at 784.08 with cyan 0.99
    // and ends at 792.
    for (int page = 1; page <= pages; ++page)
        text += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
                "\n0 1 99 { /i exch def i 100 div 0.3 0 0.1 setcmykcolor 0 i 7.92 mul 612 7.92 "
                "rectfill } for\n"
                "showpage\n";
    return text + "%%EOF\n";
}

class JobCommandsRoadTest : public RoadFixture {
protected:
    // Edits a queued job's settings between a checkout and a checkin, so id must be a listed job.
    // A failed ASSERT_NE leaves only this helper: the calling test goes on, marked as failed, with
    // the settings unchanged.
    void change_settings(int32_t id, const std::function<void(JobSettings&)>& change) {
        JobCheckout job = checkout_when_free([&] { return get_the_job_list()->checkout(id); });
        ASSERT_NE(job, nullptr);
        change(job->settings);
        get_the_job_list()->checkin(std::move(job));
    }
    fs::path output = press_output(L"DUD11x0");
};

// Takes one job through hold, release, archive and fast reprint. The output folder is never
// emptied, so the page counts add up: 0 while held, 2 after the release, 4 after the reprint.
TEST_F(JobCommandsRoadTest, AHeldJobWaitsAndAReleasedOnePrintsAndPrintsAgain) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    // Switched off before the drop, so that the job stops at waiting_to_rip and can be held there;
    // otherwise it might already be RIP'ed by the time of the hold.
    set_ripping_switch(false);
    add_hot_folder_and_press(L"Didav DUD 11x0");
    drop("held.ps", proof(2));
    int32_t id = 0;
    ASSERT_TRUE(tickle_until(
        [&] { return (id = only_job()) != 0 && state_of(id) == job_state::waiting_to_rip; }, 60s))
        << testing::PrintToString(queued_jobs());

    // The same call holds and releases, depending on the job's state: this first one holds, the
    // second further down releases.
    ASSERT_TRUE(get_the_job_list()->hold_or_release(id));
    EXPECT_EQ(state_of(id), job_state::held);
    const fs::path archives = program / "Archived Jobs";
    // Changed while the job is held and RIPping is still off, so the settings are in place before
    // any page is made. The fast reprint at the end depends on keep_ripped.
    change_settings(id, [&](JobSettings& settings) {
        settings.keep_ripped = true;
        settings.create_archive = true;
        settings.archive_path = archives.wstring();
    });
    set_ripping_switch(true);
    // With RIPping on again, only the hold can keep the job back; ten passes give it the chance to
    // move wrongly.
    for (int pass = 0; pass < 10; ++pass)
        tickle();
    EXPECT_EQ(state_of(id), job_state::held);
    EXPECT_TRUE(pages_in(output).empty());

    // Released, it prints, leaves the queue for the job log and keeps its pages.
    ASSERT_TRUE(get_the_job_list()->hold_or_release(id));
    ASSERT_TRUE(tickle_until(
        [&] { return pages_in(output).size() == 2 && state_of(id) == not_listed; }, 90s))
        << pages_in(output).size() << " pages " << testing::PrintToString(queued_jobs())
        << system_log_text();
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(archives))
        written.push_back(entry.path().filename());
    // The id is padded with zeros to eight digits, so job 12 gives "held.ps - 00000012.hva".
    // Comparing the whole list also shows that there is just one archive.
    EXPECT_EQ(written,
              std::vector<fs::path>{"held.ps - " + std::string(8 - std::to_string(id).size(), '0') +
                                    std::to_string(id) + ".hva"});

    // The job log's fast reprint prints it again from its kept pages.
    auto* log = dynamic_cast<JobLog*>(get_job_log());
    ASSERT_NE(log, nullptr);
    // Stands in for the windows: the job dialog is accepted with nothing changed, and a warning
    // fails the test.
    JobLogUi ui;
    ui.run_job_dialog = [](Job&, const JobDialogMode&) { return true; };
    ui.warn = [](const std::wstring& text) { ADD_FAILURE() << platform::to_utf8(text); };
    ui.refresh_flags = [] {};
    ASSERT_EQ(fast_reprint(*log, id, ui), JobLogOutcome::queued);
    EXPECT_TRUE(tickle_until(
        [&] { return pages_in(output).size() == 4 && get_the_job_list()->get_order().empty(); },
        90s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
}

// Held for preview: RIP'ed first, then it waits with its pages, and only a
// release prints it.
TEST_F(JobCommandsRoadTest, AJobHeldForPreviewIsRIPedAndWaitsWithItsPagesUntilReleased) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    // Set on the hot folder's job settings before the drop, so the job carries the hold from the
    // start and needs no checkout.
    add_hot_folder_and_press(L"Didav DUD 11x0", [](JobSettings& settings) {
        settings.hold_for_preview = settings.create_preview = true;
    });
    drop("preview.ps", proof(2));
    int32_t id = 0;
    ASSERT_TRUE(tickle_until(
        [&] { return (id = only_job()) != 0 && state_of(id) == job_state::held_for_preview; }, 90s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    const std::unique_ptr<Job> held(get_the_job_list()->get(id));
    ASSERT_NE(held, nullptr);
    std::vector<std::wstring> pages;
    held->get_file_names(pages);
    // Only the .hvf names are counted, one for each of the two pages, since the job may list other
    // files too.
    EXPECT_EQ(std::count_if(
                  pages.begin(), pages.end(),
                  [](const std::wstring& name) { return fs::path(name).extension() == ".hvf"; }),
              2);
    EXPECT_TRUE(held->all_files_exist());
    for (int pass = 0; pass < 5; ++pass)
        tickle();
    EXPECT_EQ(state_of(id), job_state::held_for_preview);
    EXPECT_TRUE(pages_in(output).empty()) << "nothing printed before the release";

    ASSERT_TRUE(get_the_job_list()->hold_or_release(id));
    EXPECT_TRUE(tickle_until(
        [&] { return pages_in(output).size() == 2 && state_of(id) == not_listed; }, 90s))
        << pages_in(output).size() << " pages " << testing::PrintToString(queued_jobs())
        << system_log_text();
}

TEST_F(JobCommandsRoadTest, AJobDeletedWhileItIsRenderedStopsAndTheNextPrints) {
    // Long enough that the job is still being rendered when the delete arrives, and the upper
    // bound for the pages printed by then.
    constexpr int long_job_pages = 40;
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    drop("long.ps", proof(long_job_pages));
    int32_t id = 0;
    ASSERT_TRUE(tickle_until(
        [&] { return (id = only_job()) != 0 && is_rip_running_state(state_of(id)); }, 60s))
        << testing::PrintToString(queued_jobs());

    get_the_job_list()->delete_job(id);
    ASSERT_TRUE(tickle_until([&] { return get_the_job_list()->get_order().empty(); }, 60s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    // Some pages may have been printed before the delete, so this count, not zero, is the base for
    // the checks that follow.
    const size_t printed = pages_in(output).size();
    EXPECT_LT(printed, size_t(long_job_pages));
    for (int pass = 0; pass < 10; ++pass)
        tickle();
    EXPECT_EQ(pages_in(output).size(), printed) << "no page after the cancel";
    EXPECT_FALSE(fs::exists(program / "Temp Files" / "long.ps"));

    drop("next.ps", proof(1));
    wait_until_printed(output, printed + 1, 90s);
    // Checked for the exact number, as a late page of the deleted job would also raise the count.
    EXPECT_EQ(pages_in(output).size(), printed + 1) << system_log_text();
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
}

} // namespace
