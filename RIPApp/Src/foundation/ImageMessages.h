#pragma once
// The raster messages: one line with buffers of its own, or one frame that
// points into its producer's frame buffer. Neither is pass-through.

#include "foundation/ImageData.h"
#include "foundation/Message.h"

#include <array>
#include <cstdint>
#include <memory>

class EventGroup;

// One raster line; its buffers and their take and put operations are those
// of ImageData, and die with the message unless taken.
class ImageLineMessage : public Message, public ImageData {
public:
    explicit ImageLineMessage(int32_t pixel_count) : Message(0, false), ImageData(pixel_count) {}
};

// One frame of raster in the producer's buffer. The producer waits on its
// event before it reuses the buffer; the event is signalled once, by
// release_frame or by the destructor of the message, on whichever thread
// holds it last.
//
// A producer may give the message a holder: what its planes and its event
// belong to. The message keeps it alive until the frame is released, so a
// producer that stopped waiting (or has ended) leaves neither the event nor
// the buffer dangling under a reader.
class ImageFrameMessage : public Message {
public:
    struct Layout {
        int32_t pixels_per_line = 0;
        int32_t line_stride = 0; // bytes from one line's start to the next, in every plane
        int32_t lines = 0;
        int32_t planes = 0;       // 1 for grey, 4 otherwise
        bool interleaved = false; // plane 0 holds C, M, Y, K at 4 bytes a pixel
    };

    // planes are not owned; a one-plane and an interleaved frame use the first.
    ImageFrameMessage(uint32_t sender_id, const Layout& layout, EventGroup* producer,
                      int32_t event_index, const std::array<uint8_t*, 4>& planes,
                      std::shared_ptr<void> holder = {})
        : Message(sender_id, false), layout_(layout), producer_(producer),
          event_index_(event_index), planes_(planes), holder_(std::move(holder)) {}
    ~ImageFrameMessage() override;

    const Layout& get_layout() const { return layout_; }
    uint8_t* get_plane(int32_t index) const { return planes_.at(static_cast<size_t>(index)); }

    // Tells the producer its buffer is free and lets go of the holder, the
    // first time only; the planes must not be read afterwards.
    void release_frame();

private:
    Layout layout_;
    EventGroup* producer_;
    int32_t event_index_;
    std::array<uint8_t*, 4> planes_;
    std::shared_ptr<void> holder_;
};
