#include "ImageMessages.h"

#include "foundation/EventGroup.h"

ImageFrameMessage::~ImageFrameMessage() {
    // A destructor never throws; a producer that has gone wrong cannot be told.
    try {
        release_frame();
    } catch (...) {
    }
}

void ImageFrameMessage::release_frame() {
    if (event_index_ == -1)
        return;
    const int32_t index = event_index_;
    event_index_ = -1;
    // The event may belong to the holder: signal it before letting go.
    const std::shared_ptr<void> holder = std::move(holder_);
    if (producer_ != nullptr)
        producer_->set(index);
}
