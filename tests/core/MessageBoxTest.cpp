// Message boxes asked for from threads other than the user interface's: the
// request reaches the user interface as a message and the asking thread gets
// the box's answer, or the default answer whenever no box can answer.

#include "ScopedSystemLog.h"
#include "ScriptedMessageBox.h"

#include "Win/platform/WinMessageQueueDest.h"
#include "core/CoreStartUp.h"
#include "core/DisplayMessage.h"
#include "core/DisplayMessageMessage.h"
#include "foundation/HvObject.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using test_support::ScriptedMessageBox;

// Asks from a thread of its own, as a plug-in's thread would.
int32_t ask_from_other_thread(const std::wstring& text, int32_t type, int32_t default_answer,
                              int32_t timeout) {
    // std::launch::async forces a new thread; a deferred call would run on the test's own thread.
    // get() waits for that thread to end, so the parameters can be captured by reference.
    return std::async(
               std::launch::async,
               [&] { return display_message(text, type, default_answer, nullptr, timeout, 0, 0); })
        .get();
}

class MessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test_support::open_english_catalogue()); }

    // The view's destination, posting to window with WM_USER + 1.
    void connect(platform::WindowHandle window, std::thread::id ui_thread,
                 IMessageBoxView* view = nullptr) {
        InterfacePtr<HvObject<WinMessageQueueDest>> dest(new HvObject<WinMessageQueueDest>(),
                                                         false);
        // The target is set before the destination is recorded, so that no request can be posted
        // through it while it has no window.
        dest->set_target(window, platform::WM_USER + 1);
        record_user_interface(InterfacePtr<IMessageDest>(dest.get()), ui_thread, view);
    }

    // A test's local box is already destroyed when this runs. Without it the process-wide record
    // would still lead to that window in the next test.
    void TearDown() override { forget_user_interface(); }
};

// The box answers 2 while the default is 3, so the result shows that the box was heard. The
// recorded request shows that text, type, default and time limit cross the threads unchanged.
TEST_F(MessageBoxTest, TheBoxOfTheUserInterfaceAnswersTheAskingThread) {
    ScriptedMessageBox box(ScriptedMessageBox::Action::answer, 2);
    connect(box.window(), box.thread_id());

    EXPECT_EQ(ask_from_other_thread(L"Replace the toner?", 3, 3, 10), 2);

    const auto requests = box.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, L"Replace the toner?");
    EXPECT_EQ(requests[0].type, 3);
    EXPECT_EQ(requests[0].default_answer, 3);
    EXPECT_EQ(requests[0].timeout_seconds, 10);
}

// The box is set to 0 and the default is 3, so a 3 can only be the default. A request that is
// destroyed has to wake the asking thread just as an answer does.
TEST_F(MessageBoxTest, EveryBoxThatCannotAnswerGivesTheDefaultAnswer) {
    struct Case {
        const char* name;
        ScriptedMessageBox::Action action;
        bool window_gone;
    };
    const Case cases[] = {
        {"the box runs out of time", ScriptedMessageBox::Action::time_out, false},
        {"the request is destroyed unanswered", ScriptedMessageBox::Action::ignore, false},
        {"the window has gone", ScriptedMessageBox::Action::answer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBox box(c.action, 0);
        platform::WindowHandle window = box.window();
        // The handle was read beforehand and is still used for connect(), so the request is posted
        // to a window that no longer receives. The box's own action is never reached in this case.
        if (c.window_gone)
            platform::unregister_ui_receiver(window);
        connect(window, box.thread_id());
        EXPECT_EQ(ask_from_other_thread(L"Go on?", 2, 3, 10), 3);
    }
}

TEST_F(MessageBoxTest, ABoxStillOpenAtTheShutDownAnswersItsDefault) {
    // The box is up on the user interface's thread and nobody answers it.
    std::promise<void> shown, closed;
    std::shared_future<void> close = closed.get_future().share();
    // This runs on the receiver's thread and blocks it, so the request stays unanswered throughout
    // the shut-down. It may run only once, because a second set_value() on the promise would
    // throw.
    test_support::CollectingUiReceiver window([&](Message&) {
        shown.set_value();
        close.wait();
    });
    connect(window.window(), window.thread_id());
    std::future<int32_t> answer = std::async(std::launch::async, [] {
        return display_message(L"Keep the job?", 2, 3, nullptr, 0, 0, 0);
    });
    // The shut-down has to wait until the box is up; otherwise it could come before the request,
    // and the test would cover the case without a user interface instead.
    shown.get_future().wait();
    core_shut_down();
    const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The handler is released before anything is checked, so its thread can finish whether or not
    // the answer came. The wait above is limited for the same reason: a hanging asker becomes a
    // failed check and not a stuck receiver.
    closed.set_value();
    EXPECT_TRUE(answered) << "the asking thread waited past the shut-down";
    EXPECT_EQ(answer.get(), 3);
    EXPECT_EQ(ask_from_other_thread(L"And now?", 2, 2, 0), 2) << "until a view is recorded again";
}

TEST_F(MessageBoxTest, WithoutAUserInterfaceTheDefaultAnswerComesAtOnce) {
    EXPECT_EQ(ask_from_other_thread(L"Anyone?", 1, 1, 0), 1);
}

// Answers inside the call, so the request is already settled when show_message_box() returns, and
// keeps the id of the thread it was called on.
class AnsweringView : public IMessageBoxView {
public:
    void show_message_box(DisplayMessageMessage& request) override {
        shown_on = std::this_thread::get_id();
        request.answer(1);
    }
    std::thread::id shown_on;
};

// Window 0 is no receiver, so the answer 1 in place of the default 0 can only come from the view.
TEST_F(MessageBoxTest, OnTheUserInterfaceThreadTheViewShowsTheBoxAtOnce) {
    AnsweringView view;
    connect(0, std::this_thread::get_id(), &view);
    EXPECT_EQ(display_message(L"Now?", 1, 0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(view.shown_on, std::this_thread::get_id());
}

// The caller is itself the recorded user interface thread. If it posted the request and waited, it
// would block the thread that should serve the box, so the default 3 comes back and nothing is
// posted.
TEST_F(MessageBoxTest, OnTheUserInterfaceThreadWithoutAViewNothingWaitsForItself) {
    ScriptedMessageBox box(ScriptedMessageBox::Action::answer, 2);
    connect(box.window(), std::this_thread::get_id());
    EXPECT_EQ(display_message(L"Now?", 2, 3, nullptr, 0, 0, 0), 3);
    EXPECT_TRUE(box.requests().empty());
}

} // namespace

namespace {

// The answers 0 to 3 are logged as OK, Cancel, Yes and No. Answer 2 with the prefix "Tray 2" gives
// the line "Tray 2 - answered Yes".
TEST_F(MessageBoxTest, WithALogPrefixTheAnswerIsLogged) {
    ScopedSystemLog log;
    for (int32_t answer = 0; answer <= 3; ++answer) {
        ScriptedMessageBox box(ScriptedMessageBox::Action::answer, answer);
        // Each round has a new box, so the record of the one just destroyed must be replaced
        // before the next question.
        connect(box.window(), box.thread_id());
        EXPECT_EQ(
            std::async(std::launch::async,
                       [] { return display_message(L"Load tray 2?", 3, 0, L"Tray 2", 0, 0, 0); })
                .get(),
            answer);
    }
    // An answer without a word of its own is still returned unchanged but leaves no line even with
    // a prefix, which is why the log holds just four lines at the end.
    ScriptedMessageBox odd(ScriptedMessageBox::Action::answer, 7);
    connect(odd.window(), odd.thread_id());
    EXPECT_EQ(ask_from_other_thread(L"?", 0, 0, 0), 7) << "no prefix: no line";
    EXPECT_EQ(
        std::async(std::launch::async, [] { return display_message(L"?", 0, 0, L"Odd", 0, 0, 0); })
            .get(),
        7);
    EXPECT_EQ(log.lines(),
              (std::vector<std::wstring>{L"Tray 2 - answered OK\t0", L"Tray 2 - answered Cancel\t0",
                                         L"Tray 2 - answered Yes\t0", L"Tray 2 - answered No\t0"}));
}

} // namespace
