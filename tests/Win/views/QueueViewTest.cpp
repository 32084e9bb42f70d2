// The queue view over the running core: its start-up to a list of the
// queued jobs, the columns the user's profile keeps, the dispatch of the
// server's messages, the two engine timers that only the Scheduler's answers
// re-arm, and a start-up that fails.

#include "Win/layer/Profile.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CommandRights.h"
#include "Win/views/QueueColumns.h"
#include "core/CRoles.h"
#include "core/SchedulerLink.h"
#include "core/StartUpFixture.h"
#include "foundation/ListMessages.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"

#include "WidgetTests.h"

#include <QImage>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using namespace job_state;

// Gives each test a document and the core's files but no view. A test calls make_view and then
// start, or drives OnInitialUpdate itself when the start-up is meant to fail.
class QueueViewTest : public test_support::StartUpFixture {
protected:
    QueueViewTest() {
        // Qt needs its application object before the first widget is made.
        widget_test::application();
        install_job_input_parts(core_parts());
        install("every_type");
        doc.OnNewDocument();
    }
    ~QueueViewTest() override {
        // The view goes first: it refers to the document and holds the core's shut-down function,
        // so it must be gone before the core parts are exchanged.
        view.reset();
        core_parts() = stand_in_core_parts();
    }

    // The view over the real core start-up; a failing one throws instead.
    CHalvion6View& make_view(std::function<void(InterfacePtr<IMessageDest>)> start_up = {}) {
        // An empty function stands for the real start-up, so only a test of a failing one has to
        // pass its own.
        if (!start_up)
            start_up = [](InterfacePtr<IMessageDest> destination) { core_start_up(destination); };
        view = std::make_unique<CHalvion6View>(doc, CHalvion6View::Core{start_up, core_shut_down});
        // Requests to close are counted instead of closing anything, so a test can check that
        // there was exactly one.
        view->set_close_main_window([this] { ++close_requests; });
        view->resize(900, 300);
        view->show();
        return *view;
    }
    void start(CHalvion6View& v) {
        v.OnInitialUpdate();
        widget_test::process_events();
        // An ASSERT leaves only this helper, not the test that called it, and it requires a
        // function that returns void.
        ASSERT_TRUE(v.is_started());
        expect_first_start_lists();
    }
    void queue(int32_t id, JobState state) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_name(L"Proof " + std::to_wstring(id));
        job->set_state(state);
        get_the_job_list()->add_and_save(std::move(job));
    }

    CHalvion6Doc doc;
    std::unique_ptr<CHalvion6View> view;
    int close_requests = 0;
};

TEST_F(QueueViewTest, StartUpShowsTheQueuedJobsInNineColumnsAndTheirListKeepsUp) {
    CHalvion6View& v = make_view();
    start(v);
    ASSERT_EQ(v.list().column_count(), queue_column_count);
    EXPECT_EQ(v.list().column_width(8), 300);
    // The first waits are longer than those set after an answer, which are 1000 and 4000.
    EXPECT_EQ(v.timers().interval(CHalvion6View::tickle_timer), 5000u);
    EXPECT_EQ(v.timers().interval(CHalvion6View::job_stats_timer), 8000u);

    // The list file posts its changes to the view as server messages.
    queue(1, new_job);
    queue(2, failed);
    // The messages arrive through the event loop, so it is turned until both rows are there. The
    // limit of 50 rounds makes a lost message fail the check below instead of hanging the test.
    for (int i = 0; i < 50 && v.list().item_count() < 2; ++i)
        widget_test::process_events();
    ASSERT_EQ(v.list().item_count(), 2);
    // A row's item data is its job id, so row 1 holds job 2.
    EXPECT_EQ(v.list().item_data(1), 2);
    EXPECT_EQ(v.list().item_text(1, 2), L"Proof 2");
    EXPECT_EQ(v.list().row_colours(1).text, QColor(255, 0, 0)); // a failed job reads red
    EXPECT_NE(v.list().row_colours(0).text, QColor(255, 0, 0));

    const QImage image = widget_test::render(v, "queue_view");
    // Something is drawn in each of the two rows: text pixels darker than the background.
    const QRect row = QRect(v.list().item_rect(1, ui::ItemPart::bounds).left,
                            v.list().item_rect(1, ui::ItemPart::bounds).top, 200, 10);
    // The scan covers the second row, which is the failed job's. Item positions are relative to
    // the list, so the list's own offset is added to reach the pixel in the picture of the whole
    // view. Red above 150 with green below 80 accepts red text and rejects a white background,
    // whose green is 255.
    bool inked = false;
    for (int y = row.top(); y < row.bottom() && !inked; ++y)
        for (int x = 0; x < row.width() && !inked; ++x)
            inked =
                qRed(image.pixel(x + v.list().x(), y + v.list().y() + v.list().viewport()->y())) >
                    150 &&
                qGreen(image.pixel(x + v.list().x(), y + v.list().y() + v.list().viewport()->y())) <
                    80;
    EXPECT_TRUE(inked) << "the failed job's row holds no red text";
}

TEST_F(QueueViewTest, ColumnWidthsComeFromTheProfileUnlessNoneIsPositive) {
    struct Case {
        const char* name;
        std::array<int32_t, queue_column_count> stored;
        std::array<int32_t, queue_column_count> shown;
        bool restored;
    };
    const std::array<int32_t, queue_column_count> defaults = {100, 130, 130, 60, 80,
                                                              80,  150, 60,  300};
    // The stored widths are judged as a set. With no positive width the list would show no column,
    // so the defaults return; a single 40 in column 8 is enough for the eight zeros to stay as
    // columns the user has shut.
    const Case cases[] = {
        {"all zero", {}, defaults, true},
        {"all negative", {-1, -1, -1, -1, -1, -1, -1, -1, -1}, defaults, true},
        {"one positive keeps the zeros",
         {0, 0, 0, 0, 0, 0, 0, 0, 40},
         {0, 0, 0, 0, 0, 0, 0, 0, 40},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QueueColumnWidths chosen = choose_queue_column_widths(c.stored);
        EXPECT_EQ(chosen.widths, c.shown);
        EXPECT_EQ(chosen.defaults_restored, c.restored);
    }

    // The widths the user left are stored at shut-down and shown next time.
    CHalvion6View& v = make_view();
    start(v);
    // Only column 1 is changed. Column 8 is checked as well, to show that an untouched width is
    // stored too.
    v.list().set_column_width(1, 222);
    v.OnDestroy();
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"QueueColumn01", 0), 222);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"QueueColumn08", 0), 300);
}

TEST_F(QueueViewTest, OnlyTheSchedulersAnswersArmTheTimersAgain) {
    CHalvion6View& v = make_view();
    start(v);
    // The Scheduler's stand-in never answers: after a tick each timer rests.
    ASSERT_TRUE(v.timers().fire_now(CHalvion6View::tickle_timer));
    ASSERT_TRUE(v.timers().fire_now(CHalvion6View::job_stats_timer));
    EXPECT_FALSE(v.timers().is_set(CHalvion6View::tickle_timer));
    EXPECT_FALSE(v.timers().is_set(CHalvion6View::job_stats_timer));

    v.OnWinMessageQueue(std::make_unique<TickleMessage>());
    EXPECT_EQ(v.timers().interval(CHalvion6View::tickle_timer), 1000u);
    auto stats = std::make_unique<SchedulerJobStatsMessage>();
    // The address is noted before the pointer is moved away; afterwards it serves to show that the
    // document holds the same object and not a copy.
    const SchedulerJobStatsMessage* kept = stats.get();
    v.OnWinMessageQueue(std::move(stats));
    EXPECT_EQ(v.timers().interval(CHalvion6View::job_stats_timer), 4000u);
    EXPECT_EQ(doc.GetJobStats(), kept); // the document owns the answer now
}

TEST_F(QueueViewTest, WithoutASchedulerTheTickleIsReportedAndTheCycleRests) {
    CHalvion6View& v = make_view();
    start(v);
    // An empty queue takes the Scheduler away after a start-up that succeeded, so the tick itself
    // is what meets the missing one.
    set_scheduler_queue({}); // the Scheduler takes nothing any more
    ASSERT_TRUE(v.timers().fire_now(CHalvion6View::tickle_timer));
    expect_error_lines({L"Initializer Error: \"Scheduler\" pointer is NULL."});
    EXPECT_FALSE(v.timers().is_set(CHalvion6View::tickle_timer));
}

TEST_F(QueueViewTest, AFailedCoreStartUpShowsOneBoxClosesTheWindowAndStartsNoTimer) {
    CHalvion6View& v =
        make_view([](InterfacePtr<IMessageDest>) { throw osl_runtime_error(L"No printer here."); });
    int boxes = 0;
    std::wstring text;
    // The watcher must be in place before the start-up: a modal box runs its own event loop, and
    // OnInitialUpdate could not return until somebody pressed OK.
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        // Counted before the type is checked, so a second box of another kind would be noticed
        // too.
        ++boxes;
        if (auto* message = qobject_cast<QMessageBox*>(box))
            text = message->text().toStdWString();
        widget_test::click_button(box, L"OK");
    });
    v.OnInitialUpdate();
    widget_test::process_events();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(close_requests, 1);
    EXPECT_FALSE(v.timers().is_set(CHalvion6View::tickle_timer));
    EXPECT_FALSE(v.timers().is_set(CHalvion6View::job_stats_timer));
    EXPECT_EQ(text,
              L"System initialization failed.  The exception message was: \r\nNo printer here.");
}

TEST(CommandRightsTest, ARoleRunsTheCommandsItsRightsAllow) {
    // The roles are process-wide. A default set is put in first, so that the result does not
    // depend on an earlier test.
    get_roles() = CRoles();
    // Role 0 may do everything; role 2 may not change the preferences (right 5).
    EXPECT_TRUE(command_allowed(32781, 0));
    EXPECT_FALSE(command_allowed(32781, 2));
    EXPECT_EQ(command_right(57664), 30);
    // No value means that the command needs no right, so role 2 may run it as well.
    EXPECT_EQ(command_right(33820), std::nullopt); // the networking guide: always
    EXPECT_TRUE(command_allowed(33820, 2));
}

} // namespace
