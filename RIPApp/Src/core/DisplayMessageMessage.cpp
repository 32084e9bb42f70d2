/*
 * Carries one answer from whichever thread gives it to the thread blocked in wait. The mutex
 * guards the flag and the value together, so a waiter that sees the flag also sees its answer.
 */
#include "core/DisplayMessageMessage.h"

void DisplayMessageReply::set(int32_t answer) {
    std::lock_guard lock(mutex_);
    if (answered_)
        return;
    answered_ = true;
    answer_ = answer;
    set_.notify_all();
}

bool DisplayMessageReply::is_set() {
    std::lock_guard lock(mutex_);
    return answered_;
}

int32_t DisplayMessageReply::wait() {
    std::unique_lock lock(mutex_);
    // The predicate lets an answer set before the wait return at once, and sends a spurious
    // wake-up back to sleep.
    set_.wait(lock, [this] { return answered_; });
    return answer_;
}

DisplayMessageMessage::DisplayMessageMessage(std::wstring text, int32_t type,
                                             int32_t default_answer, int32_t timeout_seconds,
                                             std::shared_ptr<DisplayMessageReply> reply)
    : text_(std::move(text)), type_(type), default_answer_(default_answer),
      timeout_seconds_(timeout_seconds), reply_(std::move(reply)) {}

// After an earlier answer this set changes nothing.
DisplayMessageMessage::~DisplayMessageMessage() {
    if (reply_)
        reply_->set(default_answer_);
}

void DisplayMessageMessage::answer(int32_t answer) {
    if (reply_)
        reply_->set(answer);
}
