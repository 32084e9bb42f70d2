// The queue window's rules without its widgets: the run-time menu ids, the
// commands' enabling and texts by job state and role, the status strip's
// layout, the barber pole's frames and the low-disk guard.

#include "Win/views/CBarberPole.h"
#include "Win/views/CDIB.h"
#include "Win/views/DiskSpaceGuard.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueCommandState.h"
#include "Win/views/QueueMenus.h"
#include "Win/views/StatusPanelLayout.h"
#include "core/CRoles.h"
#include "core/ScopedSystemLog.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace job_state;

// Checks the queue window's decisions by passing plain values to free functions and small classes
// and comparing what they return. Lists of types and entries become menu items with consecutive
// ids, and a picked id is turned back into a kind and an index. A selection, the switches and a
// role become a command's enabled state and text, while free disk space becomes a report and then
// the pauses it calls for. The command tests share the roles behind get_roles() and reset them
// first. Layout, stripe, timer and bitmap tests stand alone and work on numbers and bytes.
class QueueMenuTest : public ::testing::Test {
protected:
    // A new fixture is built for each test, so the catalogue is opened again before the menu texts
    // are looked up. A constructor cannot use the ASSERT macros because they return, hence EXPECT.
    QueueMenuTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }
    // As a member, the log is constructed before the constructor's body runs, so it is already in
    // place when the catalogue is opened.
    ScopedSystemLog log;
};

// Keeps the order and includes separators, so one comparison covers both the sequence and the
// number of items.
std::vector<uint32_t> ids_of(const std::vector<RuntimeMenuItem>& items) {
    std::vector<uint32_t> ids;
    for (const RuntimeMenuItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// An item's id is the first id of its menu plus its position, and the separator uses up a position
// too. With three types from 32856, the separator is 32859 and the first printer 32860. In the
// input menu two types from 32806 put the separator at 32808 and the first method at 32809.
TEST_F(QueueMenuTest, RunTimeItemsTakeTheirPositionsIdsWithTheSeparatorBetween) {
    // No types and no input methods: an empty popup, no separator.
    EXPECT_TRUE(input_menu_items({}, {}).empty());

    // Three printer types and two printers.
    const PrinterMenuItems printers =
        printer_menu_items({{L"DUD 1100"}, {L"DUD 1150"}, {L"Gone", false}},
                           {{L"Press & Proof", true, true}, {L"Old", false, false}});
    EXPECT_EQ(ids_of(printers.items),
              (std::vector<uint32_t>{32856, 32857, 32858, 32859, 32860, 32861}));
    EXPECT_EQ(printers.defined_printer_count, 2);
    EXPECT_TRUE(printers.items[3].separator);
    // The expected texts are built from the same catalogue entries. The false flag on a type
    // selects text 583 instead of 582, and a printer whose flags are false gets 585.
    EXPECT_EQ(printers.items[0].text, format_text1(582, L"DUD 1100"));
    EXPECT_EQ(printers.items[2].text, format_text1(583, L"Gone"));
    EXPECT_EQ(printers.items[5].text, format_text1(585, L"Old"));
    EXPECT_TRUE(printers.items[4].checked);
    EXPECT_EQ(printers.items[4].checked_bitmap, menu_bitmap::printer_on);

    const std::vector<RuntimeMenuItem> inputs =
        input_menu_items({L"Hot Folder", L"Spooler"},
                         {{L"Proofs & Plates", true, true, false}, {L"LPR", false, false, true}});
    EXPECT_EQ(ids_of(inputs), (std::vector<uint32_t>{32806, 32807, 32808, 32809, 32810}));
    // A single ampersand in a Windows menu text marks the access key, so one that belongs to a
    // name has to be doubled to be shown.
    EXPECT_EQ(inputs[3].text, L"Proofs && Plates");
    EXPECT_EQ(inputs[3].unchecked_bitmap, menu_bitmap::hot_folder_off);
    // The last flag of LPR selects the spooler pictures. The checked picture is set although the
    // item is unchecked, so the check state and the choice of pictures are separate.
    EXPECT_EQ(inputs[4].checked_bitmap, menu_bitmap::spooler_on);
    EXPECT_FALSE(inputs[4].checked);
}

// The surplus is cut from the end: the type, the separator and the first 47 methods fill the 49
// ids from 32806 to 32854. The log line counts the other 62 - 49 = 13.
TEST_F(QueueMenuTest, ItemsBeyondTheRangeAreLeftOutWithALogLine) {
    // One type, the separator and 60 input methods: 62 positions for 49 ids.
    std::vector<InputMenuEntry> methods(60, InputMenuEntry{L"Folder", true, true, false});
    const std::vector<RuntimeMenuItem> items = input_menu_items({L"Hot Folder"}, methods);
    // Stops the test on a wrong size, so that back() is not called on an empty list.
    ASSERT_EQ(items.size(), 49u);
    EXPECT_EQ(items.back().id, 32854u); // never the first id of the Printer menu's range
    log.expect_error_line(L"FixInputMenu: the menu has room for 49 items; 13 left out.");
}

// The inverse of the numbering above, given the number of types. An id below the menu's first one
// yields below_range with index 0. The separator comes back as a type_item whose index equals the
// number of types, here 3, so a caller has to check the index against its list of types before
// using it.
TEST(QueueMenuPickTest, AnIdNamesATypeTheSeparatorOrAnExistingEntry) {
    struct Case {
        uint32_t id;
        RuntimeMenuPick::Kind kind;
        int index;
    };
    // Three printer types: 32856-32858 types, 32859 the separator, then the printers.
    const Case cases[] = {
        {32855, RuntimeMenuPick::below_range, 0},   {32856, RuntimeMenuPick::type_item, 0},
        {32858, RuntimeMenuPick::type_item, 2},     {32859, RuntimeMenuPick::type_item, 3},
        {32860, RuntimeMenuPick::existing_item, 0}, {32861, RuntimeMenuPick::existing_item, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // With 3 types, 32861 is position 5; taking off the types and the separator gives existing
        // entry 5 - 3 - 1 = 1.
        const RuntimeMenuPick pick = pick_runtime_item(queue_cmd::printer_items, c.id, 3);
        EXPECT_EQ(pick.kind, c.kind);
        EXPECT_EQ(pick.index, c.index);
    }
}

// Sets the fields the command rules are tested with and leaves the others at their defaults. The
// active and finished flags are passed separately because they are not derived from the state
// here.
JobRow row_in(JobState state, bool active, bool finished) {
    JobRow row;
    row.job_id = 7;
    row.state = state;
    row.active = active;
    row.finished = finished;
    return row;
}

TEST(QueueCommandStateTest, TheQueueCommandsFollowTheSelectionTheJobsStateAndTheRole) {
    // The roles are shared by the whole process, so they are put back to their defaults before
    // permissions are tested.
    get_roles() = CRoles();
    const JobRow waiting = row_in(waiting_to_print, false, false);
    // The qualifier is needed: inside its own initializer, plain held would already name this row
    // and not the state.
    const JobRow held = row_in(job_state::held, false, true);
    const JobRow ripping = row_in(job_state::ripping, true, false);
    struct Case {
        const char* name;
        uint32_t command;
        QueueSelection selection;
        int32_t role;
        bool enabled;
        const wchar_t* text; // null: the item's own
    };
    // A selection gives the number of rows, one row, whether it is an alignment job, whether an
    // active job is among those selected, and whether the job list is available. For one row, Hold
    // takes its text from that row. For several it goes by the active flag: two rows with a held
    // one passed still read Hold when an active job is among them, and Release when none is.
    // Without the job list, Hold for two rows is disabled.
    const Case cases[] = {
        {"print next: one held job", queue_cmd::print_next, {1, &held}, 0, true, nullptr},
        {"print next: waiting to print", queue_cmd::print_next, {1, &waiting}, 0, false, nullptr},
        {"print next: an active job", queue_cmd::print_next, {1, &ripping}, 0, false, nullptr},
        {"print next: two selected", queue_cmd::print_next, {2, &held}, 0, false, nullptr},
        {"delete: a selection", queue_cmd::delete_jobs, {2, &ripping}, 0, true, nullptr},
        {"delete: none selected", queue_cmd::delete_jobs, {0, &ripping}, 0, false, nullptr},
        {"hold: a held job releases", queue_cmd::hold, {1, &held}, 0, true, L"Release"},
        {"hold: a waiting job holds", queue_cmd::hold, {1, &waiting}, 0, true, L"&Hold"},
        {"hold: nothing selected", queue_cmd::hold, {0, nullptr}, 0, false, L"&Hold"},
        {"hold: two, one active", queue_cmd::hold, {2, &held, false, true}, 0, true, L"&Hold"},
        {"hold: two, none active", queue_cmd::hold, {2, &held, false, false}, 0, true, L"Release"},
        {"hold: two without the job list",
         queue_cmd::hold,
         {2, &held, false, false, false},
         0,
         false,
         L"&Hold"},
        {"edit: a waiting job",
         queue_cmd::edit_parameters,
         {1, &waiting},
         0,
         true,
         L"&Edit Parameters"},
        {"edit: an active job is viewed",
         queue_cmd::edit_parameters,
         {1, &ripping},
         0,
         true,
         L"&View Parameters"},
        {"edit: an alignment job",
         queue_cmd::edit_parameters,
         {1, &waiting, true},
         0,
         false,
         nullptr},
        {"rip status: always", queue_cmd::rip_status, {}, 2, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CommandState> state =
            queue_command_state(c.command, c.selection, QueueSwitches{}, c.role);
        // An empty result means the function does not decide about this command at all, which
        // differs from a state without a text. It must be ruled out before the state is read.
        ASSERT_TRUE(state);
        EXPECT_EQ(state->enabled, c.enabled);
        // A null text demands that the state carries no text, so a command that unexpectedly
        // replaced the item's own text would fail here.
        if (c.text)
            EXPECT_EQ(state->text, std::optional<std::wstring>(c.text));
        else
            EXPECT_EQ(state->text, std::nullopt);
    }
    EXPECT_EQ(queue_command_state(queue_cmd::print_file, {}, {}, 0),
              std::nullopt); // the application's rights decide
}

TEST(QueueCommandStateTest, TheRolesRightsAndTheDiskGovernTheSwitches) {
    get_roles() = CRoles();
    // A held job meets the state conditions of all four commands, which leaves the role's right as
    // the one thing that can disable them.
    const JobRow held = row_in(job_state::held, false, true);
    // The role without a command's right sees it disabled, whatever the job.
    for (uint32_t command : {queue_cmd::print_next, queue_cmd::delete_jobs, queue_cmd::hold,
                             queue_cmd::edit_parameters}) {
        // Pairs each command with the number of its right; has_permission is then asked about the
        // same number and role as the command.
        const int32_t right = command == queue_cmd::print_next    ? 12
                              : command == queue_cmd::delete_jobs ? 13
                              : command == queue_cmd::hold        ? 14
                                                                  : 15;
        for (int32_t role = 0; role < 3; ++role) {
            SCOPED_TRACE(testing::Message() << command << " role " << role);
            EXPECT_EQ(queue_command_state(command, {1, &held}, {}, role)->enabled,
                      has_permission(right, role));
        }
    }
    // Resuming waits for disk space; stopping never does.
    const QueueSwitches paused{0, 0, 0, true};
    // The second value is the ripping switch and the last one says that the disk is short. Both
    // sets have a short disk, so the different results for printing come from the switch: off
    // gives a disabled Resume, on gives an enabled Stop.
    const QueueSwitches running{1, 1, 1, true};
    EXPECT_FALSE(queue_command_state(queue_cmd::printing, {}, paused, 0)->enabled);
    EXPECT_EQ(queue_command_state(queue_cmd::printing, {}, paused, 0)->text, L"Resume &Printing");
    EXPECT_TRUE(queue_command_state(queue_cmd::printing, {}, running, 0)->enabled);
    EXPECT_EQ(queue_command_state(queue_cmd::spooling, {}, running, 0)->text, L"Stop &Spooling");
    EXPECT_EQ(queue_command_state(queue_cmd::ripping, {}, QueueSwitches{1, 0, 1, false}, 0)->text,
              L"Resume &RIP'ing");
    // Ripping is off here as well, but with no disk shortage it may be resumed.
    EXPECT_TRUE(
        queue_command_state(queue_cmd::ripping, {}, QueueSwitches{1, 0, 1, false}, 0)->enabled);

    // The context menu's Hold reads the selected row alone.
    EXPECT_EQ(context_command_state(queue_cmd::hold, {2, &held, false, true}, 0)->text, L"Release");
}

// C is the character width and H the row height. The first three cases vary the window's width and
// the font; the panel cells are then checked at one fixed position and size.
TEST(StatusPanelLayoutTest, TheStripsColumnsSwitchLinesAndPanelCellsFollowTheFont) {
    struct Case {
        int client_width, C, expected_W;
    };
    // The same 600 pixels give a job width of 200 at C = 4 and 252 at C = 6, so the width also
    // depends on the font. At C = 4, a window of 9000 pixels gives just 400.
    for (const Case& c : {Case{600, 4, 200}, Case{600, 6, 252}, Case{9000, 4, 400}}) {
        SCOPED_TRACE(c.C);
        const StripColumns columns = strip_columns(c.client_width, {c.C, 17});
        EXPECT_EQ(columns.job_width, c.expected_W);
        EXPECT_EQ(columns.col1, 9 * c.C + 2);
        // For 600 pixels and C = 4, col1 is 9 * 4 + 2 = 38 and col3 is 38 + 400 + 4 = 442.
        EXPECT_EQ(columns.col3, columns.col1 + 2 * c.expected_W + 4);
        EXPECT_EQ(columns.content_height, 72);
    }
    // Lines are one pixel further apart than the row height, so line n starts at n * (17 + 1).
    // Four such steps make the content height of 72 checked above.
    EXPECT_EQ(switch_line_y(1, 17), 18);
    EXPECT_EQ(switch_line_y(2, 17), 36);
    EXPECT_EQ(switch_line_y(3, 17), 54);
    EXPECT_EQ(strip_metrics(true, 6, 12, 2).char_width, 9);
    EXPECT_EQ(strip_metrics(false, 6, 12, 2).row_height, 17);
    EXPECT_EQ(strip_pane_height(20), 86);

    // A panel at (10, 1), 200 wide, C = 4, H = 17.
    const JobPanelCells cells = job_panel_cells(10, 1, 200, 4, 17);
    // Rectangles hold left, top, right and bottom. Rows follow each other every 17 pixels from 3,
    // so the progress bar is in the row at 37 and the times are in the row at 54. Neighbouring
    // cells share an edge, such as 42 between title and name. The extra parentheses stop the macro
    // from splitting the braces at their commas.
    EXPECT_EQ(cells.title, (ui::Rect{12, 3, 42, 20}));
    EXPECT_EQ(cells.name, (ui::Rect{42, 3, 207, 20}));
    EXPECT_EQ(cells.progress, (ui::Rect{42, 37, 206, 53}));
    EXPECT_EQ(cells.start, (ui::Rect{20, 54, 112, 71}));
    EXPECT_EQ(cells.elapsed, (ui::Rect{112, 54, 205, 71}));

    // 3725 seconds are 3600 + 2 * 60 + 5.
    const ElapsedTime e = elapsed_parts(3725);
    EXPECT_EQ(e.hours, 1);
    EXPECT_EQ(e.minutes, 2);
    EXPECT_EQ(e.seconds, 5);
}

// The first two arguments are the job's own progress and the last two the link's. Fractions become
// whole percentages, limited to 0 and 100.
TEST(StatusPanelLayoutTest, TheProgressIsClampedAndTheLinkShowsABarEvenAtZero) {
    EXPECT_EQ(panel_progress(true, 1.7, false, 0), 100);
    EXPECT_EQ(panel_progress(true, -0.2, false, 0), 0);
    // NaN fails every ordered comparison, so a plain clamp can let it through, and converting it
    // to an integer is undefined. It has to be turned into 0 explicitly.
    EXPECT_EQ(panel_progress(true, std::nan(""), false, 0), 0);
    EXPECT_EQ(panel_progress(true, 0.5, true, 0.25), 25); // the link wins
    EXPECT_FALSE(panel_determinate(false, 0));            // the barber pole
    EXPECT_TRUE(panel_determinate(false, 0.1));
    EXPECT_TRUE(panel_determinate(true, 0));
}

// The frame number wraps from 10 to 0, and the same one-row shift must hold across that step, or
// the animation would jump once per cycle.
TEST(BarberPoleTest, ElevenFramesOfStripesThatMoveDownARowPerFrame) {
    int light = 0;
    for (int x = 0; x < 11; ++x)
        light += CBarberPole::is_light(0, x, 0) ? 1 : 0;
    EXPECT_EQ(light, 5); // 6 dark and 5 light pixels in every row
    // The count alone would accept a shifted pattern; these two pixels fix the place where dark
    // changes to light.
    EXPECT_FALSE(CBarberPole::is_light(0, 4, 0));
    EXPECT_TRUE(CBarberPole::is_light(0, 5, 0));
    // Frame k + 1 is frame k one row further down.
    for (int k = 0; k < 11; ++k)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(CBarberPole::is_light((k + 1) % 11, x, y + 1),
                          CBarberPole::is_light(k, x, y));
}

// The cases show a widening effect: low space for saved jobs pauses spooling, for temporary files
// also ripping, and for the page buffer printing too. The limit of 250 is inclusive, so 250 is low
// and 251 is not. The page buffer has a higher limit, since 400 is already low for it, but it is
// skipped when its folder does not exist.
TEST(DiskSpaceGuardTest, EachLowFolderPausesAsFarAsItsShortageReaches) {
    const DiskFolders folders{L"/saved", L"/riped", L"/temp", L"/pbuf"};
    struct Case {
        const char* name;
        std::map<std::wstring, uint64_t> free;
        bool page_buffer_exists;
        bool low, ripping, printing;
        uint32_t text;
    };
    const Case cases[] = {
        {"all plentiful", {}, true, false, false, false, 590},
        {"saved jobs at 200", {{L"/saved", 200}}, true, true, false, false, 590},
        {"saved jobs at exactly 250", {{L"/saved", 250}}, true, true, false, false, 590},
        {"saved jobs at 251", {{L"/saved", 251}}, true, false, false, false, 590},
        {"temp files low", {{L"/temp", 10}}, true, true, true, false, 591},
        {"page buffer at 400", {{L"/pbuf", 400}}, true, true, true, true, 592},
        {"page buffer at 400 without its folder",
         {{L"/pbuf", 400}},
         false,
         false,
         false,
         false,
         590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto free_mb = [&](const std::wstring& path) {
            const auto found = c.free.find(path);
            // A folder the case does not mention gets a huge amount of free space, so a shortage
            // can come only from the folder named in the case.
            return found != c.free.end() ? found->second : uint64_t(1) << 40;
        };
        const auto exists = [&](const std::wstring&) { return c.page_buffer_exists; };
        const DiskSpaceReport report = check_disk_space(folders, 250, free_mb, exists);
        EXPECT_EQ(report.any(), c.low);
        // A report without a low folder has no shortage to describe, so the pause and text columns
        // of those rows are not compared.
        if (!report.any())
            continue;
        const DiskShortage shortage = disk_shortage(report);
        EXPECT_TRUE(shortage.pause_spooling);
        EXPECT_EQ(shortage.pause_ripping, c.ripping);
        EXPECT_EQ(shortage.pause_printing, c.printing);
        EXPECT_EQ(shortage.text_id, c.text);
    }
    // An empty path is never tested.
    EXPECT_FALSE(check_disk_space(
                     {L"", L"", L"", L""}, 250, [](const std::wstring&) { return uint64_t(0); },
                     [](const std::wstring&) { return true; })
                     .any());
}

TEST(DiskSpaceGuardTest, TheCheckRunsAtOnceThenOncePerTwoMinutesPastAnyTickWrap) {
    using namespace std::chrono;
    // 50 days after start: a 32-bit tick count would have wrapped by now.
    steady_clock::time_point now = steady_clock::time_point{} + hours(24 * 50);
    // The timer reads the time through this function, which refers to the local variable, so the
    // test moves time forward without waiting.
    DiskCheckTimer timer([&] { return now; });
    EXPECT_TRUE(timer.due());
    // The interval starts with this call and not with asking due(), so the caller has to report
    // each check it has made.
    timer.checked();
    now += milliseconds(119999);
    EXPECT_FALSE(timer.due());
    // Completes exactly 120000 milliseconds: the check is due at two minutes, not after them.
    now += milliseconds(1);
    EXPECT_TRUE(timer.due());
}

} // namespace

namespace {

// The block holds a 40-byte header, the palette at four bytes per entry, and then the rows.
// Creating the bitmap again on the same object replaces its size and depth.
TEST(CDIBTest, RowsArePaddedToFourBytesAndRowZeroIsTheTopStoredLast) {
    CDIB dib;
    ASSERT_TRUE(dib.Create(10, 3, 8));
    EXPECT_EQ(dib.row_length(), 12);
    EXPECT_EQ(dib.palette_entries(), 256);
    // 256 palette entries take 1024 bytes, and three rows of 10 pixels, padded to 12 bytes, take
    // 36.
    EXPECT_EQ(dib.block().size(), 40u + 1024u + 36u);
    // The last stored row is the top of the picture.
    EXPECT_EQ(dib.GetRow(0), dib.block().data() + 40 + 1024 + 24);
    // Rows are numbered 0 to 2 here, so 3 is the first one outside the picture and gives null.
    EXPECT_EQ(dib.GetRow(3), nullptr);
    ASSERT_TRUE(dib.Create(33, 2, 1));
    // 33 one-bit pixels need 5 bytes, which are padded to 8.
    EXPECT_EQ(dib.row_length(), 8);
    EXPECT_EQ(dib.palette_entries(), 2);

    const uint8_t triples[6] = {10, 20, 30, 40, 50, 60};
    dib.SetPalette(triples);
    EXPECT_EQ(dib.block()[40], 30); // blue first
    // The triples come in as red, green, blue and are stored as blue, green, red and a fourth
    // byte. The second entry starts at 44, so its red value 40 is at 46.
    EXPECT_EQ(dib.block()[46], 40);
}

TEST(CDIBTest, OnlyWholeUncompressedBitmapsOfUsableDepthsLoad) {
    CDIB made;
    ASSERT_TRUE(made.Create(4, 2, 24));
    // Marks the top row, so finding the 7 in row 0 after loading shows that the row order was
    // kept.
    made.GetRow(0)[0] = 7;
    // This is a copy, so the damaged variants made from it below leave the created bitmap alone.
    std::vector<uint8_t> packed = made.block();
    CDIB loaded(&packed);
    ASSERT_FALSE(loaded.is_empty());
    EXPECT_EQ(loaded.GetRow(0)[0], 7);

    std::vector<uint8_t> sixteen = packed;
    // Offset 14 of the header is the low byte of the bit depth, and offset 16 below is the low
    // byte of the compression. Any compression value other than 0 means the rows are not plain
    // pixels.
    sixteen[14] = 16;
    std::vector<uint8_t> compressed = packed;
    compressed[16] = 1;
    std::vector<uint8_t> short_one(packed.begin(), packed.end() - 1);
    // Each variant differs from the block that loaded in one respect, so a refusal can be traced
    // to that change.
    for (const auto* bad : {&sixteen, &compressed, &short_one}) {
        CDIB dib;
        EXPECT_FALSE(dib.Load(*bad));
        // A refused load must also leave the object empty, with no partly read picture in it.
        EXPECT_TRUE(dib.is_empty());
    }
}

} // namespace
