/*
 * Checks waiting on a group of numbered events. set signals one event by its index, and wait
 * returns the lowest signalled index and uses that signal up, or returns -1 when the time runs
 * out. wait_flags does the same and also marks the event in a vector of one byte per event.
 */
#include "foundation/EventGroup.h"

#include "foundation/osl_exception.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using test_support::expect_error;

TEST(EventGroup, HoldsAtMost32Events) {
    EventGroup group(40);
    EXPECT_EQ(group.size(), 32);
    EXPECT_EQ(expect_error<osl_logic_error>([&] { group.set(32); }),
              L"EventGroup::set : invalid event index");
    EXPECT_EQ(expect_error<osl_logic_error>([&] { group.set(-1); }),
              L"EventGroup::set : invalid event index");
    EXPECT_NE(group.set(31), 0);
    EXPECT_EQ(EventGroup(0).size(), 0);
    EXPECT_EQ(EventGroup(-3).size(), 0);
}

TEST(EventGroup, TimesOutWhenNothingIsSignalled) {
    EventGroup group(4);
    EXPECT_EQ(group.wait(0), -1);
    // The wrong length and the sevens show that a timeout also cuts the vector to the group's size
    // and clears it.
    std::vector<uint8_t> flags(40, 7);
    EXPECT_EQ(group.wait_flags(0, flags), -1);
    EXPECT_EQ(flags, std::vector<uint8_t>(4, 0));
}

TEST(EventGroup, SignalledBeforeTheWaitTheLowestWinsAndTheRestStay) {
    EventGroup group(8);
    group.set(5);
    group.set(3);
    EXPECT_EQ(group.wait(0), 3);
    EXPECT_EQ(group.wait(0), 5);
    EXPECT_EQ(group.wait(0), -1);
}

TEST(EventGroup, SignalsWhileNobodyWaitsCountAsOne) {
    EventGroup group(2);
    group.set(1);
    group.set(1);
    EXPECT_EQ(group.wait(0), 1);
    EXPECT_EQ(group.wait(0), -1);
}

TEST(EventGroup, WaitFlagsMarksOnlyTheSignalledEvent) {
    EventGroup group(6);
    group.set(4);
    group.set(2);
    std::vector<uint8_t> flags(40, 9);
    EXPECT_EQ(group.wait_flags(INFINITE, flags), 2);
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(group.wait_flags(INFINITE, flags), 4);
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0}));
}

TEST(EventGroup, ASignalFromAnotherThreadReleasesAnInfiniteWait) {
    EventGroup group(3);
    EventGroup started(1);
    // The signal may come before or after the main thread starts its wait. Both orders must give
    // 2, because a signal stays until a wait takes it.
    std::thread signaller([&] {
        started.wait(INFINITE);
        group.set(2);
    });
    started.set(0);
    EXPECT_EQ(group.wait(INFINITE), 2);
    signaller.join();
}

TEST(EventGroup, WaitingOnNoEventsIsRefusedNotHung) {
    // With no event to signal, an infinite wait could never end.
    EventGroup group(0);
    EXPECT_NE(expect_error<osl_sys_error>([&] { group.wait(INFINITE); }).find(L"(EG-3)"),
              std::wstring::npos);
}

} // namespace
