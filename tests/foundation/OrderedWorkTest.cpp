#include "foundation/OrderedWork.h"
#include "platform/HelperBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every item is made once into its own slot, taken in order, and never more
// than slots of them wait to be taken; without helpers the calling thread
// makes them all.
TEST(OrderedWork, ItemsAreTakenInOrderWithAtMostSlotsInFlight) {
    struct Case {
        size_t count;
        unsigned helpers;
        size_t slots;
    };
    for (const Case c : {Case{0, 2, 2}, Case{1, 3, 2}, Case{7, 0, 1}, Case{7, 1, 3}, Case{50, 3, 5},
                         Case{50, 3, 1}, Case{200, 8, 2}}) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", helpers " + std::to_string(c.helpers) +
                     ", slots " + std::to_string(c.slots));
        std::vector<size_t> in_slot(c.slots, SIZE_MAX);
        std::vector<std::atomic<int>> made(c.count);
        std::atomic<int> in_flight{0}, most_in_flight{0}, made_elsewhere{0};
        std::vector<size_t> taken;
        const std::thread::id caller = std::this_thread::get_id();
        run_in_order(
            c.count, c.helpers, c.slots,
            [&](size_t item, size_t slot) {
                const int now = ++in_flight;
                for (int seen = most_in_flight;
                     now > seen && !most_in_flight.compare_exchange_weak(seen, now);) {
                }
                if (std::this_thread::get_id() != caller)
                    ++made_elsewhere;
                in_slot[slot] = item;
                ++made[item];
            },
            [&](size_t item, size_t slot) {
                EXPECT_EQ(in_slot[slot], item) << "the slot of item " << item;
                taken.push_back(item);
                --in_flight;
            });
        ASSERT_EQ(taken.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(taken[i], i);
            EXPECT_EQ(made[i], 1) << "item " << i;
        }
        EXPECT_LE(most_in_flight, int(c.slots));
        if (c.helpers == 0) {
            EXPECT_EQ(made_elsewhere, 0);
        }
    }
}

// A take that fails ends the run with its exception once the helpers have
// ended (under AddressSanitizer a helper still running would touch this
// test's gone locals).
TEST(OrderedWork, AFailingTakeStopsTheRunAndItsHelpers) {
    std::atomic<int> made{0};
    std::vector<size_t> taken;
    EXPECT_THROW(run_in_order(
                     100, 3, 4, [&](size_t, size_t) { ++made; },
                     [&](size_t item, size_t) {
                         if (item == 5)
                             throw std::runtime_error("disk full");
                         taken.push_back(item);
                     }),
                 std::runtime_error);
    EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_LE(made, 5 + 4) << "only the slots beyond the failed item are made";
}

} // namespace

namespace {

// The helpers come from the process's one budget: with it spent elsewhere
// the calling thread makes every item, and a run gives back what it took.
TEST(OrderedWork, HelpersComeFromTheProcesssBudget) {
    std::vector<std::thread::id> makers;
    std::mutex lock;
    const auto run = [&] {
        makers.clear();
        run_in_order(
            40, 3, 4,
            [&](size_t, size_t) {
                std::lock_guard held(lock);
                makers.push_back(std::this_thread::get_id());
            },
            [](size_t, size_t) {});
    };
    {
        const platform::HelperGrant elsewhere(platform::helper_budget());
        ASSERT_EQ(elsewhere.count(), platform::helper_budget());
        run();
        EXPECT_EQ(makers, std::vector<std::thread::id>(40, std::this_thread::get_id()));
    }
    EXPECT_EQ(platform::helpers_in_use(), 0u);
    run();
    EXPECT_EQ(makers.size(), 40u);
    EXPECT_EQ(platform::helpers_in_use(), 0u) << "given back";
}

// However many take at once, the helpers granted never exceed the budget,
// and all come back.
TEST(OrderedWork, TheHelpersInUseNeverExceedTheBudget) {
    const unsigned budget = platform::helper_budget();
    ASSERT_GE(budget, 1u);
    std::atomic<unsigned> most{0};
    std::vector<std::thread> takers;
    for (int t = 0; t < 8; ++t)
        takers.emplace_back([&] {
            for (int round = 0; round < 2000; ++round) {
                const platform::HelperGrant grant(3);
                const unsigned now = platform::helpers_in_use();
                for (unsigned seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
            }
        });
    for (std::thread& taker : takers)
        taker.join();
    EXPECT_LE(most.load(), budget);
    EXPECT_EQ(platform::helpers_in_use(), 0u);
    EXPECT_EQ(platform::take_helpers(budget + 5), budget);
    EXPECT_EQ(platform::take_helpers(1), 0u);
    platform::return_helpers(budget);
}

} // namespace
