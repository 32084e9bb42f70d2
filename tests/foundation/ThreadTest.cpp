#include "foundation/Thread.h"

#include "foundation/EventGroup.h"
#include "foundation/IRunnable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

namespace {

// A runnable that counts its references and tells the test about each release.
class CountedRunnable : public IRunnable {
public:
    explicit CountedRunnable(std::function<void()> body) : body_(std::move(body)) {}

    void* QueryInterface(const char* const&) override { return nullptr; }
    void AddRef() override {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    // Notifies under the lock: the test may destroy this object as soon as it
    // sees the count it waits for.
    void Release() override {
        std::lock_guard lock(mutex_);
        --count_;
        released_.notify_all();
    }
    uint32_t get_id() override { return id_; }
    void set_id(uint32_t id) override { id_ = id; }
    void run() override {
        ran_on = Thread::current_id();
        body_();
    }

    // Waits until the thread has let go of every reference it took.
    bool wait_until_count_is(int expected) {
        std::unique_lock lock(mutex_);
        return released_.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return count_ == expected; });
    }

    std::atomic<uint32_t> ran_on{0};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    int count_ = 1;
    std::function<void()> body_;
    uint32_t id_ = 0;
};

TEST(Thread, ExitThreadEndsTheThreadQuietlyAndDropsItsReference) {
    CountedRunnable runnable([] { throw Thread::ExitThread(); });
    const auto result = Thread::start(&runnable);
    EXPECT_TRUE(result.started);
    EXPECT_NE(result.id, 0u);
    ASSERT_TRUE(runnable.wait_until_count_is(1));
    EXPECT_EQ(runnable.ran_on, result.id) << "the id answered is the thread's own";
}

TEST(Thread, ARunThatReturnsEndsTheSameWay) {
    EventGroup done(1);
    CountedRunnable runnable([&] { done.set(0); });
    const auto first = Thread::start(&runnable);
    ASSERT_EQ(done.wait(10000), 0);
    ASSERT_TRUE(runnable.wait_until_count_is(1));

    const auto second = Thread::start(&runnable);
    ASSERT_EQ(done.wait(10000), 0);
    ASSERT_TRUE(runnable.wait_until_count_is(1));
    EXPECT_NE(first.id, second.id);
}

// Nobody joins one thread; the process joins them all before it ends, and
// gives up on one that does not end within the limit until a later call.
TEST(Thread, JoinAllWaitsForEveryThreadAndGivesUpOnOneThatDoesNotEnd) {
    std::mutex mutex;
    std::condition_variable changed;
    bool go = false;
    std::atomic<int> ended{0};
    CountedRunnable held([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return go; });
        ++ended;
    });
    CountedRunnable quick([&] { ++ended; });
    ASSERT_TRUE(Thread::start(&held).started);
    ASSERT_TRUE(Thread::start(&quick).started);
    EXPECT_FALSE(Thread::join_all(std::chrono::milliseconds(50)));
    {
        std::lock_guard lock(mutex);
        go = true;
    }
    changed.notify_all();
    EXPECT_TRUE(Thread::join_all(std::chrono::seconds(60)));
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(Thread::join_all(std::chrono::milliseconds(0))) << "nothing left to join";
}

TEST(Thread, TheCallingThreadHasAStableIdToo) {
    const uint32_t id = Thread::current_id();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Thread::current_id(), id);
}

} // namespace
