// The queue window's commands over the running core: holding, releasing,
// deleting and reordering jobs from the list, files and jobs dropped on it,
// an input method added through the Input menu, the main frame's place,
// close and roles, the low-disk guard with a set clock, the timed box, and
// a fatal interpreter error that has the relauncher start a new server once
// the old one has gone.

#include "Win/layer/FrameWindow.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/JobClipboard.h"
#include "Win/layer/Profile.h"
#include "Win/layer/SingleInstance.h"
#include "Win/layer/WindowMessages.h"
#include "Win/views/CBarberPole.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CItemStatusView.h"
#include "Win/views/CMainFrame.h"
#include "Win/views/CSplashWnd.h"
#include "Win/views/CTimedMessageBox.h"
#include "Win/views/JobStatusView.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueMenus.h"
#include "core/CRoles.h"
#include "core/StartUpFixture.h"
#include "foundation/FileUtilities.h"
#include "jobinput/FakeInputMethods.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"
#include "platform/FileHold.h"
#include "platform/UiPost.h"
#include "support/BuildTree.h"
#include "support/Eventually.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include "FakeWindowServices.h"
#include "WidgetTests.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/syscall.h>

namespace {

using namespace job_state;
using namespace std::chrono_literals;

class QueueCommandsTest : public test_support::StartUpFixture {
protected:
    // The application is set up ahead of the widgets the tests make. The parts go into
    // core_parts(), which outlives the fixture, so the destructor has to undo this. The two
    // converters are installed before a view starts, so they are there when the core looks for
    // them.
    QueueCommandsTest() {
        widget_test::application();
        install_converter_parts(core_parts());
        install_job_input_parts(core_parts());
        install("every_type");
        install("text_converter");
        doc.OnNewDocument();
    }
    // Members are destroyed after this body has run, so the view is reset by hand first. Left to
    // its own destructor, it would still be alive while the parts under it are exchanged.
    ~QueueCommandsTest() override {
        view.reset();
        core_parts() = stand_in_core_parts();
    }

    // Returns a reference to the view the fixture owns, so a second call would leave the first
    // reference dangling. The dialogs are set before OnInitialUpdate, so start-up already meets
    // the recording sheet instead of one that waits for an operator.
    CHalvion6View& start_view() {
        view = std::make_unique<CHalvion6View>(doc, CHalvion6View::server_core());
        view->set_close_main_window([this] { ++close_requests; });
        CHalvion6View::Dialogs dialogs = CHalvion6View::default_dialogs();
        // Stands in for the operator at the job sheet: it notes what it was called with and
        // answers with accept_sheets, read at the time of the call, so a test can change the
        // answer midway. For a new job the job list is not asked and in_list is false.
        dialogs.job_sheet = [this](QWidget*, Job& job, bool is_new, bool editable) {
            // Whether the Scheduler could take the job while the sheet is open.
            // A check-out taken here goes back as the handle goes.
            const bool in_list = !is_new && get_the_job_list()->checkout(job.id) != nullptr;
            sheets.push_back({job.get_display_name(true), is_new, editable, in_list});
            return accept_sheets;
        };
        view->set_dialogs(dialogs);
        view->resize(900, 300);
        view->show();
        view->OnInitialUpdate();
        widget_test::process_events();
        EXPECT_TRUE(view->is_started());
        expect_first_start_lists();
        return *view;
    }
    // The id is given by hand, so that tests can name jobs and tell ids from rows. No file is made
    // at the job's path. The id, name and state are set before add_and_save, because the job list
    // owns the job from then on.
    void queue(int32_t id, JobState state) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_name(L"Proof " + std::to_wstring(id));
        job->set_state(state);
        get_the_job_list()->add_and_save(std::move(job));
    }
    // Runs events for at most 100 rounds, since a job added to the list reaches the rows through
    // events. The ASSERT leaves only this helper: after a failure the test itself goes on, with
    // the wrong number of rows.
    void wait_for_items(int count) {
        for (int i = 0; i < 100 && view->list().item_count() != count; ++i)
            widget_test::process_events();
        ASSERT_EQ(view->list().item_count(), count);
    }
    // Takes row numbers, not job ids, and needs at least one, since the first is read without a
    // check. Old marks are cleared first, so nothing stays selected from an earlier step. With {1,
    // 2} both rows are selected, row 1 also gets the focus, and the document is told that row 1 is
    // the selected job.
    void select(std::initializer_list<int> items) {
        const uint32_t both = ui::item_state::selected | ui::item_state::focused;
        for (int i = 0; i < view->list().item_count(); ++i)
            view->list().set_item_state(i, 0, both);
        for (int item : items)
            view->list().set_item_state(item, ui::item_state::selected, ui::item_state::selected);
        view->list().set_item_state(*items.begin(), both, both);
        doc.SetSelectedJob(*items.begin());
    }
    // The job handed back belongs to the caller, so it is put in a unique_ptr. An id the list
    // doesn't have reads as none instead of failing, so a deleted job can be told from a waiting
    // one.
    JobState state_of(int32_t id) {
        std::unique_ptr<Job> job{get_the_job_list()->get(id)};
        return job ? job->get_state() : none;
    }
    // Asks the view for a command's state as a menu would before it opens, and returns the answer
    // with its text and enabled flag. A command the view doesn't handle fails the test here.
    ui::CommandUi update(uint32_t id) {
        ui::CommandUi ui(id);
        EXPECT_TRUE(view->on_update_command(ui));
        return ui;
    }

    // What one opening of the job sheet was given. job_in_list is true only if a job that isn't
    // new could be checked out of the job list while the sheet was open.
    struct Sheet {
        std::wstring name;
        bool is_new;
        bool editable;
        bool job_in_list;
    };
    test_support::TempFolder files_folder;
    // Declared ahead of the view, which is built on it, so that it is destroyed after the view.
    CHalvion6Doc doc;
    std::unique_ptr<CHalvion6View> view;
    std::vector<Sheet> sheets;
    // The job sheet's answer: true stands for OK, false for Cancel.
    bool accept_sheets = true;
    int close_requests = 0;
};

// Jobs 1, 2 and 3 start out in rows 0, 1 and 2, so a row number is one less than the id until the
// order changes.
TEST_F(QueueCommandsTest, AnOperatorHoldsReleasesReordersAndDeletesTheSelectedJobs) {
    CHalvion6View& v = start_view();
    queue(1, waiting_to_print);
    queue(2, waiting_to_print);
    queue(3, printable_again);
    wait_for_items(3);

    select({0});
    EXPECT_EQ(update(queue_cmd::hold).text(), std::optional<std::wstring>(L"&Hold"));
    // A job waiting to print is held as printable again, and released back.
    v.on_command(queue_cmd::hold);
    EXPECT_EQ(state_of(1), printable_again);
    // state_of reads the job list itself and needs no events, but the menu text is asked for only
    // after the events have run, so that the view has had the news of the change.
    widget_test::process_events();
    EXPECT_EQ(update(queue_cmd::hold).text(), std::optional<std::wstring>(L"Release"));
    v.on_command(queue_cmd::hold);
    EXPECT_EQ(state_of(1), waiting_to_print);

    // Two selected, none active: each is held or released by its own state.
    select({1, 2});
    // Row 1 is job 2, waiting, and row 2 is job 3, already held. With one of each selected the
    // item reads Release, yet a single command moves the two in opposite directions: job 2 becomes
    // printable again and job 3 goes back to waiting.
    EXPECT_EQ(update(queue_cmd::hold).text(), std::optional<std::wstring>(L"Release"));
    v.on_command(queue_cmd::hold);
    EXPECT_EQ(state_of(2), printable_again);
    EXPECT_EQ(state_of(3), waiting_to_print);

    // Row 2 is job 3. Putting it next turns 1, 2, 3 into 3, 1, 2: it moves to the front and the
    // others keep their order.
    select({2});
    ASSERT_TRUE(update(queue_cmd::print_next).enabled());
    v.on_command(queue_cmd::print_next);
    EXPECT_EQ(get_the_job_list()->get_order(), (std::vector<int32_t>{3, 1, 2}));

    // The rows must follow the new order before they are picked. Afterwards rows 1 and 2 are jobs
    // 1 and 2, so deleting them leaves job 3; with the old rows the same numbers would mean jobs 2
    // and 3.
    widget_test::process_events();
    select({1, 2});
    v.on_command(queue_cmd::delete_jobs);
    wait_for_items(1);
    EXPECT_EQ(get_the_job_list()->get_order(), (std::vector<int32_t>{3}));

    // Editing opens the job's sheet, editable while no one else has it.
    select({0});
    v.on_command(queue_cmd::edit_parameters);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_FALSE(sheets[0].is_new);
    EXPECT_TRUE(sheets[0].editable);
    EXPECT_FALSE(sheets[0].job_in_list) << "the sheet has it checked out";

    // A job being RIP'ed is only looked at, and stays the list's, so that
    // the Scheduler can take it when the sheet asks to hold it.
    queue(4, ripping);
    wait_for_items(2);
    // Job 3 is in row 0, so the new job 4 is in row 1.
    select({1});
    v.on_command(queue_cmd::edit_parameters);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_FALSE(sheets[1].editable);
    EXPECT_TRUE(sheets[1].job_in_list);
    EXPECT_EQ(state_of(4), ripping);
}

// Print Summary Info from the menu, in a server whose start-up made no
// printer list: the missing list is logged and nothing is written or queued.
TEST_F(QueueCommandsTest, PrintSummaryInfoWithoutAPrinterListWritesNothing) {
    // The templates are copied into the program folder before the view starts, so their absence
    // can't be what stops the command.
    std::filesystem::copy(test_support::built_program_folder() / "SummaryTemplates",
                          program / "SummaryTemplates");
    CHalvion6View& v = start_view();
    v.on_command(queue_cmd::print_summary);
    expect_error_lines({L"Initializer Error: \"Printer List\" pointer is NULL."});
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::path(platform::to_utf8(prefs.get_temp_files_folder())) /
        "summary_info.ps"));
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
}

TEST_F(QueueCommandsTest, AFileDroppedOnTheQueueBecomesAJobAndADraggedJobIsOnlyTaken) {
    CHalvion6View& v = start_view();
    std::vector<std::wstring> boxes;
    // Closes each modal box as it opens, since nobody is there to answer it and the test would
    // hang. The texts of message boxes are kept, and the end of the test expects none.
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box))
            boxes.push_back(message->text().toStdWString());
        box->close();
    });
    const std::filesystem::path file = files_folder.path() / "drop.txt";
    std::ofstream(file) << "%TXT pages=1\nA dropped proof\n";
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    std::unique_ptr<QMimeData> job_data{ui::make_job_drag_data()};

    // Files are taken only while the role may submit them.
    EXPECT_FALSE(v.accepts_drop(&files));
    // The same files are refused before this switch and accepted after it. The job's drag data is
    // recognised by its own format, not by file URLs.
    v.DragAcceptFiles(true);
    EXPECT_TRUE(v.accepts_drop(&files));
    EXPECT_TRUE(v.accepts_drop(job_data.get()));

    EXPECT_TRUE(v.take_drop(&files));
    // The first job's settings come from a default set made on first use.
    logged();
    // The sheet has opened and answered by the time take_drop returns, so it is checked without
    // running events; the row for the new job does need them.
    ASSERT_EQ(sheets.size(), 1u) << (boxes.empty() ? "" : platform::to_utf8(boxes.front()));
    EXPECT_TRUE(sheets[0].is_new);
    EXPECT_TRUE(sheets[0].editable);
    wait_for_items(1);
    std::unique_ptr<Job> job{get_the_job_list()->get(get_the_job_list()->get_order().front())};
    EXPECT_FALSE(job->get_settings().delete_input); // the operator's own file stays
    // The job is its file owner's.
    EXPECT_FALSE(get_file_owner(test_support::wide(file)).empty());
    // The owner was checked above to be non-empty, since two empty names would also compare equal
    // here.
    EXPECT_EQ(sheets[0].name, get_file_owner(test_support::wide(file)));

    // A job dropped back on the queue counts as taken but opens no sheet, so the count stays at
    // the one from the file.
    EXPECT_TRUE(v.take_drop(job_data.get()));
    EXPECT_EQ(sheets.size(), 1u);

    // A sheet cancelled adds nothing.
    accept_sheets = false;
    // Goes straight to the handler with a path, without the drag data, and with the sheet now
    // answering Cancel.
    v.OnDropFiles({test_support::wide(file)});
    widget_test::process_events();
    EXPECT_EQ(get_the_job_list()->get_order().size(), 1u);
    // The text after << is evaluated only when the expectation fails, so front() isn't called on
    // an empty list.
    EXPECT_TRUE(boxes.empty()) << platform::to_utf8(boxes.front());
}

// The dialog gets the preference by reference and flips it on each call, also when it then answers
// Cancel. The first call turns before into !before and is kept; the second flips it back but is
// cancelled, so the stored value must still be !before. Without Control held the call goes to
// not_built instead.
TEST_F(QueueCommandsTest, PreferencesWithControlHeldSetTheSeparationsPreferenceOnOK) {
    CHalvion6View& v = start_view();
    std::vector<std::wstring> not_built;
    bool answer = true;
    CHalvion6View::Dialogs dialogs = CHalvion6View::default_dialogs();
    dialogs.system_preferences = [&](QWidget*, bool& individual_seps) {
        individual_seps = !individual_seps;
        return answer;
    };
    dialogs.not_built = [&](QWidget*, const std::wstring& name) { not_built.push_back(name); };
    v.set_dialogs(dialogs);
    const bool before = the_prefs->get_individual_seps();

    v.OnPreferences(true);
    EXPECT_EQ(the_prefs->get_individual_seps(), !before);
    answer = false; // cancelled: the preference stays
    v.OnPreferences(true);
    EXPECT_EQ(the_prefs->get_individual_seps(), !before);
    v.OnPreferences(false);
    EXPECT_EQ(not_built, std::vector<std::wstring>{L"Preferences"});
}

TEST_F(QueueCommandsTest, AnInputMethodIsAddedThroughTheInputMenuAndShowsThereChecked) {
    auto script = std::make_shared<FakeInputScript>();
    // The type is registered before the view starts, so that it is among the type names the menu
    // is made from.
    ASSERT_NE(register_fake_type(L"Watched Folder", {{3, 1}}, script), nullptr);
    ScriptedInputUi input_ui;
    // Runs in place of the input method's sheet. The name has an ampersand in it, which the menu
    // text has to treat specially.
    input_ui.edit = [](InputMethod& method) { method.set_name(L"Proofs & Plates"); };
    ui::FrameWindow frame;
    CHalvion6View& v = start_view();
    // The view gets the menu bar first, because FixInputMenu fills a popup in it.
    v.set_menu_bar(frame.build_menus(queue_main_menu()));
    v.FixInputMenu();
    ui::Menu input = frame.menus().popup(queue_cmd::input_popup);
    const int types = static_cast<int>(v.input_method_type_names().size());
    ASSERT_GT(types, 0);
    EXPECT_EQ(input.item_count(), types); // no input methods: no separator

    int position = -1;
    // The type's place is looked up by name, as other types may be registered too. A menu item's
    // id follows from its position, so the place found here gives the command to run.
    for (int i = 0; i < types; ++i)
        if (v.input_method_type_names()[i] == L"Watched Folder")
            position = i;
    ASSERT_GE(position, 0);
    v.on_command(queue_cmd::input_items.id_at(position));
    ASSERT_EQ(input_ui.edits.size(), 1u);
    EXPECT_TRUE(input_ui.edits[0].is_new);
    ASSERT_EQ(get_the_input_list()->get_order().size(), 1u);

    // The list's news rebuild the menu: the separator, then the input method.
    for (int i = 0; i < 50 && input.item_count() != types + 2; ++i)
        widget_test::process_events();
    // With three types, for example, positions 0 to 2 are the types, 3 is the separator and 4 the
    // input method, which is types + 1. The separator uses up a position in the numbering, so the
    // method's id is the one at types + 1 as well.
    ASSERT_EQ(input.item_count(), types + 2);
    const uint32_t item = input.item_id(types + 1);
    EXPECT_EQ(item, queue_cmd::input_items.id_at(types + 1));
    // In menu text a single & marks the mnemonic letter, so the one in the name has to be doubled
    // to show.
    EXPECT_EQ(input.item_text(types + 1), L"Proofs && Plates");
    EXPECT_TRUE(input.is_checked(item));

    // An input method whose sheet is open elsewhere is left to that sheet.
    const int32_t id = get_the_input_list()->get_order().front();
    // Takes the method out of the list, as another open sheet would. The command must then open no
    // second sheet, so edits stays at 1. The same pointer is handed back to undo_checkout
    // afterwards.
    InputMethod* held = get_the_input_list()->checkout(id);
    v.on_command(item);
    EXPECT_EQ(input_ui.edits.size(), 1u);
    get_the_input_list()->undo_checkout(id, held);
    // Stops the input method while script and input_ui, which are locals of this test, still
    // exist.
    get_the_input_list()->stop_all();
}

TEST_F(QueueCommandsTest, TheLowDiskGuardPausesWarnsAndThenRestsForTwoMinutes) {
    CHalvion6View& v = start_view();
    // The guard's time starts at zero and moves only when the test adds to it, so two minutes pass
    // without waiting.
    std::chrono::steady_clock::time_point now{};
    v.set_disk_clock([&] { return now; });
    // Only the temp folder is short: 100 free against the 250 asked for below, while other paths
    // report 9000. The query reads this variable anew each time, so a later change counts at the
    // next measurement.
    uint64_t temp_free = 100;
    v.set_disk_queries(
        {[] {
             return DiskFolders{L"/saved", L"/riped", L"/temp", L""};
         },
         [&](const std::wstring& path) { return path == L"/temp" ? temp_free : uint64_t(9000); },
         [](const std::wstring&) { return false; }});
    std::wstring shown;
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        shown = box->windowTitle().toStdWString();
        widget_test::click_button(box, L"OK");
    });
    // True means that space is short. Spooling and ripping are switched off and printing is left
    // on. shown is filled while the call runs, as the box is modal and the watcher presses its OK.
    EXPECT_TRUE(v.CheckDiskSpace(250, true));
    EXPECT_EQ(shown, get_text(589));
    EXPECT_EQ(doc.GetSpooling(), 0);
    EXPECT_EQ(doc.GetRipping(), 0);
    EXPECT_EQ(doc.GetPrinting(), 1);

    // Resuming waits for space; within two minutes the last answer stands.
    EXPECT_FALSE(update(queue_cmd::spooling).enabled());
    temp_free = 9000;
    // There is room again, but at 119 seconds the earlier answer still holds and the call returns
    // true without the new figure counting. One second later, at 120, the space is measured again
    // and the answer turns to false.
    now += 119s;
    EXPECT_TRUE(v.CheckDiskSpace(250, true));
    now += 1s;
    EXPECT_FALSE(v.CheckDiskSpace(250, true));
    EXPECT_TRUE(update(queue_cmd::spooling).enabled());
}

// Whether a relauncher of the build runs and sleeps between two looks at
// the instance lock (its main thread in clock_nanosleep).
bool relauncher_waits() {
    // The exe link under /proc gives the resolved path, so the relauncher's own path must have its
    // links resolved too, or the two would never match.
    const std::filesystem::path relauncher = std::filesystem::canonical(VARONYX_RELAUNCHER);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        // Entries that aren't processes, and processes that are gone or may not be read, set the
        // error and give an empty path. That differs from the relauncher's path, so they are
        // skipped without an exception.
        if (std::filesystem::read_symlink(entry.path() / "exe", error) != relauncher)
            continue;
        std::ifstream syscall(entry.path() / "syscall");
        long number = -1;
        // The file starts with the call's number only while the process is blocked in one. For a
        // running process it holds a word, the read fails, and number isn't compared.
        if (syscall >> number && number == SYS_clock_nanosleep)
            return true;
    }
    return false;
}

TEST_F(QueueCommandsTest,
       AFatalInterpreterErrorHasTheRelauncherStartANewServerOnceTheOldOneHasGone) {
    CHalvion6View& v = start_view();
    // This process is the old server: it holds the instance lock.
    const std::wstring lock = ui::SingleInstance::lock_path_for(L"TheHalvionApp");
    std::filesystem::create_directories(
        std::filesystem::path(platform::to_utf8(lock)).parent_path());
    // Opening in append mode creates the lock file if it isn't there and leaves its contents alone
    // if it is. The hold is then taken on a file that exists.
    std::ofstream(platform::to_utf8(lock), std::ios::app).close();
    platform::FileHold hold;
    ASSERT_EQ(hold.take(lock, true), 0u);

    const std::filesystem::path marker =
        std::filesystem::path(platform::to_utf8(prefs.get_temp_files_folder())) / "started";
    const std::filesystem::path server = marker.parent_path() / "new server";
    // The new server is a small script that writes its arguments to marker, so the file's
    // existence shows that it was started. The stream is a temporary, closed at the end of the
    // statement, so the script is complete and no longer open for writing when it is run.
    std::ofstream(server) << "#!/bin/sh\nprintf '%s' \"$*\" > '" << marker.string() << "'\n";
    std::filesystem::permissions(server, std::filesystem::perms::owner_all);
    int closes = 0;
    // The closing callback only counts. This process has to live on to watch, so letting go of the
    // lock later plays the part of the old server's exit.
    v.set_relaunch(
        {platform::from_utf8(VARONYX_RELAUNCHER), test_support::wide(server), [&] { ++closes; }});

    v.OnWinMessageQueue(std::make_unique<PSFatalMessage>());
    expect_error_lines({L"There was a fatal Postscript error. The application is now going to shut "
                        L"down and re-launch.."});
    EXPECT_EQ(closes, 1); // no active job: no box, the window closes at once

    // Once the relauncher waits between its looks at the lock, it has found
    // the old server still there.
    EXPECT_TRUE(test_support::eventually([] { return relauncher_waits(); }, 60s))
        << "no relauncher waits";
    // Means something only after the wait above: before it, the marker could be missing simply
    // because the relauncher hadn't got that far.
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a new server started while the old one ran";
    // Now the lock is free, the relauncher's next look finds it so, and the script must run within
    // the 60 seconds.
    hold.release();
    EXPECT_TRUE(test_support::eventually([&] { return std::filesystem::exists(marker); }, 60s));
}

// Puts the whole main frame in place of the bare view. The inherited view pointer stays null here,
// so wait_for_items, select and update must not be called; these tests use the frame's own view
// and repeat the loops they need. queue and state_of go through the job list and still work.
class MainFrameTest : public QueueCommandsTest {
protected:
    // The frame makes its own view, which keeps its default dialogs until a test sets others. As
    // with start_view, the reference is to an object the fixture owns.
    CMainFrame& start_frame() {
        frame = std::make_unique<CMainFrame>(doc, test_support::fake_window_services());
        frame->show();
        frame->view().OnInitialUpdate();
        widget_test::process_events();
        EXPECT_TRUE(frame->view().is_started());
        expect_first_start_lists();
        return *frame;
    }
    // The close is forced, so a job still active at the end of a test can't bring up a question
    // nobody answers. This runs before the base destructor exchanges the core parts. A test that
    // has already reset the frame skips the close.
    ~MainFrameTest() override {
        if (frame)
            frame->CloseMainFrame(true);
        frame.reset();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, TheFrameOpensWhereItWasLeftShowsTheRoleAndTheStripAboveTheQueue) {
    // Stored before the frame is made, as it is read at the opening. A place partly off the screen
    // is moved and not cut: -20, -5 becomes 0, 0 and the width stays 800.
    ui::write_window_placement(L"Queue", ui::Rect::from_size(-20, -5, 800, 300));
    CMainFrame& f = start_frame();
    EXPECT_EQ(f.placement().left, 0);
    EXPECT_EQ(f.placement().top, 0);
    EXPECT_EQ(f.width(), 800);
    EXPECT_EQ(f.status_panes().pane_count(), 5);
    EXPECT_EQ(f.status_panes().pane_text(CMainFrame::role_pane), get_role_name(0));
    EXPECT_EQ(f.menus().popup_count(), 6);
    // Without the preference the CID font item is gone from the File menu.
    EXPECT_EQ(f.menus().popup(queue_cmd::file_popup).item_id(3), 0u);

    // The strip's switch column and its "no job" text are drawn.
    const QImage image = widget_test::render(f, "main_frame");
    // The image is of the whole frame, so the strip's own coordinates need its offset within the
    // frame added.
    const QPoint strip = f.status_view().mapTo(&f, QPoint(0, 0));
    const StripColumns& columns = f.status_view().columns();
    // Counts pixels darker than 100 on the scale from 0 to 255. Two pixels at each side of the
    // column are left out, so that its borders don't pass for text.
    int inked = 0;
    for (int y = 0; y < columns.content_height; ++y)
        for (int x = columns.col1 + 2; x < columns.col2 - 2; ++x)
            inked += qGray(image.pixel(strip.x() + x, strip.y() + y)) < 100 ? 1 : 0;
    EXPECT_GT(inked, 20) << "no text in the job column";

    // Moved, it is found there next time.
    f.move(40, 30);
    ASSERT_TRUE(f.CloseMainFrame(false));
    // The default of -1 tells a value that was never written from the stored 40.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"QueueLeft", -1), 40);
}

// A first start, with no placement stored, opens on the screen's free area
// at a size that shows the queue; the size the operator gives it is the one
// the next opening takes.
TEST_F(MainFrameTest, TheFirstStartShowsTheQueueAndAResizeIsKept) {
    // The expected size is three quarters of the width and two thirds of the height, centred. For
    // 1600 by 1000 that is 1200 by 666 at 200, 167. On the second screen the offset of its corner
    // is added: 1920 + 240 is 2160 and 24 + 176 is 200. For 800 by 300 it would be 600 by 200,
    // below the minimum, so the minimum size is centred instead.
    const struct {
        ui::Rect screen, expected;
    } screens[] = {
        {ui::Rect::from_size(0, 0, 1600, 1000), ui::Rect::from_size(200, 167, 1200, 666)},
        {ui::Rect::from_size(1920, 24, 1920, 1056), ui::Rect::from_size(2160, 200, 1440, 704)},
        {ui::Rect::from_size(0, 0, 800, 300),
         ui::Rect::from_size(69, 38, CMainFrame::min_client_width, CMainFrame::min_client_height)},
    };
    for (const auto& c : screens) {
        SCOPED_TRACE(testing::PrintToString(c.screen));
        EXPECT_EQ(CMainFrame::first_start_placement(c.screen), c.expected);
    }

    CMainFrame& f = start_frame();
    // The expected size is worked out from whatever screen the test runs on, so no fixed screen
    // size is needed.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const ui::Rect expected = CMainFrame::first_start_placement(
        ui::Rect::from_size(free.x(), free.y(), free.width(), free.height()));
    EXPECT_EQ(f.width(), expected.width());
    EXPECT_EQ(f.height(), expected.height());
    EXPECT_GT(f.view().height(), 4 * f.fontMetrics().height()) << "rows of the queue show";

    f.resize(900, 520);
    widget_test::process_events();
    ASSERT_TRUE(f.CloseMainFrame(false));
    // The first frame goes before a second one is made on the same document. The new size comes
    // back only through what CloseMainFrame stored.
    frame.reset();
    CMainFrame again(doc, test_support::fake_window_services());
    again.show();
    EXPECT_EQ(again.width(), 900);
    EXPECT_EQ(again.height(), 520);
}

TEST_F(MainFrameTest, ClosingWhileAJobIsActiveAsksButAForcedCloseDoesNot) {
    CMainFrame& f = start_frame();
    queue(1, ripping);
    // The frame asks only if the document knows of an active row, so the news of the ripping job
    // has to arrive before the close is tried.
    for (int i = 0; i < 100 && !doc.AnyRowActive(); ++i)
        widget_test::process_events();
    ASSERT_TRUE(doc.AnyRowActive());
    int boxes = 0;
    {
        // The watcher lives only within this block and answers No, which must keep the window open
        // for the second half of the test.
        auto watch = widget_test::when_modal_opens([&](QWidget* box) {
            ++boxes;
            widget_test::click_button(box, L"No");
        });
        f.close();
        widget_test::process_events();
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(f.isVisible());

    // WM_USER+3 closes at once.
    platform::post_ui_message(f.handle(), ui::wm_forced_close, 0, 0);
    widget_test::process_events();
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(f.isVisible());
}

// A lower role number has more rights: 0 is Administrator. The test walks 0 to 2, is refused 0,
// then goes to 1, to 0, to 2, and is refused once more for lack of a prompt.
TEST_F(MainFrameTest, AMorePrivilegedRoleAsksForItsPasswordALesserOneDoesNot) {
    CMainFrame& f = start_frame();
    ui::CommandUi off(queue_cmd::role_guest);
    f.commands().update(off);
    EXPECT_FALSE(off.enabled()); // role passwords off: no switching

    get_roles().set_passwords_enabled(true);
    std::vector<int32_t> asked;
    bool given = false;
    CHalvion6View::Dialogs dialogs = CHalvion6View::default_dialogs();
    // Notes the role asked for and answers with given, which the test turns to true after the
    // first refusal.
    dialogs.enter_role_password = [&](QWidget*, int32_t role) {
        asked.push_back(role);
        return given;
    };
    f.view().set_dialogs(dialogs);
    f.SwitchRole(2); // from Administrator down: no prompt
    EXPECT_EQ(get_roles().get_current_role(), 2);
    EXPECT_EQ(f.status_panes().pane_text(CMainFrame::role_pane), get_role_name(2));
    // The Switch Roles menu's item for the role, without its mnemonic.
    std::wstring guest_item;
    // Held in a std::function because it calls itself for submenus, which a plain auto lambda
    // can't do by its own name.
    const std::function<void(const ui::Menu&)> look = [&](const ui::Menu& menu) {
        for (int i = 0; i < menu.item_count(); ++i) {
            if (menu.item_id(i) == queue_cmd::role_guest)
                guest_item = QString::fromStdWString(menu.item_text(i))
                                 .remove(QLatin1Char('&'))
                                 .toStdWString();
            if (const ui::Menu sub = menu.sub_menu(i); !sub.is_null())
                look(sub);
        }
    };
    look(f.menus().popup(queue_cmd::file_popup));
    EXPECT_EQ(get_role_name(2), guest_item)
        << "one name for the role in the status bar, the Roles page and Switch Roles";
    EXPECT_EQ(f.view().accepts_files(), has_permission(0, 2));
    f.SwitchRole(0); // refused: the role stays
    EXPECT_EQ(get_roles().get_current_role(), 2);
    given = true;
    f.SwitchRole(1);
    EXPECT_EQ(get_roles().get_current_role(), 1);
    EXPECT_TRUE(f.view().accepts_files());
    ui::CommandUi operator_item(queue_cmd::role_operator);
    f.commands().update(operator_item);
    EXPECT_FALSE(operator_item.enabled()) << "the role in use is not offered";
    f.SwitchRole(0);
    // The first 0 is the refused attempt, then come 1 and 0 with the password given. The step down
    // to 2 leaves no entry.
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 0})) << "each more privileged role asked for once";
    EXPECT_EQ(get_roles().get_current_role(), 0);

    // Without a prompt to ask, no switch goes up.
    f.SwitchRole(2);
    // The default set has nothing that could ask for a password, so the switch up to 0 must fail
    // and role 2 stays.
    f.view().set_dialogs(CHalvion6View::default_dialogs());
    f.SwitchRole(0);
    EXPECT_EQ(get_roles().get_current_role(), 2);
    // The roles are shared beyond this test, so they are set back directly, without the prompt
    // that SwitchRole needs.
    get_roles().set_current_role(0);
    get_roles().set_passwords_enabled(false);
}

TEST_F(MainFrameTest, TheKeysRunTheirCommandsOnlyWhileTheyAreEnabled) {
    CMainFrame& f = start_frame();
    // Shortcuts depend on the active window, so the frame is made active before keys are sent to
    // it.
    QApplication::setActiveWindow(&f);
    const std::filesystem::path file = files_folder.path() / "chosen.txt";
    std::ofstream(file) << "%TXT pages=1\nA chosen proof\n";
    int chosen = 0;
    CHalvion6View::Dialogs dialogs = CHalvion6View::default_dialogs();
    dialogs.choose_file_to_print = [&](QWidget*) {
        ++chosen;
        return test_support::wide(file);
    };
    // Cancels the sheet for the chosen file, so it adds no job and the two queued below are the
    // only rows.
    dialogs.job_sheet = [&](QWidget*, Job&, bool, bool) { return false; };
    f.view().set_dialogs(dialogs);

    // Ctrl+P asks for a file to print.
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(chosen, 1);
    logged(); // the default job set made on first use

    queue(1, printable_again);
    queue(2, printable_again);
    CMyListControl& list = f.view().list();
    for (int i = 0; i < 100 && list.item_count() != 2; ++i)
        widget_test::process_events();
    ASSERT_EQ(list.item_count(), 2);
    // Makes one row the sole selected and focused one and clears the others, then tells the
    // document, as the fixture's own select does for the bare view.
    const auto select = [&](int item) {
        const uint32_t both = ui::item_state::selected | ui::item_state::focused;
        for (int i = 0; i < list.item_count(); ++i)
            list.set_item_state(i, i == item ? both : 0, both);
        doc.SetSelectedJob(item);
    };
    // Ctrl+N puts the selected job first.
    select(1);
    // The job's id is read from the row before the key is sent, because the rows may change places
    // once the order does.
    const int32_t second = static_cast<int32_t>(list.item_data(1));
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(get_the_job_list()->get_order().front(), second);

    // A guest may not delete: Delete does nothing until the role may.
    get_roles().set_current_role(2);
    // The selection and the key are the same for both presses and only the role differs, so the
    // role alone decides whether a job goes.
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_EQ(get_the_job_list()->get_order().size(), 2u);
    get_roles().set_current_role(0);
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_EQ(get_the_job_list()->get_order().size(), 1u);
}

TEST_F(MainFrameTest, TheStatusBarShownOrHiddenStaysSoForTheNextOpening) {
    CMainFrame& f = start_frame();
    ui::CommandUi shown(queue_cmd::status_bar);
    f.commands().update(shown);
    EXPECT_TRUE(shown.enabled());
    EXPECT_EQ(shown.checked(), std::optional<bool>(true));
    // The command switches the bar over, from shown to hidden. The stored value is then 0, which
    // the default of -1 can't be mistaken for, and the second frame reads it when it opens.
    ASSERT_TRUE(f.commands().run(queue_cmd::status_bar));
    EXPECT_FALSE(f.statusBar()->isVisible());
    ASSERT_TRUE(f.CloseMainFrame(false));
    frame.reset();
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, CMainFrame::status_bar_value, -1), 0);

    CMainFrame again(doc, test_support::fake_window_services());
    again.show();
    EXPECT_FALSE(again.statusBar()->isVisible());
    ui::CommandUi hidden(queue_cmd::status_bar);
    again.commands().update(hidden);
    EXPECT_EQ(hidden.checked(), std::optional<bool>(false));
}

TEST_F(MainFrameTest, TheSplashShowsOverTheNewFrameAndTheFirstKeyTakesItAway) {
    // Only the key takes the splash away here: its two seconds may pass
    // before the key comes on a loaded machine.
    CSplashWnd::set_start_wait(0ms);
    // These settings belong to the class and not to one splash, so they are in place before the
    // frame is made and put back right after it. The splash already up keeps its hour.
    CSplashWnd::set_shown_for(1h);
    CSplashWnd::EnableSplashScreen(true);
    CMainFrame& f = start_frame();
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::set_start_wait(CSplashWnd::default_start_wait);
    CSplashWnd::set_shown_for(CSplashWnd::shown_for);
    // A QPointer turns null when its object is deleted, so the test can tell a deleted splash from
    // one that is merely hidden.
    QPointer<CSplashWnd> splash = CSplashWnd::current();
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), CSplashWnd::splash_picture().size());
    widget_test::render(*splash, "splash");

    queue(1, waiting_to_print);
    CMyListControl& list = f.view().list();
    for (int i = 0; i < 100 && list.item_count() != 1; ++i)
        widget_test::process_events();
    ASSERT_EQ(list.item_count(), 1);
    list.set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);
    doc.SetSelectedJob(0);
    QApplication::setActiveWindow(&f);
    // The first key only takes the splash away; the next one does its work.
    QTest::keyClick(&f, Qt::Key_Delete);
    widget_test::process_events();
    EXPECT_EQ(CSplashWnd::current(), nullptr);
    EXPECT_TRUE(splash.isNull()) << "the splash window was not deleted";
    EXPECT_EQ(get_the_job_list()->get_order().size(), 1u);
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
}

// Long enough that the splash is still up once the frame is made, even on a
// loaded machine, where making the frame handles events and so lets the
// splash's time run.
TEST_F(MainFrameTest, TheSplashGoesByItselfWhenItsTimeIsUp) {
    constexpr auto shown = 4000ms;
    CSplashWnd::set_start_wait(0ms);
    CSplashWnd::set_shown_for(shown);
    CSplashWnd::EnableSplashScreen(true);
    // Taken before the frame and its splash exist, so the time measured is never shorter than the
    // splash's life, however slow the start. The lower limit at the end is 4000 * 19 / 20, or 3800
    // ms.
    const auto made = std::chrono::steady_clock::now();
    frame = std::make_unique<CMainFrame>(doc, test_support::fake_window_services());
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::set_start_wait(CSplashWnd::default_start_wait);
    CSplashWnd::set_shown_for(CSplashWnd::shown_for);
    QPointer<CSplashWnd> splash = CSplashWnd::current();
    ASSERT_FALSE(splash.isNull());
    frame->show();
    // Runs events while it waits, which the splash's timer needs. The 60 seconds are only an upper
    // limit and end as soon as the splash is deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 60000))
        << "the splash is still up";
    EXPECT_EQ(CSplashWnd::current(), nullptr);
    // Not before its time: a coarse timer may fire up to a twentieth early.
    EXPECT_GE(std::chrono::steady_clock::now() - made, shown * 19 / 20);
}

TEST_F(MainFrameTest, TypingATriggerWordPlaysItsScaleAndTheKeysStillArrive) {
    struct Case {
        const char* typed;
        std::optional<ToneScale> heard;
    };
    // A word counts when the latest keys spell it, so letters before it do no harm, as in
    // xxvembrix. A space within it breaks it: quinta l is not quintal.
    const Case cases[] = {
        {"quintal", major_scale},   {"vembrix", minor_scale},
        {"l", std::nullopt}, // the first word is where the keys start, not a word typed
        {"quinta l", std::nullopt}, {"xxvembrix", minor_scale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Made anew for each case, so keys from one can't complete a word in the next.
        TypedKeys keys;
        std::optional<ToneScale> heard;
        for (const char* k = c.typed; *k != '\0'; ++k)
            if (std::optional<ToneScale> scale = keys.add(static_cast<wchar_t>(*k)))
                heard = scale;
        EXPECT_EQ(heard, c.heard);
    }

    CMainFrame& f = start_frame();
    std::vector<int> tones;
    // Collects the pitches in place of sounding them. They are compared right after the keys with
    // no events run between, so the player is called while the last key is handled.
    f.set_tone_player([&](int hz, std::chrono::milliseconds length) {
        EXPECT_EQ(length, 250ms);
        tones.push_back(hz);
    });
    QApplication::setActiveWindow(&f);
    f.view().list().setFocus();
    // There may be no focus widget, for instance if the platform didn't activate the window; the
    // keys then go to the frame itself.
    QWidget* typed_into = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &f;
    QTest::keyClicks(typed_into, QStringLiteral("quintal"));
    EXPECT_EQ(tones, std::vector<int>(major_scale.begin(), major_scale.end()));
}

// One job's panel on a bare owner widget, without core or queue. The row and the statistics
// entries both carry job 5, so they speak of the same job.
class JobPanelTest : public widget_test::WidgetTest {
protected:
    JobPanelTest() {
        // The panel's texts come from the catalogue, so it is opened before the controls are made.
        EXPECT_TRUE(test_support::open_english_catalogue());
        owner.resize(600, 100);
        panel.Init(&owner, 300, 6, 17, 10, 1, 5, false, L"/proofs/a.ps", L"", 0, 0);
        panel.CreateControls();
        row.job_id = 5;
        row.state_text = L"RIP'ing";
    }
    // Sends the panel a message with a single entry for job 5. Progress is given as a fraction, so
    // 0.4 is 40 percent.
    void stats(bool rip, double page, bool link, double linking) {
        SchedulerJobStatsMessage message;
        SchedulerJobStatsEntry entry;
        entry.job_id = 5;
        entry.rip = rip;
        entry.rip_progress = page;
        entry.linking = link;
        entry.link_progress = linking;
        message.entries().push_back(entry);
        panel.SetStats(message, &row);
    }
    QWidget owner;
    JobStatusView panel;
    JobRow row;
};

// Ripping at 0 has no known fraction and runs the pole; at 0.4 the pole stops and the bar stands
// at 40. A fraction of 1.5 is held to 100. Linking at 0 shows a bar standing at 0, where ripping
// showed the pole.
TEST_F(JobPanelTest, ThePoleTurnsUntilAFractionIsKnownAndTheLinkAlwaysShowsABar) {
    EXPECT_FALSE(panel.shows_progress()); // no statistics entry yet
    stats(true, 0, false, 0);
    EXPECT_TRUE(panel.shows_progress());
    EXPECT_FALSE(panel.determinate());
    EXPECT_TRUE(panel.barber_pole()->is_running());
    stats(true, 0.4, false, 0);
    EXPECT_TRUE(panel.determinate());
    EXPECT_FALSE(panel.barber_pole()->is_running());
    EXPECT_EQ(panel.progress_bar()->value(), 40);
    stats(true, 1.5, false, 0);
    EXPECT_EQ(panel.progress_bar()->value(), 100);
    stats(false, 0, true, 0);
    EXPECT_TRUE(panel.determinate());
    EXPECT_EQ(panel.progress_bar()->value(), 0);
    EXPECT_EQ(panel.status_text(), L"RIP'ing");

    // The job leaving the statistics hides both.
    panel.SetStats(SchedulerJobStatsMessage(), &row);
    // A message without the job's entry also clears the entry the panel kept, whose job id falls
    // back to 0.
    EXPECT_FALSE(panel.shows_progress());
    EXPECT_EQ(panel.entry().job_id, 0);
}

TEST_F(JobPanelTest, AJobWithoutAStartTimeShowsNoTimesUntilOneIsSeen) {
    // The clock stands 3725 seconds after the start used below: one hour is 3600, two minutes are
    // 120, and 5 are left, hence 1:02:05.
    panel_clock = [] { return std::time_t(1'000'000 + 3725); };
    struct Case {
        const char* name;
        std::time_t start, remembered;
        bool shown;
        std::time_t remembered_after;
    };
    const Case cases[] = {
        {"never started: nothing, not the epoch", 0, 0, false, 0},
        {"started", 1'000'000, 0, true, 1'000'000},
        {"start gone again: the one seen last", 0, 1'000'000, true, 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because panel_time_texts writes the start it has seen back into it. That is how
        // the third case, whose start is 0 again, still shows 1'000'000, while the first has
        // nothing to fall back on and gives no texts.
        std::time_t remembered = c.remembered;
        const std::optional<PanelTimeTexts> times = panel_time_texts(c.start, remembered);
        EXPECT_EQ(times.has_value(), c.shown);
        EXPECT_EQ(remembered, c.remembered_after);
        if (times) {
            EXPECT_EQ(times->start, panel_start_text(1'000'000));
            EXPECT_EQ(times->elapsed, L"1:02:05");
        }
    }

    // Drawn: the page shows at once, the start and elapsed cells only once the row has a start.
    const auto inked = [&](const ui::Rect& cell) {
        QImage image(owner.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        panel.Draw(painter, &row);
        painter.end();
        int dark = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    stats(true, 0.4, false, 0);
    // The statistics are in place but the row has no start, so only the page cell may have ink.
    // Setting the start alone must then fill the other two.
    row.rip_start = 0;
    EXPECT_GT(inked(panel.cells().page), 0);
    EXPECT_EQ(inked(panel.cells().start), 0);
    EXPECT_EQ(inked(panel.cells().elapsed), 0);
    row.rip_start = 1'000'000;
    EXPECT_GT(inked(panel.cells().start), 0);
    EXPECT_GT(inked(panel.cells().elapsed), 0);
    // The clock is shared by the panels, so it goes back to real time for later tests.
    panel_clock = [] { return std::time(nullptr); };
}

TEST_F(JobPanelTest, AStoppedBarberPoleThatIsPaintedMovesAgain) {
    CBarberPole pole;
    pole.resize(50, 12);
    pole.Run(false);
    EXPECT_FALSE(pole.is_running());
    (void)pole.grab(); // painting it
    EXPECT_TRUE(pole.is_running());
    // Moves by one frame from 0 to 1, so neither the painting nor the restart has advanced it.
    pole.step();
    EXPECT_EQ(pole.frame(), 1);
    const QImage first = CBarberPole::pattern(0, pole.palette());
    EXPECT_EQ(first.pixel(0, 0), pole.palette().color(QPalette::Highlight).rgb());
    EXPECT_EQ(first.pixel(5, 0), pole.palette().color(QPalette::Button).rgb());
}

class TimedBoxTest : public widget_test::WidgetTest {};

TEST_F(TimedBoxTest, ACountdownBoxCountsInItsCaptionAndClosesItselfAtItsTimeOut) {
    // Time is given in milliseconds and shown in seconds, so 10000 becomes 10. with_seconds
    // replaces the number at the end of the caption and adds no second one, even when it has fewer
    // digits. A caption of 60 characters is cut to 39.
    EXPECT_EQ(CTimedMessageBox::first_caption(L"Printer", 10000, true),
              L"Printer, time remaining: 10");
    EXPECT_EQ(CTimedMessageBox::with_seconds(L"Printer, time remaining: 10", 9),
              L"Printer, time remaining: 9");
    EXPECT_EQ(CTimedMessageBox::first_caption(std::wstring(60, L'x'), 0, false).size(), 39u);

    std::chrono::steady_clock::time_point now{};
    CTimedMessageBox box(nullptr, L"Paper is out.", L"Printer", {}, 10000, true);
    box.set_clock([&] { return now; });
    box.set_check_interval(5ms);
    std::vector<std::wstring> captions;
    QTimer ticker;
    // Each tick moves the box's clock on by a whole second. The first tick still finds the caption
    // with 10, as the box hasn't looked at the new time yet, and the second finds 9. A caption is
    // noted only when it has changed.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        now += 1000ms;
        if (captions.empty() || captions.back() != box.shown_caption())
            captions.push_back(box.shown_caption());
    });
    // A tick every 20 ms leaves the box, which checks every 5 ms, time to look between two of
    // them. Ten seconds of countdown pass in about a fifth of a second.
    ticker.start(20);
    // DoModal runs its own event loop, so the ticker goes on while it blocks. 0 means that no
    // button was pressed.
    EXPECT_EQ(box.DoModal(), 0);
    EXPECT_TRUE(box.timed_out());
    // Stops the test before captions are indexed that may not be there.
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], L"Printer, time remaining: 10");
    EXPECT_EQ(captions[1], L"Printer, time remaining: 9");
}

TEST_F(TimedBoxTest, ABoxWithoutTimeOutClosesWhenThePredicateHoldsOrItsOwnerAnswers) {
    bool done = false;
    // The predicate is set for timed boxes in general and refers to a local, so it has to be
    // cleared before the test returns.
    set_timed_box_closing_predicate([&] { return done; });
    CTimedMessageBox box(nullptr, L"Draining.", L"Fatal", {}, CTimedMessageBox::no_timeout, false);
    box.set_check_interval(5ms);
    // Fires inside the modal loop below, since nothing after DoModal can run until the box has
    // closed.
    QTimer::singleShot(50, [&] { done = true; });
    EXPECT_EQ(box.DoModal(), 0);
    // The result is 0 here as it is after a time-out, so timed_out tells the two apart.
    EXPECT_FALSE(box.timed_out());

    // Back to false first, or the second box would close by the predicate before its button is
    // pressed.
    done = false;
    CTimedMessageBox answered(nullptr, L"Draining.", L"Fatal", {}, CTimedMessageBox::no_timeout,
                              false);
    auto watch = widget_test::when_modal_opens(
        [](QWidget* modal) { widget_test::click_button(modal, L"OK"); });
    // An answer from the operator gives 1, against 0 for a box that closed by itself.
    EXPECT_EQ(answered.DoModal(), 1);
    set_timed_box_closing_predicate({});
}

} // namespace
