#pragma once
// LinesToFramePoG: collects the image lines of each page into a frame buffer
// and hands the page on as one ImageFrameMessage, so that stages working on
// whole frames can follow stages working on lines.
//
// Per page: the PageBeginMessage passes on; the buffer is zeroed over the
// whole frame; each of the page's lines is copied to its row (a line longer
// than the page is cut, a shorter one leaves the rest of its row 0); at the
// PageEndMessage the frame goes to the destination and the stage waits for
// its release before it passes the PageEndMessage on.
//
// Layout: grey pages are one plane, row stride the width. CMYK pages are four
// planes of width x height bytes each (planar, as the pipeline asks), or one
// interleaved plane of 4 x width bytes a row. A page of any other colour
// model gives a zeroed frame of four channels with the previous page's row
// stride.
//
// The frame buffer follows the lending rule of FrameBuffer.h: the stage fills
// the pipeline's buffer while that is large enough for the page and not lent;
// otherwise (no buffer, a page larger than it, or a frame of it not released
// within the time limit) a buffer of its own, which it keeps for later pages
// on the same terms. A reader that holds a frame past the time limit keeps its
// buffer alive and unwritten until it lets go.
//
// Threads: set_frame_buffer before the stage starts; the rest on its thread.

#include "rip/raster/FrameBuffer.h"
#include "rip/raster/RasterStage.h"

#include "foundation/ImageMessages.h"
#include "foundation/PageMessages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class LinesToFramePoG : public RasterStage {
public:
    static constexpr uint32_t default_release_time_limit_ms = 600000;

    explicit LinesToFramePoG(uint32_t release_time_limit_ms = default_release_time_limit_ms)
        : release_time_limit_ms_(release_time_limit_ms) {}

    // The job id is the pipeline's and not used here; planar chooses four
    // planes for CMYK pages over one interleaved plane.
    void set_frame_buffer(int32_t job_id, bool planar, std::shared_ptr<FrameBuffer> frame_buffer);

    void process() override;

private:
    struct Frame {
        std::shared_ptr<FrameBuffer> buffer;
        ImageFrameMessage::Layout layout;
        size_t plane_offset = 0; // from one plane to the next; 0 for one plane
        size_t extent = 0;       // bytes from the start to the end of the last plane
    };

    Frame plan_frame(const PageGeometry& geometry);
    std::shared_ptr<FrameBuffer> buffer_for(size_t bytes);
    bool is_free(const std::shared_ptr<FrameBuffer>& buffer) const;
    void collect_lines(Frame& frame);
    // Sends the frame and waits for its release, at most the time limit.
    void lend(const Frame& frame);

    uint32_t release_time_limit_ms_;
    bool planar_ = true;
    std::shared_ptr<FrameBuffer> frame_buffer_; // the pipeline's
    std::shared_ptr<FrameBuffer> own_buffer_;
    // The buffer whose last frame came back in time; only compared.
    const FrameBuffer* returned_ = nullptr;
    int32_t colour_model_ = 0;
    int32_t row_stride_ = 0;
};
