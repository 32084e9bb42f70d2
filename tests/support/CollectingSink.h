#pragma once
// A message destination that keeps what is put on it, for the destinations a
// test hands the engine: a pipeline's report destination, the Scheduler's
// user-interface destination, the reply destination of a tickle or a
// statistics request. Create it as HvObject<CollectingSink>. Any thread may
// put; the test waits for what it expects with a time limit.

#include "foundation/IMessageDest.h"
#include "foundation/Message.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace test_support {

class CollectingSink : public IMessageDest {
public:
    static constexpr uint32_t default_limit_ms = 10000;

    void put(Message* message) override;
    void put_flush(Message* message) override { put(message); }

    // Waits until a message of class M has come; the first such, still kept
    // by the sink, or null after limit_ms.
    template <class M>
    M* wait_for(uint32_t limit_ms = default_limit_ms) {
        M* found = nullptr;
        wait_until([&] { return (found = first<M>()) != nullptr; }, limit_ms);
        return found;
    }
    // Waits until done answers true (called under the sink's lock); false
    // after limit_ms.
    bool wait_until(const std::function<bool()>& done, uint32_t limit_ms = default_limit_ms);

    // The number of messages of class M kept now.
    template <class M>
    int32_t count() {
        std::lock_guard lock(mutex_);
        return count_kept<M>();
    }
    // Waits until n messages of class M are kept; false after limit_ms.
    template <class M>
    bool wait_for_count(int32_t n, uint32_t limit_ms = default_limit_ms) {
        return wait_until([&] { return count_kept<M>() >= n; }, limit_ms);
    }
    // While blocked, every put waits until the test unblocks the sink, as a
    // full queue would keep its writer; wait_for_blocked_put tells that a
    // writer is waiting (false after limit_ms).
    void block_puts(bool blocked);
    bool wait_for_blocked_put(uint32_t limit_ms = default_limit_ms);

    // Hands every kept message over.
    std::vector<std::unique_ptr<Message>> take_all();

    // "IHvUnknown" and "IMessageDest".
    void* find_interface(const char* const& name);

protected:
    ~CollectingSink() = default;

private:
    // Under mutex_.
    template <class M>
    int32_t count_kept() {
        int32_t n = 0;
        for (const auto& message : messages_)
            n += dynamic_cast<M*>(message.get()) != nullptr ? 1 : 0;
        return n;
    }
    template <class M>
    M* first() {
        for (const auto& message : messages_)
            if (auto* typed = dynamic_cast<M*>(message.get()))
                return typed;
        return nullptr;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Message>> messages_;
    bool blocked_ = false;
    int32_t blocked_writers_ = 0;
};

} // namespace test_support
