/*
 * Plays the user's part in a message box: handle notes what was asked, then answers, times out or
 * does nothing.
 */
#include "ScriptedMessageBox.h"

#include "core/DisplayMessageMessage.h"

namespace test_support {

ScriptedMessageBox::ScriptedMessageBox(Action action, int32_t answer)
    : action_(action), answer_(answer), window_([this](Message& m) { handle(m); }) {}

void ScriptedMessageBox::handle(Message& message) {
    auto* box = dynamic_cast<DisplayMessageMessage*>(&message);
    if (box == nullptr)
        return;
    {
        // Recorded before the box is answered, so whoever sees the answer already finds the
        // request through requests().
        std::lock_guard lock(mutex_);
        requests_.push_back({box->get_text(), box->get_type(), box->get_default_answer(),
                             box->get_timeout_seconds()});
    }
    if (action_ == Action::answer)
        box->answer(answer_);
    else if (action_ == Action::time_out)
        box->time_out();
}

std::vector<ScriptedMessageBox::Request> ScriptedMessageBox::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

} // namespace test_support
