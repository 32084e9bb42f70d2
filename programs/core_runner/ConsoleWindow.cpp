/*
 * Posted messages wait in a queue under one mutex until the window's own thread deletes them;
 * those left at closing are deleted by the destructor after the join.
 */
#include "ConsoleWindow.h"

#include "foundation/Message.h"

#include <memory>

ConsoleWindow::ConsoleWindow() : thread_([this] { loop(); }) {
    handle_ = platform::register_ui_receiver(this);
}

ConsoleWindow::~ConsoleWindow() {
    platform::unregister_ui_receiver(handle_);
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    posted_.notify_all();
    thread_.join();
    for (Message* message : queue_)
        delete message;
}

bool ConsoleWindow::post(uint32_t, uintptr_t, intptr_t lparam) {
    std::lock_guard lock(mutex_);
    if (closing_)
        return false;
    queue_.push_back(reinterpret_cast<Message*>(lparam));
    posted_.notify_one();
    return true;
}

void ConsoleWindow::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // Closing wins over a filled queue, so the destructor deletes the rest.
        if (closing_)
            return;
        std::unique_ptr<Message> message(queue_.front());
        queue_.pop_front();
        // The message is destroyed without the lock, so post is not held up meanwhile.
        lock.unlock();
        message.reset();
        lock.lock();
    }
}
