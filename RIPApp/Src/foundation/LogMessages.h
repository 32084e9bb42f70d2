#pragma once
// The messages by which a log tells its listeners that it changed. Both carry
// the log's kind (LogFile::system_log_kind or job_log_kind) so the user
// interface knows which log to refresh. Sender id 0, not pass-through; they
// own nothing beyond their fields.

#include "foundation/LogFile.h"
#include "foundation/Message.h"

#include <cstdint>

// A line was added; index counts from 0.
class LogFile::AddMessage : public Message {
public:
    AddMessage(int32_t kind, int32_t index) : Message(0, false), kind_(kind), index_(index) {}

    int32_t get_kind() const { return kind_; }
    int32_t get_index() const { return index_; }

private:
    int32_t kind_;
    int32_t index_;
};

// The log was emptied.
class LogFile::ClearMessage : public Message {
public:
    explicit ClearMessage(int32_t kind) : Message(0, false), kind_(kind) {}

    int32_t get_kind() const { return kind_; }

private:
    int32_t kind_;
};
