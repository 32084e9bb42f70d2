#include "Thread.h"

#include "foundation/IRunnable.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<uint32_t> next_thread_id{1};
thread_local uint32_t this_thread_id = 0;

uint32_t new_thread_id() {
    uint32_t id = next_thread_id.fetch_add(1, std::memory_order_relaxed);
    if (id == 0) // wrapped: 0 means "not started"
        id = next_thread_id.fetch_add(1, std::memory_order_relaxed);
    return id;
}

// The threads not yet joined. Each thread holds the table too, so that a
// thread still running when the process's statics go finds it whole.
struct Started {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<uint32_t, std::thread> threads;
    std::vector<uint32_t> finished; // ended, not yet joined

    // With mutex held. A finished thread only returns after saying so, so
    // the join is short.
    void join_finished() {
        for (const uint32_t id : finished) {
            const auto found = threads.find(id);
            if (found == threads.end())
                continue;
            found->second.join();
            threads.erase(found);
        }
        finished.clear();
    }

    ~Started() {
        // The last holder may be a thread of the table's own.
        for (auto& [id, thread] : threads)
            if (thread.joinable())
                thread.get_id() == std::this_thread::get_id() ? thread.detach() : thread.join();
    }
};

std::shared_ptr<Started> started_threads() {
    static const std::shared_ptr<Started> table = std::make_shared<Started>();
    return table;
}

void thread_procedure(std::shared_ptr<Started> table, IRunnable* runnable, uint32_t id) {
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
    std::lock_guard lock(table->mutex);
    table->finished.push_back(id);
    table->ended.notify_all();
}

} // namespace

Thread::StartResult Thread::start(IRunnable* runnable) {
    runnable->AddRef();
    const uint32_t id = new_thread_id();
    const std::shared_ptr<Started> table = started_threads();
    try {
        std::lock_guard lock(table->mutex);
        table->join_finished();
        table->threads.emplace(id, std::thread(thread_procedure, table, runnable, id));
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

bool Thread::join_all(std::chrono::milliseconds limit) {
    const std::shared_ptr<Started> table = started_threads();
    std::unique_lock lock(table->mutex);
    const bool all = table->ended.wait_for(
        lock, limit, [&] { return table->finished.size() == table->threads.size(); });
    table->join_finished();
    return all;
}
