// The printer panel and the job log's list without windows: the panel's
// cells, its progress as the statistics move, the catalogue formats it
// shows, the job log's columns, widths and row menu, and the settings a
// logged job is printed again with.

#include "Win/forms/JobRow.h"
#include "Win/views/JobLogColumns.h"
#include "Win/views/JobLogCommands.h"
#include "Win/views/LogFrames.h"
#include "Win/views/PrinterStatusView.h"
#include "Win/views/StatusPanelStack.h"
#include "core/CRoles.h"
#include "core/PrinterListAccess.h"
#include "jobs/JobSettings.h"
#include "support/FakePrinter.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

namespace {

// The panel texts come from the message catalogue, so the English one is opened before a test
// compares strings such as "Page 3".
class StatusPanelsTest : public ::testing::Test {
protected:
    StatusPanelsTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    static const SchedulerJobStatsMessage& stats_of(const SchedulerJobStatsEntry& entry) {
        // One message is shared by all calls and overwritten by each, so a caller should pass the
        // reference on at once and not keep it beside a later one.
        static SchedulerJobStatsMessage stats;
        stats.entries().assign(1, entry);
        return stats;
    }
};

TEST_F(StatusPanelsTest, PrinterPanelCellsFollowTheRowsAndAnElevenCharacterLabel) {
    // x0 = 1, y0 = 10, W = 300, C = 6, H = 17: R = 298, L = 15, M = 15 + (298 - 15 - 2) / 2 = 155.
    const JobPanelCells cells = printer_panel_cells(1, 10, 300, 6, 17);
    // The label takes eleven characters of 6, so the name starts at 1 + 11 * 6 = 67. The lines are
    // 17 high and start at y0 + 2, which gives the edges 12, 29, 46, 63 and 80.
    EXPECT_EQ(cells.title, (ui::Rect{3, 12, 67, 29}));
    EXPECT_EQ(cells.name, (ui::Rect{67, 12, 298, 29}));
    EXPECT_EQ(cells.status, (ui::Rect{67, 29, 298, 46}));
    EXPECT_EQ(cells.page, (ui::Rect{3, 46, 61, 63}));
    EXPECT_EQ(cells.progress, (ui::Rect{67, 46, 297, 62}));
    EXPECT_EQ(cells.start, (ui::Rect{15, 63, 155, 80}));
    EXPECT_EQ(cells.elapsed, (ui::Rect{155, 63, 296, 80}));

    struct Case {
        int client, c, expected;
    };
    // The width is limited on both sides: a client width of 100 still gives 270, wider than the
    // client itself, while 2000 gives no more than 600 at the same character width.
    for (const Case& k : {Case{600, 4, 400}, Case{100, 6, 270}, Case{2000, 6, 600}}) {
        SCOPED_TRACE(k.client);
        EXPECT_EQ(status_view_width(k.client, k.c), k.expected);
    }
}

TEST_F(StatusPanelsTest, APrinterPanelShowsAFullBarBeyondTheEndAndHidesItWhenPrintingStops) {
    PrinterStatusView panel;
    ASSERT_TRUE(panel.Init(nullptr, 300, 6, 17, 1, 1, 0, false, L"", L"Proofer", 0, 5));
    // Init and CreateControls each succeed once; a repeated call answers false.
    EXPECT_FALSE(panel.Init(nullptr, 300, 6, 17, 1, 1, 0, false, L"", L"Proofer", 0, 5));
    ASSERT_TRUE(panel.CreateControls());
    EXPECT_FALSE(panel.CreateControls());
    SchedulerJobStatsEntry entry;
    entry.job_id = 42;
    entry.printing = true;
    // Beyond the end of the range, where 1.0 is a full bar.
    entry.print_progress = 1.2;
    // The panel is given the same job id as the statistics entry before the statistics reach it,
    // so the entry is the one for its job.
    panel.set_job_id(42);
    panel.SetStats(stats_of(entry), nullptr);
    EXPECT_TRUE(panel.shows_progress());
    entry.print_page = 3;
    panel.SetStats(stats_of(entry), nullptr);

    // The page shows; without a row no times, and before any start none either.
    JobRow row;
    row.job_id = 42;
    std::vector<std::wstring> texts;
    for (const PanelText& t : panel.texts(nullptr))
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Proofer", L"", L"Page 3"}));
    // A row alone adds nothing: its print start is still unset, so the two time texts are left
    // out.
    EXPECT_EQ(panel.texts(&row).size(), 3u);
    // The clock is fixed 3725 seconds after the start below. That is 3600 + 2 * 60 + 5, hence the
    // elapsed text 1:02:05.
    panel_clock = [] { return std::time_t(1'000'000 + 3725); };
    row.print_start = 1'000'000;
    const std::vector<PanelText> timed = panel.texts(&row);
    ASSERT_EQ(timed.size(), 5u);
    // Compared with the panel's own formatter, so the test does not depend on how a start time is
    // written.
    EXPECT_EQ(timed[3].text, panel_start_text(1'000'000));
    EXPECT_EQ(timed[4].text, L"1:02:05");
    EXPECT_TRUE(timed[4].right_aligned);
    row.print_start = 0; // the start seen last stays
    EXPECT_EQ(panel.texts(&row)[3].text, panel_start_text(1'000'000));
    // The clock is a global, so the real one is put back for the tests that follow.
    panel_clock = [] { return std::time(nullptr); };

    // The progress value stays at 1.2; the end of printing alone hides the bar.
    entry.printing = false;
    panel.SetStats(stats_of(entry), nullptr);
    EXPECT_FALSE(panel.shows_progress());
}

// One press whose plug-in always says it is ready, active or not.
class ReadyPress final : public IPrinterListAccess {
public:
    ReadyPress() : press(new HvObject<test_support::FakePrinter>(), false) {
        // The interface pointer knows only IHvPrinter, so the cast goes back to the fake to set
        // its status. It is valid because the constructor has just put a FakePrinter there.
        static_cast<test_support::FakePrinter*>(press.get())->set_status(0, L"Ready.");
        set_printer_list_access(this);
    }
    ~ReadyPress() { set_printer_list_access(nullptr); }
    std::vector<int32_t> get_printer_ids() override { return {5}; }
    bool get_printer_names(int32_t id, PrinterNames& names) override {
        // The names are filled for any id, and only the result tells whether the id was known.
        names = {L"Proofer", L"Press", L"Test Press", active};
        return id == 5;
    }
    InterfacePtr<IHvPrinter> get_printer_instance(int32_t) override { return press; }

    // Read anew at each request for the names, so a test can switch the press off while the panel
    // exists.
    bool active = true;
    InterfacePtr<IHvPrinter> press;
};

TEST_F(StatusPanelsTest, AnInactivePressIsShownSoWhateverItsPlugInSays) {
    ReadyPress printers;
    PrinterStatusView panel;
    ASSERT_TRUE(panel.Init(nullptr, 300, 6, 17, 1, 1, 0, false, L"", L"Proofer", 0, 5));
    // The status is the panel's last text.
    const auto status = [&] {
        // The texts are built again on each call, which lets the same lambda show the status
        // before and after the change. Without a row there is no page or time text behind the
        // status.
        const std::vector<PanelText> texts = panel.texts(nullptr);
        return std::pair(texts.back().text, texts.back().red);
    };
    EXPECT_EQ(status(), std::pair(std::wstring(L"Ready."), false));
    printers.active = false;
    EXPECT_EQ(status(),
              std::pair(std::wstring(L"Not active: no jobs are sent to this press."), true));
}

TEST_F(StatusPanelsTest, ElapsedTimesSplitIntoHoursMinutesAndSeconds) {
    EXPECT_EQ(panel_elapsed_text(59), L"0:00:59");
    // 90061 is 25 * 3600 + 60 + 1. The hours run on past 24 instead of turning into days, while
    // minutes and seconds keep two digits.
    EXPECT_EQ(panel_elapsed_text(90061), L"25:01:01");
}

TEST(JobLogListTest, ColumnsWidthsFlagsAndTheRowMenu) {
    // An ASSERT, because the checks below index the columns up to 14.
    ASSERT_EQ(job_log_columns().size(), 15u);
    EXPECT_EQ(job_log_columns()[0].title_id, 616u);
    EXPECT_EQ(job_log_columns()[14].default_width, 300);
    EXPECT_EQ(job_log_columns()[3].align, ui::ColumnAlign::right);
    EXPECT_EQ(job_log_column_value_name(7), L"JobLogColumn07");

    // All zero, which means that no column is open, so the defaults must come back.
    std::array<int32_t, job_log_column_count> shut{};
    const JobLogColumnWidths restored = choose_job_log_column_widths(shut);
    EXPECT_TRUE(restored.defaults_restored);
    EXPECT_EQ(restored.widths[1], 130);
    shut[4] = 55; // a single open column keeps the others shut
    const JobLogColumnWidths kept = choose_job_log_column_widths(shut);
    EXPECT_FALSE(kept.defaults_restored);
    EXPECT_EQ(kept.widths[0], 0);
    EXPECT_EQ(kept.widths[4], 55);

    // Here each width is judged alone: a negative one gets its default, 140 or 850, and a zero
    // stays shut even beside another that is replaced.
    EXPECT_EQ(choose_system_log_column_widths({-1, 0}), (std::array<int32_t, 2>{140, 0}));
    EXPECT_EQ(choose_system_log_column_widths({90, -5}), (std::array<int32_t, 2>{90, 850}));

    JobLogRow row;
    row.id = L"12";
    row.name = L"Proof";
    row.tracking_description = L"for Anne";
    row.needs_check = true;
    row.spool_present = true;
    // The check mark gives the kept_files flag and the spool file its own. No printable pages were
    // set, so that flag must be absent.
    EXPECT_EQ(job_log_flags(row), job_log_flag::kept_files | job_log_flag::spool_file);
    const auto texts = job_log_texts(row);
    EXPECT_EQ(texts[0], L"12");
    EXPECT_EQ(texts[2], L"Proof");
    EXPECT_EQ(texts[9], L"for Anne");

    // The menu depends on the role's rights too. The cases use role 0 over a default set of roles,
    // so only the flags and the known state make the difference.
    get_roles() = CRoles();
    struct Case {
        const char* name;
        // False overrules the flags: the second case has all three set and still offers nothing.
        bool known;
        intptr_t flags;
        int32_t role;
        JobLogMenuState expected;
    };
    const intptr_t all =
        job_log_flag::kept_files | job_log_flag::printable_pages | job_log_flag::spool_file;
    // Viewing the parameters needs only a known state. A fast reprint needs the printable pages,
    // while reprocessing and export remain possible without them as long as the other two flags
    // are set.
    const Case cases[] = {
        {"everything", true, all, 0, {true, true, true, true}},
        {"state 0 opens nothing", false, all, 0, {false, false, false, false}},
        {"pages gone",
         true,
         job_log_flag::kept_files | job_log_flag::spool_file,
         0,
         {true, false, true, true}},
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
        // All five are switched on first, so an option found off afterwards was cleared by the
        // call, and keep_ripped is seen to be left alone.
        s.delete_input = s.rip_only = s.hold_for_preview = s.create_archive = s.keep_ripped = true;
        prepare_reprint_settings(s);
        // The tray is cleared only for a named slot with a standard page size: Tray2 with Letter
        // becomes empty, but with Custom.600x800 it stays Tray2.
        EXPECT_EQ(s.input_slot, c.expected_slot);
        EXPECT_FALSE(s.delete_input);
        EXPECT_FALSE(s.rip_only);
        EXPECT_FALSE(s.hold_for_preview);
        EXPECT_FALSE(s.create_archive);
        EXPECT_TRUE(s.keep_ripped); // a fast reprint prints from the kept pages
    }
    // Only the custom size is replaced by Letter; a Transverse ending is carried over, and a named
    // size such as A4 passes unchanged.
    EXPECT_EQ(reprocess_page_size(L"Custom.600x800.Transverse"), L"Letter.Transverse");
    EXPECT_EQ(reprocess_page_size(L"Custom.600x800"), L"Letter");
    EXPECT_EQ(reprocess_page_size(L"A4.Transverse"), L"A4.Transverse");
}

} // namespace
