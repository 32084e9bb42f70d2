/*
 * Shares out a process-wide number of helper threads through one atomic counter, without a lock.
 */
#include "platform/HelperBudget.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace platform {

namespace {

std::atomic<unsigned> in_use{0};

} // namespace

unsigned helper_budget() {
    // Raised to 3 before subtracting, since the unsigned value would wrap: 8 cores give 6; 2, or
    // an unknown count reported as 0, give 1.
    static const unsigned size = std::max(std::thread::hardware_concurrency(), 3u) - 2;
    return size;
}

unsigned helpers_in_use() {
    return in_use.load();
}

unsigned take_helpers(unsigned wanted) {
    const unsigned budget = helper_budget();
    unsigned used = in_use.load();
    for (;;) {
        const unsigned given = std::min(wanted, budget > used ? budget - used : 0);
        if (given == 0)
            return 0;
        // A failed exchange reloads used, so the next round works out the share afresh.
        if (in_use.compare_exchange_weak(used, used + given))
            return given;
    }
}

void return_helpers(unsigned count) {
    if (count != 0)
        in_use.fetch_sub(count);
}

} // namespace platform
