#pragma once
// A stand-in for the user interface's window: registers as a UI receiver and
// handles what is posted to it on a thread of its own, as the window's
// thread would. Each message is recorded and destroyed there, after the
// optional handler has seen it.

#include "platform/UiPost.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Message;

namespace test_support {

class CollectingUiReceiver : public platform::IUiReceiver {
public:
    struct Handled {
        uint32_t message_id = 0;
        uintptr_t wparam = 0;
        std::string type; // the message's class, as typeid names it
        uint32_t sender_id = 0;
        std::thread::id handled_on; // the receiver's thread
    };

    // Called on the receiver's thread with each message before it is destroyed.
    using Handler = std::function<void(Message&)>;

    // Registers itself and starts its thread.
    explicit CollectingUiReceiver(Handler handler = {});
    // Unregisters, stops the thread and destroys what it did not handle.
    ~CollectingUiReceiver();

    platform::WindowHandle window() const { return window_; }
    std::thread::id thread_id() const { return thread_.get_id(); }

    // While set, post refuses every message, as a failing post would.
    void refuse_posts(bool refuse);

    // Waits until count messages have been handled; false after timeout_ms.
    bool wait_for(size_t count, uint32_t timeout_ms = 10000);
    std::vector<Handled> handled();

    bool post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

private:
    struct Posted {
        uint32_t message_id;
        uintptr_t wparam;
        Message* message;
    };
    void loop();

    const Handler handler_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Posted> posted_;
    std::vector<Handled> handled_;
    bool stopping_ = false;
    bool refuse_ = false;
    std::thread thread_;
    platform::WindowHandle window_ = 0;
};

} // namespace test_support
