/*
 * Queues posted messages and handles them one at a time on its own thread. An accepted message
 * belongs to the receiver, which destroys it after the handler has run or, if it is still queued
 * at the end, in the destructor.
 */
#include "support/CollectingUiReceiver.h"

#include "foundation/Message.h"

#include <chrono>
#include <typeinfo>

namespace test_support {

CollectingUiReceiver::CollectingUiReceiver(Handler handler)
    : handler_(std::move(handler)), thread_([this] { loop(); }) {
    window_ = platform::register_ui_receiver(this);
}

CollectingUiReceiver::~CollectingUiReceiver() {
    // Unregister, flag, then join: once the thread has ended and post refuses, the leftovers can
    // be freed without the lock.
    platform::unregister_ui_receiver(window_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
    for (const Posted& p : posted_)
        delete p.message;
}

void CollectingUiReceiver::refuse_posts(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_ = refuse;
}

bool CollectingUiReceiver::post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) {
    std::lock_guard lock(mutex_);
    // On false the message stays with the caller.
    if (refuse_ || stopping_)
        return false;
    posted_.push_back({message_id, wparam, reinterpret_cast<Message*>(lparam)});
    changed_.notify_all();
    return true;
}

void CollectingUiReceiver::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !posted_.empty(); });
        if (stopping_)
            return;
        const Posted p = posted_.front();
        posted_.pop_front();
        // The class and sender are read now because the message is gone before the record is
        // stored.
        Handled h{p.message_id, p.wparam, p.message ? typeid(*p.message).name() : "",
                  p.message ? p.message->get_sender_id() : 0, std::this_thread::get_id()};
        // Unlocked, so that the handler may post here or call handled without deadlock.
        lock.unlock();
        if (handler_ && p.message)
            handler_(*p.message);
        delete p.message; // the window's handler owns what it receives
        lock.lock();
        // Recorded after the destruction, so wait_for(3) returning true means three messages are
        // already gone.
        handled_.push_back(std::move(h));
        changed_.notify_all();
    }
}

bool CollectingUiReceiver::wait_for(size_t count, uint32_t timeout_ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                             [&] { return handled_.size() >= count; });
}

std::vector<CollectingUiReceiver::Handled> CollectingUiReceiver::handled() {
    std::lock_guard lock(mutex_);
    return handled_;
}

} // namespace test_support
