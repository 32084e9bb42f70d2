/*
 * Turns each page's run of lines into one frame, in a fixed order: plan the layout and find a
 * buffer, take exactly as many lines as the page announces, lend the frame out, then pass on the
 * page's end. The colour model and row stride are kept as members between these steps, and the
 * stride also carries over from page to page. Whether a buffer can be filled again is decided from
 * the loan's state and from returned_, which lend sets for the next page's buffer_for.
 */
#include "LinesToFramePoG.h"

#include "foundation/ImageMessages.h"
#include "foundation/osl_exception.h"
#include "rip/raster/RasterRows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t cmyk_planes = 4;
// Far beyond any press sheet; keeps every size below in 64 bits.
constexpr uint64_t max_frame_pixels = uint64_t{1} << 40;

} // namespace

void LinesToFramePoG::set_frame_buffer(int32_t /*job_id*/, bool planar,
                                       std::shared_ptr<FrameBuffer> frame_buffer) {
    planar_ = planar;
    frame_buffer_ = std::move(frame_buffer);
}

void LinesToFramePoG::process() {
    begin_job();
    for (;;) {
        std::unique_ptr<PageBeginMessage> page = wait_for<PageBeginMessage>();
        colour_model_ = page->get_colour_space();
        // The model and geometry are read before release() gives the page message away.
        Frame frame = plan_frame(page->get_geometry());
        handle_message(page.release());

        collect_lines(frame);
        std::unique_ptr<PageEndMessage> end = wait_for<PageEndMessage>();
        lend(frame);
        handle_message(end.release());
    }
}

LinesToFramePoG::Frame LinesToFramePoG::plan_frame(const PageGeometry& geometry) {
    Frame frame;
    ImageFrameMessage::Layout& layout = frame.layout;
    layout.pixels_per_line = std::max(geometry.pixels_per_line, 0);
    layout.lines = std::max(geometry.lines, 0);
    const auto width = static_cast<uint64_t>(layout.pixels_per_line);
    const auto height = static_cast<uint64_t>(layout.lines);
    // Both factors are below 2^31, so the product cannot overflow 64 bits.
    if (width * height > max_frame_pixels)
        throw osl_logic_error(L"The page is too large for a frame.");

    if (colour_model_ == page_colour_gray)
        row_stride_ = layout.pixels_per_line;
    else if (colour_model_ == page_colour_cmyk)
        row_stride_ = planar_ ? layout.pixels_per_line : 4 * layout.pixels_per_line;
    layout.line_stride = row_stride_;
    layout.planes = colour_model_ == page_colour_gray ? 1 : cmyk_planes;
    layout.interleaved = !planar_;

    // The whole extent the frame describes, so that no reader of it can pass
    // the buffer's end, whatever stride an earlier page left.
    const bool four_planes = layout.planes == cmyk_planes && planar_;
    // For a CMYK page of 1000 x 500, planar gives rows of 1000, a plane offset of 500,000 and an
    // extent of 1,500,000 + 500,000; interleaved gives 500 rows of 4000. Both come to 2,000,000
    // bytes. A larger stride left by an earlier page widens the rows counted here.
    const uint64_t row_bytes =
        std::max<uint64_t>(static_cast<uint64_t>(std::max(row_stride_, 0)),
                           four_planes || layout.planes == 1 ? width : 4 * width);
    frame.plane_offset = four_planes ? static_cast<size_t>(width * height) : 0;
    frame.extent = static_cast<size_t>((four_planes ? 3 * width * height : 0) + height * row_bytes);
    frame.buffer = buffer_for(frame.extent);
    // Clears just the extent; a larger buffer keeps old bytes beyond it, outside the layout.
    std::memset(frame.buffer->data(), 0, frame.extent);
    return frame;
}

// A released frame's loan may still be held for a moment by its reader, so the buffer could yet
// count as lent; returned_ lets it be used all the same.
bool LinesToFramePoG::is_free(const std::shared_ptr<FrameBuffer>& buffer) const {
    return buffer.get() == returned_ || !buffer->is_lent();
}

// Tries the pipeline's buffer, then the stage's own, then makes a new one. Replacing own_buffer_
// drops only this stage's share, so a reader still holding the old one keeps it alive.
std::shared_ptr<FrameBuffer> LinesToFramePoG::buffer_for(size_t bytes) {
    for (const std::shared_ptr<FrameBuffer>* candidate : {&frame_buffer_, &own_buffer_})
        if (*candidate && (*candidate)->size() >= bytes && is_free(*candidate))
            return *candidate;
    // Otherwise returned_ could keep the address of a freed buffer, which a later one might be
    // given.
    if (own_buffer_.get() == returned_)
        returned_ = nullptr;
    own_buffer_ = std::make_shared<FrameBuffer>(bytes);
    return own_buffer_;
}

void LinesToFramePoG::collect_lines(Frame& frame) {
    const ImageFrameMessage::Layout& layout = frame.layout;
    const int32_t width = layout.pixels_per_line;
    const auto stride = static_cast<size_t>(std::max(row_stride_, 0));
    const bool copies = colour_model_ == page_colour_gray || colour_model_ == page_colour_cmyk;
    const RowForm form = colour_model_ == page_colour_gray ? RowForm::single : RowForm::cmyk;
    uint8_t* base = frame.buffer->data();

    for (int32_t i = 0; i < layout.lines; ++i) {
        // Lines of other colour models are taken too, and dropped, so that the page's end is the
        // next thing to wait for.
        std::unique_ptr<ImageLineMessage> line = wait_for<ImageLineMessage>();
        if (copies) {
            const ImageData::Buffer row = take_row(*line, form, width);
            uint8_t* target = base + static_cast<size_t>(i) * stride;
            if (form == RowForm::cmyk && planar_) {
                // Plane by plane, so that each plane's row is written in one run.
                for (size_t k = 0; k < cmyk_planes; ++k) {
                    uint8_t* plane_row = target + k * frame.plane_offset;
                    for (size_t j = 0; j < static_cast<size_t>(width); ++j)
                        plane_row[j] = row[j * cmyk_planes + k];
                }
            } else {
                std::memcpy(target, row.get(), row_bytes(form, width));
            }
        }
        progress_done_ = i + 1;
    }
}

void LinesToFramePoG::lend(const Frame& frame) {
    std::array<uint8_t*, 4> planes{};
    uint8_t* base = frame.buffer->data();
    const int32_t plane_count = frame.layout.planes == cmyk_planes && planar_ ? cmyk_planes : 1;
    for (int32_t k = 0; k < plane_count; ++k)
        planes[static_cast<size_t>(k)] = base + static_cast<size_t>(k) * frame.plane_offset;

    // This local share keeps the release event alive for the wait below, even if the reader has
    // already dropped the message.
    auto loan = std::make_shared<FrameLoan>(frame.buffer);
    // Cleared before the frame goes out, so that a timeout leaves no buffer marked as returned.
    returned_ = nullptr;
    forward(new ImageFrameMessage(id_, frame.layout, &loan->released(), 0, planes, loan));
    if (loan->released().wait(release_time_limit_ms_) >= 0)
        returned_ = frame.buffer.get();
    // Not released in time: the reader's hold on the loan keeps the buffer
    // lent, so the next page goes elsewhere.
}
