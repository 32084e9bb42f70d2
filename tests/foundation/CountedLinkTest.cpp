// The link late threads reach a process-wide object through: taking the
// object away waits for the calls still running on it, calls that start
// meanwhile already get the new object, and a call that fails still ends.
#include "foundation/CountedLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace {

TEST(CountedLink, SetWaitsForCallsOnTheOldObjectWhileNewCallsGetTheNewOne) {
    int first = 1, second = 2;
    CountedLink<int> link;
    link.set(&first);
    std::latch in_call(1), release(1);
    std::thread caller([&] {
        link.use([&](int& value) {
            in_call.count_down();
            release.wait();
            value = 10;
        });
    });
    in_call.wait();
    std::atomic<bool> set_returned{false};
    std::thread owner([&] {
        link.set(&second);
        set_returned = true;
    });
    // Once the owner has set the link, new calls reach the second object at
    // once; the call on the first one still holds the owner.
    int seen = 0;
    while (seen != 2)
        link.use([&](int& value) { seen = value; });
    EXPECT_FALSE(set_returned);
    release.count_down();
    caller.join();
    owner.join();
    EXPECT_TRUE(set_returned);
    EXPECT_EQ(first, 10);
}

TEST(CountedLink, NothingLinkedMeansNoCallAndAFailedCallEnds) {
    CountedLink<int> link;
    EXPECT_FALSE(link.use([](int&) { ADD_FAILURE() << "called with nothing linked"; }));
    int value = 0;
    link.set(&value);
    EXPECT_TRUE(link.linked());
    EXPECT_THROW(link.use([](int&) { throw 1; }), int);
    link.set(nullptr); // would wait for ever if the failed call still counted
    EXPECT_FALSE(link.linked());
}

} // namespace
