/*
 * Keeps the messages put on it from any thread and lets a test wait for them. One condition
 * variable serves both waiting tests and held writers, so each change wakes all of them and each
 * rechecks its own condition.
 */
#include "support/CollectingSink.h"

#include "foundation/HvObject.h"

namespace test_support {

void CollectingSink::put(Message* message) {
    std::unique_ptr<Message> owned(message);
    if (!owned)
        return;
    std::unique_lock lock(mutex_);
    if (blocked_) {
        ++blocked_writers_;
        changed_.notify_all();
        // The wait gives up the mutex, so the test can still unblock; the message is kept only
        // afterwards.
        changed_.wait(lock, [this] { return !blocked_; });
        --blocked_writers_;
    }
    messages_.push_back(std::move(owned));
    changed_.notify_all();
}

void CollectingSink::block_puts(bool blocked) {
    std::lock_guard lock(mutex_);
    blocked_ = blocked;
    changed_.notify_all();
}

bool CollectingSink::wait_for_blocked_put(uint32_t limit_ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                             [this] { return blocked_writers_ > 0; });
}

// done runs with the mutex held, so it must not call count or take_all, which lock it again.
bool CollectingSink::wait_until(const std::function<bool()>& done, uint32_t limit_ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(limit_ms), done);
}

// Pointers that wait_for gave out now belong to the returned vector.
std::vector<std::unique_ptr<Message>> CollectingSink::take_all() {
    std::vector<std::unique_ptr<Message>> taken;
    std::lock_guard lock(mutex_);
    taken.swap(messages_);
    return taken;
}

void* CollectingSink::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name))
        return static_cast<IMessageDest*>(this);
    return nullptr;
}

} // namespace test_support
