#pragma once
// A stand-in for the user interface's message boxes: a window with a thread of
// its own (as the user-interface thread) that handles each
// DisplayMessageMessage posted to it by a scripted action and records the
// request, before the message is destroyed as the view's handler does.

#include "support/CollectingUiReceiver.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class ScriptedMessageBox {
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

    platform::WindowHandle window() const { return window_.window(); }
    std::thread::id thread_id() const { return window_.thread_id(); }

    std::vector<Request> requests();

private:
    void handle(Message& message);

    const Action action_;
    const int32_t answer_;
    std::mutex mutex_;
    std::vector<Request> requests_;
    CollectingUiReceiver window_; // last: its thread stops before the rest goes
};

} // namespace test_support
