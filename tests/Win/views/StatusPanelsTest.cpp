// The status panels and the job log's list without windows: the panels'
// cells, their progress controls as the statistics move, the catalogue
// formats they show, the job log's columns, widths and row menu, and the
// settings a logged job is printed again with.

#include "Win/views/JobLogColumns.h"
#include "Win/views/JobLogCommands.h"
#include "Win/views/JobStatusView.h"
#include "Win/views/LogFrames.h"
#include "Win/views/PrinterStatusView.h"
#include "Win/views/StatusPanelStack.h"
#include "core/CRoles.h"
#include "jobs/JobSettings.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class StatusPanelsTest : public ::testing::Test {
protected:
    StatusPanelsTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    static const SchedulerJobStatsMessage& stats_of(const SchedulerJobStatsEntry& entry) {
        static SchedulerJobStatsMessage stats;
        stats.entries().assign(1, entry);
        return stats;
    }
};

TEST_F(StatusPanelsTest, PanelCellsFollowTheRowsAndColumnsOfTheirLabelWidth) {
    // x0 = 1, y0 = 10, W = 300, C = 6, H = 17: R = 298, L = 15, M = 15 + (298 - 15 - 2) / 2 = 155.
    const PanelLayout job = compute_panel_layout(1, 10, 300, 6, 17, 8);
    EXPECT_EQ(job.title, (ui::Rect{3, 12, 49, 29}));
    EXPECT_EQ(job.name, (ui::Rect{49, 12, 298, 29}));
    EXPECT_EQ(job.status, (ui::Rect{49, 29, 298, 46}));
    EXPECT_EQ(job.page, (ui::Rect{3, 46, 43, 63}));
    EXPECT_EQ(job.progress, (ui::Rect{49, 46, 297, 62}));
    EXPECT_EQ(job.start, (ui::Rect{15, 63, 155, 80}));
    EXPECT_EQ(job.elapsed, (ui::Rect{155, 63, 296, 80}));
    // A printer's label column is 11 characters wide, its page cell 10.
    const PanelLayout printer = compute_panel_layout(1, 10, 300, 6, 17, 11);
    EXPECT_EQ(printer.title.right, 67);
    EXPECT_EQ(printer.page.right, 61);
    EXPECT_EQ(printer.progress.left, 67);

    struct Case {
        int client, c, expected;
    };
    for (const Case& k : {Case{600, 4, 400}, Case{100, 6, 270}, Case{2000, 6, 600}}) {
        SCOPED_TRACE(k.client);
        EXPECT_EQ(status_view_width(k.client, k.c), k.expected);
    }
}

TEST_F(StatusPanelsTest, AJobPanelShowsABusyBarUntilThePageMovesAndABarOfItsFraction) {
    struct Case {
        const char* name;
        bool rip;
        double fraction;
        bool linking;
        double link;
        bool shown, busy;
        int position;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"no work", false, 0, false, 0, false, false, 0},
        {"page begun", true, 0, false, 0, true, true, 0},
        {"half a page", true, 0.5, false, 0, true, false, 50},
        {"rounded", true, 0.494, false, 0, true, false, 49},
        {"beyond the end", true, 1.2, false, 0, true, false, 100},
        {"negative", true, -0.3, false, 0, true, true, 0},
        {"not a number", true, nan, false, 0, true, true, 0},
        {"device link at 0", false, 0, true, 0, true, false, 0},
        {"the link wins", true, 0.9, true, 0.25, true, false, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobStatusView panel;
        ASSERT_TRUE(panel.Init(300, 6, 17, 1, 1, 42, false, L"/proofs/a.ps", L"", 0, 0));
        EXPECT_FALSE(panel.Init(300, 6, 17, 1, 1, 42, false, L"", L"", 0, 0));
        ASSERT_TRUE(panel.CreateControls());
        EXPECT_FALSE(panel.CreateControls());
        SchedulerJobStatsEntry entry;
        entry.job_id = 42;
        entry.rip = c.rip;
        entry.rip_progress = c.fraction;
        entry.linking = c.linking;
        entry.link_progress = c.link;
        panel.SetStats(stats_of(entry), nullptr);
        const PanelProgress p = panel.progress();
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.busy, c.busy);
        if (c.shown && !c.busy) {
            EXPECT_EQ(p.position, c.position);
        }
    }
}

TEST_F(StatusPanelsTest, AJobPanelDrawsTitlePageTimesAndStateAndRemembersTheStart) {
    JobStatusBase::clock() = [] { return std::time_t(1'000'000 + 3725); };
    JobStatusView panel;
    panel.SetName(L"Job:");
    ASSERT_TRUE(panel.Init(300, 6, 17, 1, 1, 42, true, L"/proofs/a.ps", L"", 0, 0));
    panel.CreateControls();
    JobRow row;
    row.job_id = 42;
    row.rip_start = 1'000'000;
    row.state_text = L"Failed";
    row.error = true;
    SchedulerJobStatsEntry entry;
    entry.job_id = 42;
    entry.rip = true;
    entry.rip_page = 3;
    entry.rip_progress = 0.5;
    panel.SetStats(stats_of(entry), &row);

    const auto texts_of = [](const PanelDrawing& d) {
        std::vector<std::wstring> texts;
        for (const PanelText& t : d.texts)
            texts.push_back(t.text);
        return texts;
    };
    PanelDrawing drawn = panel.Draw(&row);
    EXPECT_EQ(texts_of(drawn), (std::vector<std::wstring>{L"Job:", L"/proofs/a.ps", L"Page 3",
                                                          panel_start_text(1'000'000), L"1:02:05", L"Failed"}));
    EXPECT_TRUE(drawn.texts.back().red);
    EXPECT_TRUE(drawn.texts[2].right_aligned);
    EXPECT_TRUE(drawn.frame);
    EXPECT_EQ(drawn.frame_rect, ui::Rect::from_size(1, 1, 300, 4 * 17 + 4));

    // A row whose start is 0 again shows the start this panel saw last.
    row.rip_start = 0;
    drawn = panel.Draw(&row);
    EXPECT_EQ(drawn.texts[3].text, panel_start_text(1'000'000));

    // A panel that never saw a start time shows the page alone, not the time since 1970.
    JobStatusView fresh;
    fresh.Init(300, 6, 17, 1, 1, 42, false, L"/proofs/a.ps", L"", 0, 0);
    fresh.CreateControls();
    fresh.SetStats(stats_of(entry), &row);
    EXPECT_EQ(texts_of(fresh.Draw(&row)), (std::vector<std::wstring>{L"", L"/proofs/a.ps", L"Page 3", L"Failed"}));

    // Without an entry: title, name and state only.
    panel.SetStats(SchedulerJobStatsMessage(), &row);
    EXPECT_FALSE(panel.progress().shown);
    EXPECT_EQ(texts_of(panel.Draw(&row)), (std::vector<std::wstring>{L"Job:", L"/proofs/a.ps", L"Failed"}));
    JobStatusBase::clock() = [] { return std::time(nullptr); };
}

TEST_F(StatusPanelsTest, APrinterPanelShowsAFullBarBeyondTheEndAndHidesItWhenPrintingStops) {
    PrinterStatusView panel;
    ASSERT_TRUE(panel.Init(300, 6, 17, 1, 1, 0, false, L"", L"Proofer", 0, 5));
    panel.CreateControls();
    SchedulerJobStatsEntry entry;
    entry.job_id = 42;
    entry.printing = true;
    entry.print_progress = 1.2;
    panel.set_job_id(42);
    panel.SetStats(stats_of(entry), nullptr);
    EXPECT_TRUE(panel.progress().shown);
    EXPECT_EQ(panel.progress().position, 100);
    entry.printing = false;
    panel.SetStats(stats_of(entry), nullptr);
    EXPECT_FALSE(panel.progress().shown);
}

TEST_F(StatusPanelsTest, ElapsedTimesSplitIntoHoursMinutesAndSeconds) {
    EXPECT_EQ(panel_elapsed_text(59), L"0:00:59");
    EXPECT_EQ(panel_elapsed_text(90061), L"25:01:01");
}

TEST(JobLogListTest, ColumnsWidthsFlagsAndTheRowMenu) {
    ASSERT_EQ(job_log_columns().size(), 15u);
    EXPECT_EQ(job_log_columns()[0].title_id, 616u);
    EXPECT_EQ(job_log_columns()[14].default_width, 300);
    EXPECT_EQ(job_log_columns()[3].align, ui::ColumnAlign::right);
    EXPECT_EQ(job_log_column_value_name(7), L"JobLogColumn07");

    std::array<int32_t, job_log_column_count> shut{};
    const JobLogColumnWidths restored = choose_job_log_column_widths(shut);
    EXPECT_TRUE(restored.defaults_restored);
    EXPECT_EQ(restored.widths[1], 130);
    shut[4] = 55; // a single open column keeps the others shut
    const JobLogColumnWidths kept = choose_job_log_column_widths(shut);
    EXPECT_FALSE(kept.defaults_restored);
    EXPECT_EQ(kept.widths[0], 0);
    EXPECT_EQ(kept.widths[4], 55);

    EXPECT_EQ(choose_system_log_column_widths({-1, 0}), (std::array<int32_t, 2>{140, 0}));
    EXPECT_EQ(choose_system_log_column_widths({90, -5}), (std::array<int32_t, 2>{90, 850}));

    JobLogRow row;
    row.id = L"12";
    row.name = L"Proof";
    row.tracking_description = L"for Anne";
    row.needs_check = true;
    row.spool_present = true;
    EXPECT_EQ(job_log_flags(row), job_log_flag::kept_files | job_log_flag::spool_file);
    const auto texts = job_log_texts(row);
    EXPECT_EQ(texts[0], L"12");
    EXPECT_EQ(texts[2], L"Proof");
    EXPECT_EQ(texts[9], L"for Anne");

    get_roles() = CRoles();
    struct Case {
        const char* name;
        bool known;
        intptr_t flags;
        int32_t role;
        JobLogMenuState expected;
    };
    const intptr_t all = job_log_flag::kept_files | job_log_flag::printable_pages | job_log_flag::spool_file;
    const Case cases[] = {
        {"everything", true, all, 0, {true, true, true, true}},
        {"state 0 opens nothing", false, all, 0, {false, false, false, false}},
        {"pages gone", true, job_log_flag::kept_files | job_log_flag::spool_file, 0, {true, false, true, true}},
        {"nothing kept", true, 0, 0, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JobLogMenuState s = job_log_menu_state(c.known, c.flags, c.role);
        EXPECT_EQ(s.view_parameters, c.expected.view_parameters);
        EXPECT_EQ(s.fast_reprint, c.expected.fast_reprint);
        EXPECT_EQ(s.reprocess, c.expected.reprocess);
        EXPECT_EQ(s.export_job, c.expected.export_job);
    }
}

TEST(JobLogListTest, AReprintClearsTheFirstRunsOptionsAndLetsTheTrayChoose) {
    struct Case {
        const char* name;
        std::wstring slot, page_size, expected_slot;
    };
    const Case cases[] = {
        {"a named tray becomes automatic", L"Tray2", L"Letter", L""},
        {"a manual slot stays", L"Manual", L"Letter", L"Manual"},
        {"a custom size keeps its tray", L"Tray2", L"Custom.600x800", L"Tray2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettings s;
        s.input_slot = c.slot;
        s.page_size = c.page_size;
        s.delete_input = s.rip_only = s.hold_for_preview = s.create_archive = s.keep_ripped = true;
        prepare_reprint_settings(s);
        EXPECT_EQ(s.input_slot, c.expected_slot);
        EXPECT_FALSE(s.delete_input);
        EXPECT_FALSE(s.rip_only);
        EXPECT_FALSE(s.hold_for_preview);
        EXPECT_FALSE(s.create_archive);
        EXPECT_TRUE(s.keep_ripped); // a fast reprint prints from the kept pages
    }
    EXPECT_EQ(reprocess_page_size(L"Custom.600x800.Transverse"), L"Letter.Transverse");
    EXPECT_EQ(reprocess_page_size(L"Custom.600x800"), L"Letter");
    EXPECT_EQ(reprocess_page_size(L"A4.Transverse"), L"A4.Transverse");
}

} // namespace
