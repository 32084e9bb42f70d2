#pragma once
// A stand-in for the user interface's message boxes: a window (a UI receiver
// with a thread of its own, as the user-interface thread) that handles each
// DisplayMessageMessage posted to it by a scripted action, records the
// request and destroys the message, as the view's handler does.

#include "platform/UiPost.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Message;

namespace test_support {

class ScriptedMessageBox : public platform::IUiReceiver {
public:
    enum class Action { answer, time_out, ignore };

    struct Request {
        std::wstring text;
        int32_t type = 0;
        int32_t default_answer = 0;
        int32_t timeout_seconds = 0;
    };

    // Every box is answered with answer, closes on its time-out, or is
    // destroyed without an answer.
    explicit ScriptedMessageBox(Action action, int32_t answer = 0);
    ~ScriptedMessageBox();

    platform::WindowHandle window() const { return window_; }
    std::thread::id thread_id() const { return thread_.get_id(); }

    std::vector<Request> requests();

    bool post(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

private:
    void loop();

    const Action action_;
    const int32_t answer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Message*> posted_;
    std::vector<Request> requests_;
    bool stopping_ = false;
    std::thread thread_;
    platform::WindowHandle window_ = 0;
};

} // namespace test_support
