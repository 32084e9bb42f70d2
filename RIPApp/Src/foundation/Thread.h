#pragma once
// Starts an IRunnable on a new thread. The thread holds a reference to the
// runnable for as long as it runs; nobody joins it (owners coordinate through
// messages). Thread::ExitThread thrown from run ends the thread quietly.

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
};
