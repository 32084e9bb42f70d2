/*
 * Exercises a lock that its owner may enter again, together with the two scope objects that
 * release it. CriticalSectionLock enters and leaves by itself, while CriticalSectionGuard takes
 * over an entry already made by enter or try_enter_for. Entries are counted, so another thread
 * gets in only after as many leaves as enters. Whether a section is free is tested from a second
 * thread, because the owner would get in either way.
 */
#include "foundation/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

TEST(CriticalSection, NestingCountsTheOwnersDepth) {
    CriticalSection section;
    EXPECT_EQ(section.enter(), 1);
    EXPECT_EQ(section.enter(), 2);
    // leave answers 0 while the section is still held and also when it becomes free, so count has
    // to be asked for the depth.
    EXPECT_EQ(section.leave(), 0);
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(section.leave(), 0);
    EXPECT_EQ(section.count(), 0);

    std::atomic<int> entered_depth{0};
    std::thread other([&] {
        entered_depth = section.enter();
        section.leave();
    });
    other.join();
    EXPECT_EQ(entered_depth, 1) << "after both leaves another thread gets in";
}

TEST(CriticalSection, TheGuardLeavesWhenAnExceptionUnwinds) {
    CriticalSection section;
    try {
        CriticalSectionLock guard(section);
        throw std::runtime_error("fails while held");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(section.count(), 0);
    // A plain bool is enough: the thread is joined before the value is read.
    bool got_in = false;
    std::thread other([&] {
        CriticalSectionLock guard(section);
        got_in = true;
    });
    other.join();
    EXPECT_TRUE(got_in);
}

// Without the lock, the read-modify-write below loses increments (and
// ThreadSanitizer reports the race).
TEST(CriticalSection, SerialisesTheThreadsThatShareIt) {
    CriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CriticalSectionLock guard(section);
            section.enter(); // re-entry by the owner
            // Leaves the entry made on the line above. The outer lock then leaves its own, so the
            // depth is back to 0 after each round; one missed leave would block the other threads
            // for good.
            CriticalSectionGuard inner(&section);
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join(), b.join(), c.join();
    EXPECT_EQ(counter, 60000);
}

// A bounded entry gives up on a section another thread holds, and one it
// gets serialises as enter does.
TEST(CriticalSection, ABoundedEntryGivesUpOnAHeldSectionAndHoldsOneItGets) {
    using namespace std::chrono_literals;
    CriticalSection section;
    section.enter();
    // Starts as true so that the false expected below must come from the attempt itself.
    std::atomic<bool> got_in{true};
    // The attempt needs another thread, since the owner would simply enter again. The join waits
    // for the answer while this thread still holds the section.
    std::thread([&] { got_in = section.try_enter_for(20ms); }).join();
    EXPECT_FALSE(got_in) << "the section was held";
    section.leave();

    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            // The wait is far longer than the other thread's short holds, so running out of time
            // means a lost release and not a busy machine.
            if (!section.try_enter_for(10s)) {
                ADD_FAILURE() << "a free section was not had";
                return;
            }
            CriticalSectionGuard guard(&section);
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work);
    a.join(), b.join();
    EXPECT_EQ(counter, 4000);
}

TEST(CriticalSection, DestroyLeavesAHeldSectionAlone) {
    CriticalSection section;
    section.enter();
    section.destroy();
    // A depth of 2 shows that destroy kept the first entry. It takes two leaves before the next
    // destroy finds the section free, and init then makes it usable again from depth 1.
    EXPECT_EQ(section.enter(), 2) << "still usable";
    section.leave();
    section.leave();
    section.destroy();
    section.init();
    EXPECT_EQ(section.enter(), 1);
    section.leave();
}

} // namespace
