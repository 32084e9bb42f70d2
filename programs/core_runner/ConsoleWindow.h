#pragma once
// The runner's stand-in for the main window: the user interface's message
// destination posts to it, and its own thread takes each message and
// destroys it, as the window's handler does after handling one.

#include "platform/UiPost.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class Message;

class ConsoleWindow : public platform::IUiReceiver {
public:
    ConsoleWindow();
    // Unregisters, then destroys what was not yet handled.
    ~ConsoleWindow();

    platform::WindowHandle handle() const { return handle_; }
    bool post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message*> queue_;
    bool closing_ = false;
    std::thread thread_;
    platform::WindowHandle handle_ = 0;
};
