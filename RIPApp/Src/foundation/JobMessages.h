#pragma once
// The messages that frame a job's data in a pipeline and control its stages.
// None owns anything beyond its own fields.

#include "foundation/Message.h"

#include <cstdint>
#include <string>

// Opens one job's data. Pass-through.
class JobBeginMessage : public Message {
public:
    JobBeginMessage(uint32_t sender_id, int32_t job_id, std::wstring path)
        : Message(sender_id, true), job_id_(job_id), path_(std::move(path)) {}

    int32_t get_job_id() const { return job_id_; }
    // The job's spool file path, or the stream's name.
    const std::wstring& get_path() const { return path_; }

private:
    int32_t job_id_;
    std::wstring path_;
};

// Closes one job's data; a stage that meets it in its default handling
// forwards it and ends. Pass-through when a reader stage makes it.
class JobEndMessage : public Message {
public:
    explicit JobEndMessage(uint32_t sender_id = 0, bool pass_through = false)
        : Message(sender_id, pass_through) {}
};

// The spool writer's news that a job's data can be read: the bytes written
// so far, or the length of the block that followed the first announcement.
// Not pass-through.
class JobDataAvailableMessage : public Message {
public:
    JobDataAvailableMessage(uint32_t sender_id, int64_t byte_count)
        : Message(sender_id, false), byte_count_(byte_count) {}

    int64_t get_byte_count() const { return byte_count_; }

private:
    int64_t byte_count_;
};

// The job is given up; it runs down the chain ahead of the job's end.
// Pass-through when a pipeline makes it.
class CancelMessage : public Message {
public:
    explicit CancelMessage(uint32_t sender_id = 0, bool pass_through = false)
        : Message(sender_id, pass_through) {}
};

// Ends the thread of the stage or component that receives it; destroyed, not
// forwarded.
class StopMessage : public Message {
public:
    explicit StopMessage(uint32_t sender_id = 0) : Message(sender_id, false) {}
};
