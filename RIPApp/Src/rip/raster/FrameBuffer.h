#pragma once
// FrameBuffer: the memory of one page that a stage fills and lends downstream
// in ImageFrameMessages, and the rule that keeps it from being written under
// a reader.
//
// The rule: a buffer is lent from the moment a frame of it is made until that
// frame is released (ImageFrameMessage::release_frame, or the message's end)
// and the lender has stopped waiting for it. Nothing writes into a lent
// buffer. The stage that lent it waits for the release up to a time limit; a
// frame not released in time stays the reader's, and the stage fills another
// buffer from then on (LinesToFramePoG). Whoever hands a buffer to the next
// job (the interpreter environment, beside its busy flag) hands it out only
// while is_lent() is false.
//
// Each lending is a FrameLoan, which the frame message holds: it carries the
// event the release signals and keeps the buffer's memory alive, so a reader
// may outlive the stage, the pipeline and the environment's own hold.
//
// A buffer may also stand for memory it does not own, such as the
// interpreter's whole-page frame area: its owner keeps that memory as it is
// until the buffer is destroyed, which tells it so through its returned
// call. As every stage, frame and pipeline that uses the buffer holds it
// through a shared_ptr, that is when the last of them has let go.
//
// Threads: is_lent from any thread; data and lend from the one thread that
// fills the buffer; a loan's event is signalled from the reader's thread;
// returned runs on the thread of the last holder.

#include "foundation/EventGroup.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class FrameBuffer {
public:
    // size bytes, zeroed.
    explicit FrameBuffer(size_t size);
    // The size bytes at memory, which stay their owner's; returned (which
    // must not throw) is called once when the buffer is destroyed.
    FrameBuffer(uint8_t* memory, size_t size, std::function<void()> returned);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

    // True while some frame lent from the buffer may still be read.
    bool is_lent() const { return loans_.load(std::memory_order_acquire) > 0; }

private:
    friend class FrameLoan;

    std::unique_ptr<uint8_t[]> owned_;
    uint8_t* data_;
    size_t size_;
    std::function<void()> returned_;
    std::atomic<int32_t> loans_{0};
};

// One lending of a buffer: made by the lender for one frame message, which
// holds it as its holder; the buffer counts as lent until every holder of the
// loan has let go.
class FrameLoan {
public:
    explicit FrameLoan(std::shared_ptr<FrameBuffer> buffer);
    ~FrameLoan();
    FrameLoan(const FrameLoan&) = delete;
    FrameLoan& operator=(const FrameLoan&) = delete;

    // Event 0 is signalled when the frame is released.
    EventGroup& released() { return released_; }
    FrameBuffer& buffer() { return *buffer_; }

private:
    std::shared_ptr<FrameBuffer> buffer_;
    EventGroup released_{1};
};
