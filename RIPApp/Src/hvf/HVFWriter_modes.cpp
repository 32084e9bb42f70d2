// The image data of the page modes: composite pages (grey and CMYK) from a
// frame or from lines through the page's compression, and separated pages
// PackBits-coded plate by plate.
#include "hvf/HVFWriter.h"

#include "foundation/ImageMessages.h"
#include "foundation/LineBufferPool.h"
#include "foundation/OrderedWork.h"
#include "foundation/PageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/ImageChecks_private.h"
#include "hvf/PackBits.h"
#include "hvf/RasterTexts_private.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::wstring_view, 4> process_names = {L"Cyan", L"Magenta", L"Yellow",
                                                            L"Black"};
constexpr int32_t separation_plane = 4; // where separated lines carry their plate

// A line of zeros (no ink) for a line message that lacks the buffer asked for.
ImageData::Buffer blank_line(size_t bytes) {
    return ImageData::Buffer(new uint8_t[bytes]());
}

} // namespace

void HVFWriter::write_composite_frame() {
    add_page_tags(0, L"");
    progress_total_ = page_.lines;
    std::unique_ptr<ImageFrameMessage> frame = next_of<ImageFrameMessage>();
    check_image_frame(*frame, page_.width, page_.lines, bytes_per_pixel());
    const ImageFrameMessage::Layout& layout = frame->get_layout();
    const size_t stride = size_t(layout.line_stride);
    const size_t width = size_t(page_.width);
    const bool planar_cmyk = page_.mode == hvf_mode_cmyk && !layout.interleaved;
    if (planar_cmyk && page_.own_coding) {
        write_planar_strips(*frame);
        frame->release_frame();
        return;
    }
    // The compression takes whole CMYK pixels: a planar frame's lines are
    // interleaved into one strip's worth of rows, reused strip after strip.
    std::vector<uint8_t> strip_rows(planar_cmyk ? size_t(page_.rows_per_strip) * width * 4 : 0);
    for (int32_t i = 0; i < page_.lines; ++i) {
        const size_t start = size_t(i) * stride;
        if (planar_cmyk) {
            uint8_t* line = strip_rows.data() + size_t(page_.collected) * width * 4;
            const uint8_t* c = frame->get_plane(0) + start;
            const uint8_t* m = frame->get_plane(1) + start;
            const uint8_t* y = frame->get_plane(2) + start;
            const uint8_t* k = frame->get_plane(3) + start;
            for (size_t p = 0; p < width; ++p) {
                line[p * 4] = c[p];
                line[p * 4 + 1] = m[p];
                line[p * 4 + 2] = y[p];
                line[p * 4 + 3] = k[p];
            }
            collect(line, nullptr);
        } else {
            collect(frame->get_plane(0) + start, nullptr);
        }
    }
    if (page_.collected > 0)
        compress_strip();
    frame->release_frame();
}

void HVFWriter::write_planar_strips(const ImageFrameMessage& frame) {
    // A CMYK line is coded as its C, M, Y and K rows, which are the planes'
    // rows as they stand: no interleaving on the way. The whole page is
    // there, so its strips are coded on several threads at once and written
    // in order. A strip of text takes longer than one of paper, and a slot
    // waits for the strips before it to be written: three slots a thread
    // keep the threads coding while one of them is on a long strip.
    const size_t stride = size_t(frame.get_layout().line_stride);
    const unsigned helpers = helpers_beside_a_stage();
    const size_t slots = 3 * size_t(helpers) + 2;
    if (coding_slots_.size() < slots)
        coding_slots_.resize(slots);
    std::vector<int32_t> coded(slots, 0);
    for (size_t s = 0; s < slots; ++s)
        if (coding_slots_[s].size() < page_.strip_buffer.size())
            coding_slots_[s].resize(page_.strip_buffer.size());
    const auto first_line = [this](size_t strip) { return int32_t(strip) * page_.rows_per_strip; };
    const auto lines_in = [&](size_t strip) {
        return std::min(page_.rows_per_strip, page_.lines - first_line(strip));
    };
    const auto code = [&](size_t strip, size_t slot) {
        uint8_t* const begin = coding_slots_[slot].data();
        uint8_t* out = begin;
        for (int32_t i = first_line(strip), end = i + lines_in(strip); i < end; ++i)
            for (int32_t c = 0; c < 4; ++c) {
                const uint8_t* row = frame.get_plane(c) + size_t(i) * stride;
                packbits_encode(row, out, page_.width);
            }
        coded[slot] = int32_t(out - begin);
    };
    const auto write = [&](size_t strip, size_t slot) {
        write_strip(0, coding_slots_[slot].data(), coded[slot]);
        progress_done_ += lines_in(strip);
    };
    run_in_order(size_t(page_.strips), helpers, slots, code, write);
}

void HVFWriter::write_composite_lines() {
    add_page_tags(0, L"");
    progress_total_ = page_.lines;
    const bool cmyk = page_.mode == hvf_mode_cmyk;
    for (int32_t i = 0; i < page_.lines; ++i) {
        std::unique_ptr<ImageLineMessage> line = next_of<ImageLineMessage>();
        check_image_line(*line, page_.width);
        ImageData::Buffer data = cmyk ? line->take_cmyk() : line->take_gray();
        const size_t bytes = size_t(page_.width) * size_t(bytes_per_pixel());
        // A line as wide as its page has a buffer of the page's row size.
        const size_t data_bytes = data && line->get_pixel_count() == page_.width ? bytes : 0;
        if (!data)
            data = blank_line(bytes);
        line.reset();
        uint8_t* row = data.get();
        collect(row, std::move(data), data_bytes);
    }
    if (page_.collected > 0)
        compress_strip();
}

void HVFWriter::collect(uint8_t* line, ImageData::Buffer owned, size_t owned_bytes) {
    const auto at = size_t(page_.collected++);
    page_.rows[at] = line;
    page_.owned_rows[at] = std::move(owned);
    page_.owned_bytes[at] = owned_bytes;
    ++progress_done_;
    if (page_.collected == page_.rows_per_strip)
        compress_strip();
}

void HVFWriter::compress_strip() {
    int32_t length = 0;
    uint8_t* out = page_.strip_buffer.data();
    if (page_.mode == hvf_mode_cmyk)
        page_.compression->CompressCMYK(page_.width, page_.collected, page_.rows.data(), out,
                                        &length);
    else
        page_.compression->CompressGray(page_.width, page_.collected, page_.rows.data(), out,
                                        &length);
    write_strip(0, length);
    for (int32_t i = 0; i < page_.collected; ++i) {
        page_.rows[size_t(i)] = nullptr;
        line_buffers::give(std::move(page_.owned_rows[size_t(i)]), page_.owned_bytes[size_t(i)]);
    }
    page_.collected = 0;
}

void HVFWriter::write_separations() {
    std::array<bool, 4> received{};
    for (;;) {
        Message* message = next_message(source_.get());
        if (auto* end = dynamic_cast<PageEndMessage*>(message)) {
            // The process plates that did not come get blank IFDs of their own.
            for (uint32_t ifd = 0; ifd < received.size(); ++ifd)
                if (!page_.tables[ifd])
                    add_page_tags(ifd, L"");
            end_page(std::unique_ptr<PageEndMessage>(end));
            return;
        }
        auto* begin = dynamic_cast<SeparationBeginMessage*>(message);
        if (begin == nullptr) {
            handle_message(message);
            continue;
        }
        const std::wstring name = begin->get_separation_name();
        delete begin;
        write_separation(name);
    }
}

uint32_t HVFWriter::separation_ifd(const std::wstring& name) {
    for (uint32_t i = 0; i < process_names.size(); ++i)
        if (name == process_names[i])
            return i;
    if (page_.next_spot_ifd >= hvf_max_separations)
        throw osl_runtime_error(get_text(raster_text::too_many_separations));
    return page_.next_spot_ifd++;
}

void HVFWriter::write_separation(const std::wstring& name) {
    const uint32_t ifd = separation_ifd(name);
    add_page_tags(ifd, name);
    page_.next_strip = 0;
    progress_done_ = 0;
    progress_total_ = page_.lines;

    std::unique_ptr<ImageFrameMessage> frame;
    if (frames_) {
        frame = next_of<ImageFrameMessage>();
        check_image_frame(*frame, page_.width, page_.lines, bytes_per_pixel());
    }
    uint8_t* const strip = page_.strip_buffer.data();
    uint8_t* out = strip;
    int32_t in_strip = 0;
    for (int32_t i = 0; i < page_.lines; ++i) {
        ImageData::Buffer owned;
        const uint8_t* row = nullptr;
        if (frame) {
            row = frame->get_plane(0) + size_t(i) * size_t(frame->get_layout().line_stride);
        } else {
            std::unique_ptr<ImageLineMessage> line = next_of<ImageLineMessage>();
            check_image_line(*line, page_.width);
            owned = line->get_separation(separation_plane);
            if (!owned)
                owned = blank_line(size_t(page_.width));
            row = owned.get();
        }
        packbits_encode(row, out, page_.width);
        ++progress_done_;
        if (++in_strip == page_.rows_per_strip) {
            write_strip(ifd, static_cast<int32_t>(out - strip));
            out = strip;
            in_strip = 0;
        }
    }
    if (in_strip > 0)
        write_strip(ifd, static_cast<int32_t>(out - strip));
    if (frame) {
        frame->release_frame();
        frame.reset();
    }
    next_of<SeparationEndMessage>();
}
