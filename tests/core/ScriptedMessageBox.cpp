#include "ScriptedMessageBox.h"

#include "core/DisplayMessageMessage.h"

#include <memory>

namespace test_support {

ScriptedMessageBox::ScriptedMessageBox(Action action, int32_t answer)
    : action_(action), answer_(answer), thread_([this] { loop(); }) {
    window_ = platform::register_ui_receiver(this);
}

ScriptedMessageBox::~ScriptedMessageBox() {
    platform::unregister_ui_receiver(window_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
    for (Message* message : posted_)
        delete message;
}

bool ScriptedMessageBox::post(uint32_t, uintptr_t, intptr_t lparam) {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return false;
    posted_.push_back(reinterpret_cast<Message*>(lparam));
    changed_.notify_all();
    return true;
}

void ScriptedMessageBox::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !posted_.empty(); });
        if (stopping_)
            return;
        std::unique_ptr<Message> message(posted_.front());
        posted_.pop_front();
        lock.unlock();
        if (auto* box = dynamic_cast<DisplayMessageMessage*>(message.get())) {
            Request request{box->get_text(), box->get_type(), box->get_default_answer(),
                            box->get_timeout_seconds()};
            if (action_ == Action::answer)
                box->answer(answer_);
            else if (action_ == Action::time_out)
                box->time_out();
            std::lock_guard record(mutex_);
            requests_.push_back(std::move(request));
        }
        message.reset();
        lock.lock();
    }
}

std::vector<ScriptedMessageBox::Request> ScriptedMessageBox::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

} // namespace test_support
