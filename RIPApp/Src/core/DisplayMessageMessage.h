#pragma once
// A request for a message box, put into the user interface's destination by a
// thread that then waits for the answer.
//
// The waiting side and the message share one reply: the first answer given
// wins and wakes the waiter. A request that is destroyed unanswered (never
// delivered, dropped by a closed destination, or handled without an answer)
// answers its default answer, so the waiter never waits forever.

#include "foundation/Message.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The place for the answer and the event that tells it is there.
class DisplayMessageReply {
public:
    // Only the first answer counts.
    void set(int32_t answer);
    bool is_set();
    // Blocks until an answer is set, and answers it.
    int32_t wait();

private:
    std::mutex mutex_;
    std::condition_variable set_;
    bool answered_ = false;
    int32_t answer_ = 0;
};

class DisplayMessageMessage : public Message {
public:
    DisplayMessageMessage(std::wstring text, int32_t type, int32_t default_answer,
                          int32_t timeout_seconds, std::shared_ptr<DisplayMessageReply> reply);
    ~DisplayMessageMessage() override;

    const std::wstring& get_text() const { return text_; }
    // 0 OK; 1 OK and Cancel; 2 Yes and No; 3 Yes, No and Cancel.
    int32_t get_type() const { return type_; }
    int32_t get_default_answer() const { return default_answer_; }
    // 0: the box stays until it is answered.
    int32_t get_timeout_seconds() const { return timeout_seconds_; }

    // The box was closed with this answer (0 OK, 1 Cancel, 2 Yes, 3 No).
    void answer(int32_t answer);
    // The box's time-out ran out: it answers its default.
    void time_out() { answer(default_answer_); }
    // Whether the request has its answer already (the server's shut-down
    // answers every waiting request with its default).
    bool is_answered() const { return reply_ == nullptr || reply_->is_set(); }

private:
    std::wstring text_;
    int32_t type_;
    int32_t default_answer_;
    int32_t timeout_seconds_;
    std::shared_ptr<DisplayMessageReply> reply_;
};
