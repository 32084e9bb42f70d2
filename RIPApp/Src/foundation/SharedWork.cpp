#include "foundation/SharedWork.h"

#include "platform/HelperBudget.h"

#include <system_error>
#include <thread>
#include <vector>

size_t run_together(unsigned helpers, const std::function<void(size_t slot)>& work) {
    const platform::HelperGrant grant(helpers);
    // Joined on the way out, after the calling thread's own part.
    std::vector<std::jthread> threads;
    threads.reserve(grant.count());
    try {
        while (threads.size() < grant.count())
            threads.emplace_back(work, threads.size() + 1);
    } catch (const std::system_error&) {
        // Fewer helpers: the work they would have taken is left to the others.
    }
    work(0);
    return threads.size() + 1;
}
