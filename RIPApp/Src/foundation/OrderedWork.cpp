/*
 * The calling thread and its helpers claim items from one shared counter, make them outside the
 * lock, and mark their slots as made. The calling thread alone takes them, in order, and frees
 * each slot afterwards, which lets the helpers move further ahead. One condition variable
 * announces every change, so each waiter checks its own condition again.
 */
#include "foundation/OrderedWork.h"

#include "platform/HelperBudget.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The items' progress, under the lock: items below next_to_make are made or
// being made; made[slot] says whether the slot's item is ready to be taken.
struct Progress {
    std::mutex lock;
    std::condition_variable changed;
    size_t next_to_make = 0;
    size_t next_to_take = 0;
    std::vector<bool> made;
    bool stopping = false;
};

} // namespace

void run_in_order(size_t count, unsigned helpers, size_t slots,
                  const std::function<void(size_t item, size_t slot)>& make,
                  const std::function<void(size_t item, size_t slot)>& take) {
    // Zero slots would make the remainder below a division by zero.
    slots = std::max<size_t>(slots, 1);
    Progress progress;
    progress.made.assign(slots, false);
    // The caller must hold the lock and have advanced next_to_make already; that claim keeps other
    // threads off the item while the lock is released.
    const auto make_into_slot = [&](size_t item, std::unique_lock<std::mutex>& held) {
        held.unlock();
        make(item, item % slots);
        held.lock();
        progress.made[item % slots] = true;
        progress.changed.notify_all();
    };
    const auto help = [&] {
        std::unique_lock held(progress.lock);
        for (;;) {
            progress.changed.wait(held, [&] {
                // With 3 slots and item 2 next to be taken, items 2 to 4 may begin; item 5 would
                // overwrite slot 2, still in use by item 2.
                return progress.stopping || progress.next_to_make >= count ||
                       progress.next_to_make < progress.next_to_take + slots;
            });
            if (progress.stopping || progress.next_to_make >= count)
                return;
            make_into_slot(progress.next_to_make++, held);
        }
    };
    std::vector<std::thread> threads;
    const platform::HelperGrant grant(
        unsigned(std::min<size_t>(helpers, count > 1 ? count - 1 : 0)));
    const size_t wanted = grant.count();
    // Joined however the run ends, after the items the helpers have begun.
    struct Joiner {
        Progress& progress;
        std::vector<std::thread>& threads;
        ~Joiner() {
            {
                std::lock_guard held(progress.lock);
                progress.stopping = true;
            }
            progress.changed.notify_all();
            for (std::thread& thread : threads)
                thread.join();
        }
    } joiner{progress, threads};
    for (size_t i = 0; i < wanted; ++i) {
        try {
            threads.emplace_back(help);
        } catch (const std::system_error&) {
            break; // fewer helpers; the calling thread makes what they leave
        }
    }
    for (size_t item = 0; item < count; ++item) {
        const size_t slot = item % slots;
        {
            std::unique_lock held(progress.lock);
            while (!progress.made[slot]) {
                // Equality means nobody has claimed this item; otherwise a helper is making it and
                // will signal.
                if (progress.next_to_make == item)
                    make_into_slot(progress.next_to_make++, held);
                else
                    progress.changed.wait(held);
            }
        }
        take(item, slot);
        // The slot is released only after take returns, since a helper may refill it at once.
        std::lock_guard held(progress.lock);
        progress.made[slot] = false;
        ++progress.next_to_take;
        progress.changed.notify_all();
    }
}

unsigned helpers_beside_a_stage() {
    return std::min(6u, platform::helper_budget());
}
