/*
 * Counts the frames still out on loan beside the memory they point into.
 */
#include "FrameBuffer.h"

FrameBuffer::FrameBuffer(size_t size)
    : owned_(new uint8_t[size]()), data_(owned_.get()), size_(size) {}

FrameBuffer::FrameBuffer(uint8_t* memory, size_t size, std::function<void()> returned)
    : data_(memory), size_(size), returned_(std::move(returned)) {}

FrameBuffer::~FrameBuffer() {
    if (returned_)
        returned_();
}

FrameLoan::FrameLoan(std::shared_ptr<FrameBuffer> buffer) : buffer_(std::move(buffer)) {
    buffer_->loans_.fetch_add(1, std::memory_order_relaxed);
}

FrameLoan::~FrameLoan() {
    // Pairs with the acquire in is_lent: whoever reads zero also sees the reader's work finished.
    buffer_->loans_.fetch_sub(1, std::memory_order_release);
}
