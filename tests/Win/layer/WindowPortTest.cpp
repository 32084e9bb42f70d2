// Posting to a window from server threads: the messages arrive on the
// window's thread in the order they were posted, each handled once, past the
// application's event filters; what a window that goes never handled is
// destroyed with it; and one-shot timers.

#include "WidgetTests.h"

#include "Win/layer/WindowMessages.h"
#include "Win/layer/WindowPort.h"
#include "Win/layer/WindowTimers.h"
#include "Win/platform/WinMessageQueueDest.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "support/CountedMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

namespace {

using test_support::CountedMessage;
using test_support::MessageCounter;

class WindowPortTest : public widget_test::WidgetTest {};

TEST_F(WindowPortTest, ServerThreadsMessagesArriveOnTheWindowsThreadInPostingOrder) {
    MessageCounter counter;
    QObject window;
    auto* port = new ui::WindowPort(&window);
    std::vector<int> tags;
    std::vector<std::thread::id> threads;
    std::vector<uint32_t> others;
    QEventLoop loop;
    port->set_message_handler([&](std::unique_ptr<Message> message) {
        tags.push_back(dynamic_cast<CountedMessage&>(*message).tag());
        threads.push_back(std::this_thread::get_id());
    });
    port->set_post_handler([&](uint32_t id, uintptr_t, intptr_t) {
        others.push_back(id);
        loop.quit();
    });

    // The server's way in: the user interface's destination.
    InterfacePtr<HvObject<WinMessageQueueDest>> destination(new HvObject<WinMessageQueueDest>(),
                                                            false);
    destination->set_target(port->handle(), ui::wm_server_message);
    std::thread server([&] {
        for (int tag = 1; tag <= 50; ++tag)
            destination->put(new CountedMessage(counter, tag));
        platform::post_ui_message(port->handle(), ui::wm_deferred_start, 0, 0);
    });
    server.join();
    loop.exec(); // until the last post, queued after the messages, is handled

    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 50);
    EXPECT_EQ(others, std::vector<uint32_t>{ui::wm_deferred_start});
    EXPECT_EQ(counter.live(), 0) << "each handled message was destroyed once";
}

// The main frame keeps an application-wide filter for its keys: it looks at
// every event, the posted ones too, on the window's thread before the window
// does, while a server thread may still be posting.
TEST_F(WindowPortTest, PostsPassTheApplicationsFiltersOnTheirWayWhileTheServerPosts) {
    class Filter final : public QObject {
    public:
        explicit Filter(QObject* port) : port_(port) { qApp->installEventFilter(this); }
        ~Filter() override { qApp->removeEventFilter(this); }
        int seen = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == port_ && event->type() >= QEvent::User)
                ++seen;
            return false;
        }

    private:
        QObject* port_;
    };

    constexpr uint32_t posts = 200;
    constexpr uint32_t first_id = platform::WM_USER + 100; // ids of the window's own
    QObject window;
    auto* port = new ui::WindowPort(&window);
    Filter filter(port);
    std::vector<uint32_t> handled;
    QEventLoop loop;
    port->set_post_handler([&](uint32_t id, uintptr_t, intptr_t) {
        handled.push_back(id);
        if (handled.size() == posts)
            loop.quit();
    });
    const platform::WindowHandle handle = port->handle();
    std::thread server([&] {
        for (uint32_t id = 1; id <= posts; ++id)
            platform::post_ui_message(handle, first_id + id, 0, 0);
    });
    loop.exec();
    server.join();

    std::vector<uint32_t> expected(posts);
    std::iota(expected.begin(), expected.end(), first_id + 1);
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(filter.seen, int(posts));
}

TEST_F(WindowPortTest, WhatAWindowThatGoesDidNotHandleIsDestroyedWithIt) {
    MessageCounter counter;
    platform::WindowHandle handle = 0;
    {
        QObject window;
        auto* port = new ui::WindowPort(&window);
        handle = port->handle();
        bool handled = false;
        port->set_message_handler([&](std::unique_ptr<Message>) { handled = true; });
        std::thread server([&] {
            for (int tag = 1; tag <= 5; ++tag)
                EXPECT_TRUE(platform::post_ui_message(
                    handle, ui::wm_server_message, 0,
                    reinterpret_cast<intptr_t>(new CountedMessage(counter, tag))));
        });
        server.join();
        EXPECT_EQ(counter.live(), 5) << "queued, not yet handled";
        EXPECT_FALSE(handled);
    }
    EXPECT_EQ(counter.live(), 0);
    EXPECT_FALSE(platform::ui_window_exists(handle));
    // A post after the window has gone is refused: the poster still owns it.
    CountedMessage late(counter, 6);
    EXPECT_FALSE(platform::post_ui_message(handle, ui::wm_server_message, 0,
                                           reinterpret_cast<intptr_t>(&late)));
}

TEST_F(WindowPortTest, AOneShotTimerFiresOnceUntilItIsSetAgain) {
    std::vector<uint32_t> fired;
    QEventLoop loop;
    ui::WindowTimers timers([&](uint32_t id) {
        fired.push_back(id);
        loop.quit();
    });
    timers.set_timer(4, 8000);
    timers.set_timer(3, 5000);
    EXPECT_EQ(timers.interval(3), 5000u);
    timers.set_timer(3, 0); // set again: the new interval replaces the old one
    EXPECT_EQ(timers.interval(3), 0u);
    timers.kill_timer(4);
    EXPECT_FALSE(timers.is_set(4));
    loop.exec();
    EXPECT_EQ(fired, std::vector<uint32_t>{3});
    EXPECT_FALSE(timers.is_set(3)) << "fired: only a new set_timer brings it back";
    timers.kill_timer(3); // not set: nothing
    timers.set_timer(3, 0);
    loop.exec();
    EXPECT_EQ(fired, (std::vector<uint32_t>{3, 3}));
}

} // namespace
