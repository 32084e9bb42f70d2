#include "foundation/MessageQueue.h"

#include "foundation/EventGroup.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/osl_exception.h"
#include "support/CountedMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using test_support::CountedMessage;
using test_support::MessageCounter;

constexpr uint32_t patience_ms = 10000;

// A queue with both faces and a counter for its messages.
class QueueTest : public ::testing::Test {
protected:
    void make_queue(int32_t capacity) {
        queue_ = new HvObject<MessageQueue>(capacity);
        holder_ = InterfacePtr<IMessageSource>(queue_, false);
    }
    Message* message(int tag) { return new CountedMessage(counter_, tag); }
    // The tag of the next message; -1 when get answers null.
    int get_tag() {
        std::unique_ptr<Message> m(queue_->get());
        if (!m)
            return -1;
        return dynamic_cast<CountedMessage&>(*m).tag();
    }
    // Spins until another thread is blocked where the test wants it; never
    // for long, as that thread is on its way in.
    template <class F>
    void until(F condition) {
        while (!condition())
            std::this_thread::yield();
    }

    // What a reader blocked in get on the empty queue receives once action
    // has run; -2 when it is still blocked after a long wait.
    template <class F>
    int tag_for_blocked_reader(F action) {
        EventGroup returned(1);
        int got = -2;
        std::thread reader([&] {
            got = get_tag();
            returned.set(0);
        });
        until([&] { return queue_->waiting_readers() == 1; });
        action();
        const bool woke = returned.wait(patience_ms) == 0;
        if (!woke) // let the reader go, so the test can end
            queue_->close();
        reader.join();
        return woke ? got : -2;
    }

    MessageCounter counter_;
    HvObject<MessageQueue>* queue_ = nullptr;
    InterfacePtr<IMessageSource> holder_;
};

TEST_F(QueueTest, ACapacityBelowOneIsRefused) {
    EXPECT_THROW(new HvObject<MessageQueue>(0), osl_logic_error);
    EXPECT_THROW(new HvObject<MessageQueue>(-3), osl_logic_error);
}

// The 21st put into a queue of 20 waits for a get; order holds across the
// wrap of the ring.
TEST_F(QueueTest, AFullQueueBlocksTheWriterUntilAGetAndKeepsOrderAcrossTheWrap) {
    make_queue(20);
    EventGroup events(2); // 0: twenty put, 1: the 21st put returned
    std::thread writer([&] {
        for (int i = 1; i <= 20; ++i)
            queue_->put(message(i));
        events.set(0);
        queue_->put(message(21));
        events.set(1);
    });
    ASSERT_EQ(events.wait(patience_ms), 0);
    until([&] { return queue_->waiting_writers() == 1; });
    EXPECT_EQ(counter_.made, 21) << "the 21st message exists but is not queued";

    EXPECT_EQ(get_tag(), 1);
    ASSERT_EQ(events.wait(patience_ms), 1);
    writer.join();
    for (int i = 2; i <= 21; ++i)
        EXPECT_EQ(get_tag(), i);
    EXPECT_FALSE(queue_->has_messages());
    EXPECT_EQ(counter_.live(), 0);
}

TEST_F(QueueTest, CloseDestroysWhatIsQueuedAndWhatIsPutLaterUntilOpened) {
    make_queue(8);
    for (int i = 0; i < 3; ++i)
        queue_->put(message(i));
    queue_->close();
    EXPECT_TRUE(queue_->is_closed());
    EXPECT_EQ(counter_.destroyed, 3);

    queue_->put(message(10));
    queue_->put_flush(message(11));
    EXPECT_EQ(counter_.destroyed, 5);
    EXPECT_FALSE(queue_->has_messages());
    EXPECT_EQ(get_tag(), -1) << "get on a closed queue answers at once";

    queue_->open();
    EXPECT_FALSE(queue_->is_closed());
    queue_->put(message(12));
    EXPECT_TRUE(queue_->has_messages());
    EXPECT_EQ(get_tag(), 12);
}

TEST_F(QueueTest, CloseWakesABlockedReaderWithNoMessage) {
    make_queue(4);
    EXPECT_EQ(tag_for_blocked_reader([&] { queue_->close(); }), -1);
}

TEST_F(QueueTest, CloseWakesABlockedWriterWhoseMessageIsDestroyed) {
    make_queue(2);
    queue_->put(message(1));
    queue_->put(message(2));
    EventGroup returned(1);
    std::thread writer([&] {
        queue_->put(message(3));
        returned.set(0);
    });
    until([&] { return queue_->waiting_writers() == 1; });
    queue_->close();
    ASSERT_EQ(returned.wait(patience_ms), 0) << "the writer is still blocked";
    writer.join();
    EXPECT_EQ(counter_.live(), 0);
    EXPECT_FALSE(queue_->has_messages()) << "a closed queue stays empty";
}

TEST_F(QueueTest, PutFlushWithoutAReaderLeavesOnlyTheNewMessage) {
    make_queue(8);
    for (int i = 1; i <= 5; ++i)
        queue_->put(message(i));
    queue_->put_flush(message(6));
    EXPECT_EQ(counter_.destroyed, 5);
    EXPECT_EQ(get_tag(), 6);
    EXPECT_FALSE(queue_->has_messages());
}

TEST_F(QueueTest, PutFlushDeliversToAReaderBlockedInGet) {
    make_queue(8);
    EXPECT_EQ(tag_for_blocked_reader([&] { queue_->put_flush(message(7)); }), 7);
    EXPECT_EQ(counter_.live(), 0);
}

TEST_F(QueueTest, TheLastReleaseDestroysWhatIsStillQueued) {
    make_queue(4);
    queue_->put(message(1));
    queue_->put(message(2));
    holder_.release();
    EXPECT_EQ(counter_.live(), 0);
}

// Four writers and two readers through a small ring: every message arrives
// exactly once, and each reader sees each writer's messages in order.
TEST_F(QueueTest, ManyWritersAndReadersLoseAndDuplicateNothing) {
    constexpr int writers = 4, per_writer = 5000, readers = 2;
    constexpr int stop_tag = -100;
    make_queue(8);
    std::vector<std::thread> threads;
    std::vector<std::vector<int>> seen(readers);
    for (int r = 0; r < readers; ++r)
        threads.emplace_back([&, r] {
            for (int tag; (tag = get_tag()) != stop_tag;)
                seen[static_cast<size_t>(r)].push_back(tag);
        });
    std::vector<std::thread> producing;
    for (int w = 0; w < writers; ++w)
        producing.emplace_back([&, w] {
            for (int i = 0; i < per_writer; ++i)
                queue_->put(message(w * per_writer + i));
        });
    for (auto& t : producing)
        t.join();
    for (int r = 0; r < readers; ++r)
        queue_->put(message(stop_tag));
    for (auto& t : threads)
        t.join();

    std::map<int, int> times;
    for (const auto& tags : seen) {
        std::vector<int> last(writers, -1);
        for (int tag : tags) {
            ++times[tag];
            const int w = tag / per_writer;
            EXPECT_GT(tag, last[static_cast<size_t>(w)]) << "out of order";
            last[static_cast<size_t>(w)] = tag;
        }
    }
    EXPECT_EQ(times.size(), static_cast<size_t>(writers * per_writer));
    for (const auto& [tag, n] : times)
        ASSERT_EQ(n, 1) << "message " << tag;
    EXPECT_EQ(counter_.live(), 0);
}

} // namespace
