#include "FrameBuffer.h"

FrameBuffer::FrameBuffer(size_t size) : bytes_(new uint8_t[size]()), size_(size) {}

FrameLoan::FrameLoan(std::shared_ptr<FrameBuffer> buffer) : buffer_(std::move(buffer)) {
    buffer_->loans_.fetch_add(1, std::memory_order_relaxed);
}

FrameLoan::~FrameLoan() {
    buffer_->loans_.fetch_sub(1, std::memory_order_release);
}
