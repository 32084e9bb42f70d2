#pragma once
// Starts an IRunnable on a new thread. The thread holds a reference to the
// runnable for as long as it runs. Owners coordinate through messages and
// never join one thread; the process joins them all before it ends
// (join_all), so that nothing a thread uses goes while it runs.
// Thread::ExitThread thrown from run ends the thread quietly.
//
// Every started thread stays in one table until it is joined: a thread that
// has ended is joined by the next start or by join_all, which waits for the
// others. The table outlives the last thread that uses it.

#include <chrono>
#include <cstdint>

class IRunnable;

class Thread {
public:
    // Thrown by value from inside run to end the thread without a report.
    class ExitThread {};

    struct StartResult {
        uint32_t id = 0; // 0 when the thread did not start
        bool started = false;
    };

    // Never throws: a thread that cannot be made answers {0, false}.
    static StartResult start(IRunnable* runnable);

    // The calling thread's id, in the same numbering as StartResult::id; never 0.
    static uint32_t current_id();

    // Waits until every thread started so far, and any they start meanwhile,
    // has ended, and joins them; false when some still run after limit (they
    // go on, unjoined). Not from a started thread.
    static bool join_all(std::chrono::milliseconds limit);
};
