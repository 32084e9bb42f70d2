#pragma once
// Waiting for something another process or thread does that tells nobody:
// a file written, a process started or gone, a state reached. The condition
// is asked again every few milliseconds until it holds or the limit passes;
// the limit is generous, so that a loaded machine only makes a test slower.
// What the test's own code can signal it waits for on a condition variable
// (CollectingSink) instead.

#include <algorithm>
#include <chrono>
#include <thread>

namespace test_support {

// Whether done answered true within limit; done is asked once more at the end.
template <class Done>
bool eventually(Done&& done, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + limit;
    auto pause = 1ms;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return done();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace test_support
