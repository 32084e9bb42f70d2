/*
 * Runs a three-row window down each page so that every output row is computed from unfiltered
 * input. In line mode the window is made of row buffers that change roles after each step, and
 * output runs one line behind input. In frame mode the plane is overwritten in place, so copies of
 * the rows about to be lost stand in for the originals. Both ways end in filter_row, which picks
 * the derived class's one-channel or CMYK filter.
 */
#include "NeighbourhoodFilter.h"

#include "foundation/ImageMessages.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Buffer = ImageData::Buffer;

// The line message that carries an output row on: the one given, unless it
// was made for another width than the page's.
std::unique_ptr<ImageLineMessage> carrier_for(std::unique_ptr<ImageLineMessage> line,
                                              int32_t pixels) {
    if (line->get_pixel_count() != pixels)
        line = std::make_unique<ImageLineMessage>(pixels);
    return line;
}

} // namespace

void NeighbourhoodFilter::process() {
    begin_job();
    for (;;) {
        std::unique_ptr<PageBeginMessage> page = wait_for<PageBeginMessage>();
        colour_model_ = page->get_colour_space();
        // Copied out because filter_lines still needs the size after the page message has been
        // handed on.
        geometry_ = page->get_geometry();
        handle_message(page.release());

        if (colour_model_ != page_colour_gray && colour_model_ != page_colour_cmyk)
            throw osl_logic_error(L"Sharpening is not supported for this job's color space.");
        if (line_mode_)
            filter_lines(colour_model_ == page_colour_cmyk ? RowForm::cmyk : RowForm::single);
        else
            filter_frame();
    }
}

void NeighbourhoodFilter::filter_row(RowForm form, const uint8_t* above, const uint8_t* current,
                                     const uint8_t* below, uint8_t* out, int32_t pixels) {
    if (form == RowForm::cmyk)
        filter_row_cmyk(above, current, below, out, pixels);
    else
        filter_row_single(above, current, below, out, pixels);
}

// Row y can be computed only once line y + 1 is there, so it leaves in that line's message. With
// three lines, row 0 leaves in the second message, row 1 in the third and row 2 in the first,
// which was held back.
void NeighbourhoodFilter::filter_lines(RowForm form) {
    const int32_t width = std::max(geometry_.pixels_per_line, 0);
    const int32_t height = std::max(geometry_.lines, 0);
    // A page without lines must not wait for one.
    if (height == 0)
        return;

    // The first line's message waits for the last row.
    std::unique_ptr<ImageLineMessage> first = wait_for<ImageLineMessage>();
    Buffer above;
    Buffer current = take_row(*first, form, width);
    Buffer below;
    Buffer out = new_row(form, width);
    std::unique_ptr<ImageLineMessage> carrier;

    for (int32_t y = 0; y + 1 < height; ++y) {
        carrier = wait_for<ImageLineMessage>();
        below = take_row(*carrier, form, width);
        // There is no row above only at y = 0, where the first line stands in for it.
        const uint8_t* row_above = above ? above.get() : current.get();
        filter_row(form, row_above, current.get(), below.get(), out.get(), width);
        carrier = carrier_for(std::move(carrier), width);
        put_row(*carrier, form, std::move(out));
        forward(carrier.release());
        progress_done_ = y + 1;
        // The row above is needed no more: it takes the next output.
        out = above ? std::move(above) : new_row(form, width);
        // The order of these moves matters: above has just given its buffer to out, and current
        // must be handed up before below replaces it. After y = 0, which makes one extra row, the
        // output buffers are recycled ones.
        above = std::move(current);
        current = std::move(below);
    }

    const uint8_t* row_above = above ? above.get() : current.get();
    // The last line serves as its own row below; on a page of one line all three inputs are the
    // same row.
    filter_row(form, row_above, current.get(), current.get(), out.get(), width);
    first = carrier_for(std::move(first), width);
    put_row(*first, form, std::move(out));
    forward(first.release());
    progress_done_ = height;
}

void NeighbourhoodFilter::filter_frame() {
    std::unique_ptr<ImageFrameMessage> frame = wait_for<ImageFrameMessage>();
    const ImageFrameMessage::Layout& layout = frame->get_layout();
    const RowForm form = layout.interleaved ? RowForm::cmyk : RowForm::single;
    const int32_t pixels = std::max(layout.pixels_per_line, 0);
    const int32_t lines = std::max(layout.lines, 0);
    // With a stride shorter than a row, filtering one row would write into the next before it was
    // read. A frame without lines has no rows to walk and is not checked.
    if (lines > 0 && (layout.line_stride < 0 ||
                      static_cast<size_t>(layout.line_stride) < row_bytes(form, pixels)))
        throw osl_logic_error(L"The frame's lines are longer than its line stride.");

    // Limits the count to the four planes a frame can hold: 6 becomes 4, a negative count 0.
    const int32_t planes = layout.interleaved ? 1 : std::clamp(layout.planes, 0, 4);
    for (int32_t p = 0; p < planes; ++p)
        if (uint8_t* plane = frame->get_plane(p))
            filter_plane(form, plane, pixels, lines, static_cast<size_t>(layout.line_stride));
    forward(frame.release());
}

void NeighbourhoodFilter::filter_plane(RowForm form, uint8_t* plane, int32_t pixels, int32_t lines,
                                       size_t stride) {
    if (lines == 0 || pixels == 0)
        return;
    const size_t bytes = row_bytes(form, pixels);
    // Unfiltered copies of the rows above and at y, since y - 1 and y are
    // overwritten in place; the row below is still unfiltered in the frame.
    std::vector<uint8_t> above(plane, plane + bytes);
    // Both copies start as row 0, so the first row sees itself as the row above.
    std::vector<uint8_t> current = above;
    for (int32_t y = 0; y < lines; ++y) {
        uint8_t* row = plane + static_cast<size_t>(y) * stride;
        const bool last = y + 1 == lines;
        // On the last row the copy is used, because the row in the frame is the one being written.
        const uint8_t* below = last ? current.data() : row + stride;
        filter_row(form, above.data(), current.data(), below, row, pixels);
        if (!last) {
            // After the swap, above holds row y unfiltered, and the older copy is overwritten with
            // row y + 1 before the next pass filters that row in the frame.
            std::swap(above, current);
            std::memcpy(current.data(), row + stride, bytes);
        }
    }
}
