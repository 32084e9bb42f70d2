#pragma once
// The messages a processing stage's thread makes about itself: a message it
// could not handle, the failure that ended its work, and its last message.
// Each carries the stage's thread record (as Thread::start answered it) and
// the stage; the sender id is the stage's id.

#include "foundation/IRunnable.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"
#include "foundation/Thread.h"
#include "foundation/osl_exception.h"

#include <memory>
#include <string>

// A message that a stage neither handles nor passes through, wrapped for its
// pipeline. Not pass-through.
class UnknownMessageMessage : public Message {
public:
    // Takes ownership of message; the stage is not referenced.
    UnknownMessageMessage(uint32_t sender_id, Thread::StartResult thread, IRunnable* stage,
                          Message* message)
        : Message(sender_id, false), thread_(thread), stage_(stage), message_(message) {}

    Thread::StartResult get_thread() const { return thread_; }
    IRunnable* get_stage() const { return stage_; }
    // The wrapped message; the caller owns it and the wrapper keeps none.
    Message* take_message() { return message_.release(); }

private:
    Thread::StartResult thread_;
    IRunnable* stage_;
    std::unique_ptr<Message> message_;
};

// A stage failed with something that carried no text. Not pass-through. Holds
// a reference to the stage until it is destroyed.
class ExceptionMessage : public Message {
public:
    // The sender id is the stage's id, read now.
    ExceptionMessage(Thread::StartResult thread, IRunnable* stage);

    Thread::StartResult get_thread() const { return thread_; }
    IRunnable* get_stage() const { return stage_.get(); }

    // The error text; empty for a plain ExceptionMessage.
    virtual std::wstring get_text() const { return {}; }

private:
    Thread::StartResult thread_;
    InterfacePtr<IRunnable> stage_;
};

// A stage failed with an osl_exception, or with a text that became one.
// Receivers test for it before ExceptionMessage.
class RTLExceptionMessage : public ExceptionMessage {
public:
    RTLExceptionMessage(Thread::StartResult thread, IRunnable* stage, const osl_exception& error)
        : ExceptionMessage(thread, stage), error_(error.what()) {}
    RTLExceptionMessage(Thread::StartResult thread, IRunnable* stage, std::wstring text)
        : ExceptionMessage(thread, stage), error_(std::move(text)) {}

    // The copy of the exception.
    const osl_exception& get_exception() const { return error_; }
    std::wstring get_text() const override { return error_.what(); }

private:
    // The copy keeps the text, which is all an osl_exception carries to us.
    class Copy : public osl_exception {
    public:
        explicit Copy(std::wstring text) : osl_exception(std::move(text)) {}
    };
    Copy error_;
};

// The last message of every stage thread. Not pass-through; the stage is not
// referenced (it may be gone by the time the message is read).
class DoneMessage : public Message {
public:
    DoneMessage(uint32_t sender_id, Thread::StartResult thread, IRunnable* stage)
        : Message(sender_id, false), thread_(thread), stage_(stage) {}

    Thread::StartResult get_thread() const { return thread_; }
    IRunnable* get_stage() const { return stage_; }

private:
    Thread::StartResult thread_;
    IRunnable* stage_;
};
