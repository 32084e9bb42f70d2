#include "Thread.h"

#include "foundation/IRunnable.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

std::atomic<uint32_t> next_thread_id{1};
thread_local uint32_t this_thread_id = 0;

uint32_t new_thread_id() {
    uint32_t id = next_thread_id.fetch_add(1, std::memory_order_relaxed);
    if (id == 0) // wrapped: 0 means "not started"
        id = next_thread_id.fetch_add(1, std::memory_order_relaxed);
    return id;
}

void thread_procedure(IRunnable* runnable, uint32_t id) {
    this_thread_id = id;
    // The thread takes its own reference and drops the one start took for it.
    runnable->AddRef();
    runnable->Release();
    try {
        runnable->run();
    } catch (const Thread::ExitThread&) {
    } catch (...) {
        // Anything else is the process's unhandled-exception handling; the
        // reference still goes on the way out.
        runnable->Release();
        throw;
    }
    runnable->Release();
}

} // namespace

Thread::StartResult Thread::start(IRunnable* runnable) {
    runnable->AddRef();
    const uint32_t id = new_thread_id();
    try {
        std::thread(thread_procedure, runnable, id).detach();
    } catch (const std::system_error&) {
        runnable->Release();
        return {0, false};
    }
    return {id, true};
}

uint32_t Thread::current_id() {
    if (this_thread_id == 0)
        this_thread_id = new_thread_id();
    return this_thread_id;
}
