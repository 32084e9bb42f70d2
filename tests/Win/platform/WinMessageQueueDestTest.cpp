/*
 * Passes counted messages through a queue destination to a collecting window and follows who
 * destroys them. A destination must be given its window and message id with set_target before a
 * put can arrive. Messages are then posted from the sending threads and handled on the window's
 * own thread, where the handler destroys them. When there is no target, the post is refused or the
 * window has gone, the destination destroys the message itself, so the live count returns to zero
 * on both paths.
 */
#include "Win/platform/WinMessageQueueDest.h"

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "support/CollectingUiReceiver.h"
#include "support/CountedMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using test_support::CollectingUiReceiver;
using test_support::CountedMessage;
using test_support::MessageCounter;

InterfacePtr<WinMessageQueueDest> new_destination() {
    return InterfacePtr<WinMessageQueueDest>(new HvObject<WinMessageQueueDest>(), false);
}

TEST(WinMessageQueueDest, MessagesFromManyThreadsAreHandledOnTheReceiversThread) {
    MessageCounter counter;
    CollectingUiReceiver window;
    auto dest = new_destination();
    dest->set_target(window.window(), platform::WM_USER + 1);

    constexpr int senders = 4, each = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < senders; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                // The tags run from 0 to 199 without a repeat, and the sender ids from 1 to 4, so
                // an id of 0 at the receiver would mean that it was lost on the way.
                auto* m = new CountedMessage(counter, t * each + i);
                m->set_sender_id(static_cast<uint32_t>(t + 1));
                (i % 2 ? dest->put_flush(m) : dest->put(m));
            }
        });
    for (auto& t : threads)
        t.join();
    // Waits for all 4 * 50 messages before the record is read; an ASSERT, as the checks below mean
    // little on a partial one.
    ASSERT_TRUE(window.wait_for(senders * each));
    for (const auto& h : window.handled()) {
        EXPECT_EQ(h.message_id, platform::WM_USER + 1);
        EXPECT_EQ(h.wparam, 0u);
        EXPECT_EQ(h.handled_on, window.thread_id());
        EXPECT_GE(h.sender_id, 1u);
    }
    EXPECT_EQ(counter.live(), 0) << "the window's handler destroyed each";
}

// Every way a message can miss the window: it is destroyed, never leaked.
TEST(WinMessageQueueDest, AMessageThatCannotBeDeliveredIsDestroyed) {
    MessageCounter counter;
    auto dest = new_destination();

    dest->put(new CountedMessage(counter, 1)); // before set_target: no window yet
    EXPECT_EQ(counter.live(), 0);

    platform::WindowHandle gone = 0;
    {
        CollectingUiReceiver window;
        gone = window.window();
        dest->set_target(gone, platform::WM_USER + 1);
        window.refuse_posts(true);
        dest->put(new CountedMessage(counter, 2)); // the post fails
        EXPECT_EQ(counter.live(), 0);
        window.refuse_posts(false);
        dest->put(new CountedMessage(counter, 3));
        // Message 3 has to be handled before the window goes at the end of this block.
        ASSERT_TRUE(window.wait_for(1));
    }
    EXPECT_FALSE(platform::ui_window_exists(gone));
    dest->put(new CountedMessage(counter, 4)); // the window has gone
    dest->put_flush(new CountedMessage(counter, 5));
    EXPECT_EQ(counter.live(), 0);
    // Shows that five messages really were made, so the live count of zero speaks for all of them.
    EXPECT_EQ(counter.made, 5);
}

} // namespace
