#include "foundation/SharedWork.h"
#include "platform/HelperBudget.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each slot that ran ran once, the calling thread's first and every other on
// a thread of its own; with the budget spent elsewhere the calling thread
// does the whole work; a run gives back what it took.
TEST(SharedWork, TheCallingThreadTakesPartBesideItsHelpers) {
    struct Case {
        unsigned helpers;
        bool budget_spent;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{3, true}}) {
        SCOPED_TRACE("helpers " + std::to_string(c.helpers) +
                     (c.budget_spent ? ", budget spent" : ""));
        std::mutex lock;
        std::vector<std::thread::id> by_slot(c.helpers + 1);
        std::vector<int> runs(c.helpers + 1, 0);
        size_t ran = 0;
        {
            const platform::HelperGrant elsewhere(c.budget_spent ? platform::helper_budget() : 0);
            ran = run_together(c.helpers, [&](size_t slot) {
                std::lock_guard held(lock);
                ASSERT_LT(slot, by_slot.size());
                by_slot[slot] = std::this_thread::get_id();
                ++runs[slot];
            });
        }
        ASSERT_GE(ran, 1u);
        ASSERT_LE(ran, std::min(c.helpers, platform::helper_budget()) + 1u);
        if (c.budget_spent || c.helpers == 0) {
            EXPECT_EQ(ran, 1u);
        }
        EXPECT_EQ(by_slot[0], std::this_thread::get_id());
        const std::set<std::thread::id> threads(by_slot.begin(), by_slot.begin() + ran);
        EXPECT_EQ(threads.size(), ran) << "a thread a slot";
        for (size_t slot = 0; slot < runs.size(); ++slot)
            EXPECT_EQ(runs[slot], slot < ran ? 1 : 0) << "slot " << slot;
        EXPECT_EQ(platform::helpers_in_use(), 0u) << "given back";
    }
}

} // namespace
