/*
 * Averages a page's ink values into a reduced preview while the page's messages travel on. process
 * takes them in a fixed order: one job begin, then for each page a begin, its lines or one frame,
 * and an end. begin_page sets the sizes and buffers the rest of the page depends on. Both pass
 * methods feed add_line, which sums samples until a group of lines is full and emit_row turns it
 * into pixels. end_page hands the pixels to the pyramid and resets the page's state. An empty
 * path_ means the page has no file, though the averaging still runs.
 */
#include "hvf/ImagePyramidWriter.h"

#include "core/CoreLog.h"
#include "foundation/FileUtilities.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "foundation/UniqueNames.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/ImageChecks_private.h"
#include "hvf/NewPreviewPageMessage.h"
#include "hvf/RasterTexts_private.h"

#include <algorithm>
#include <new>

namespace {

// Keeps the sums of a block of factor x factor samples within 32 bits.
constexpr int32_t largest_factor = 4096;

// Preview pixel bytes from an average of ink values: blue, green, red.
void cmyk_to_bgr(const uint32_t* ink, uint8_t* out) {
    // 1 - 0.8 K / 255 of full brightness, in integers.
    const uint32_t k = (1275 - 4 * ink[3]) / 5;
    // Each colour is the complement of one ink, so blue comes from yellow, ink[2]. With K at 255
    // and no other ink, k is (1275 - 1020) / 5 = 51 and the pixel is a dark grey of 51, not black.
    out[0] = uint8_t(k * (255 - ink[2]) / 255);
    out[1] = uint8_t(k * (255 - ink[1]) / 255);
    out[2] = uint8_t(k * (255 - ink[0]) / 255);
}

} // namespace

void ImagePyramidWriter::init(int32_t job_id, const std::wstring& folder, bool, bool frames,
                              int32_t orientation) {
    job_id_ = job_id;
    folder_ = folder;
    frames_ = frames;
    orientation_ = orientation;
}

void ImagePyramidWriter::process() {
    StdPoG::handle_message(next_of<JobBeginMessage>().release());
    // The loop has no exit of its own; only an exception ends it.
    for (;;) {
        std::unique_ptr<PageBeginMessage> page = next_of<PageBeginMessage>();
        const int32_t mode = page->get_colour_space();
        // Tested first, so a page with the plates bit is refused even if its CMYK bit is set too.
        // Nothing has been reserved for the page yet.
        if (mode & page_colour_plates)
            throw osl_logic_error(L"Cannot handle separated data");
        int32_t channels = 0;
        if (mode & page_colour_cmyk)
            channels = 4;
        else if (mode == page_colour_gray)
            channels = 1;
        else
            throw osl_logic_error(L"Cannot handle non-CMYK data");
        begin_page(std::move(page), channels);
        try {
            if (frames_)
                pass_frame();
            else
                pass_lines();
            // The wait for the end message is inside the try, so a failure there also deletes the
            // reserved file.
            end_page(next_of<PageEndMessage>());
        } catch (...) {
            drop_preview();
            throw;
        }
    }
}

void ImagePyramidWriter::begin_page(std::unique_ptr<PageBeginMessage> page, int32_t channels) {
    path_ = folder_;
    append_to_path(path_,
                   intermediate_file_name(job_id_, page->get_page_number(), pyramid_extension));
    // Without a free name the page has no preview, and no file is written.
    if (!create_unique_file(path_))
        path_.clear();

    const PageGeometry& geometry = page->get_geometry();
    width_ = std::max(geometry.pixels_per_line, 0);
    lines_ = std::max(geometry.lines, 0);
    channels_ = channels;
    const double ratio = geometry.x_resolution / target_resolution;
    // Truncated to whole pixels: 2540 dpi gives 12.7, so a factor of 12 and a preview of about 212
    // dpi. Below 200 dpi the page keeps its size.
    factor_ = ratio >= 1.0 ? int32_t(std::min<double>(ratio, largest_factor)) : 1;
    // A page smaller than the factor still gets one preview pixel.
    preview_width_ = std::max(width_ / factor_, 1);
    preview_height_ = std::max(lines_ / factor_, 1);
    // A page shorter than the factor would never fill a group. With 5 lines and a factor of 12 the
    // group shrinks to 5 lines and yields the page's single row.
    lines_per_row_ = std::clamp(lines_, 1, factor_);
    accumulated_ = 0;
    rows_emitted_ = 0;
    try {
        const size_t preview_bytes = size_t(preview_width_) * size_t(preview_height_) * 3;
        preview_.reset(new uint8_t[preview_bytes]);
        std::fill_n(preview_.get(), preview_bytes, uint8_t(0xFF));
        sums_.assign(size_t(width_) * size_t(channels_), 0);
    } catch (const std::bad_alloc&) {
        drop_preview();
        throw osl_runtime_error(get_text(raster_text::no_preview_memory));
    }
    // Sent only once the buffers exist, so a page that runs out of memory is not announced, and
    // ahead of the page begin.
    if (!path_.empty())
        send(new NewPreviewPageMessage(id_, path_));
    StdPoG::handle_message(page.release());
}

void ImagePyramidWriter::pass_lines() {
    for (int32_t i = 0; i < lines_; ++i) {
        std::unique_ptr<ImageLineMessage> line = next_of<ImageLineMessage>();
        check_image_line(*line, width_);
        if (channels_ == 4) {
            ImageData::Buffer data = line->take_cmyk();
            const uint8_t* d = data.get();
            add_line({d, d + 1, d + 2, d + 3}, 4);
            line->put_cmyk(std::move(data));
        } else if (ImageData::Buffer data = line->take_gray()) {
            add_line({data.get()}, 1);
            line->put_gray(std::move(data));
        } else {
            // The line still counts in accumulated_, so it lightens the average as a white line
            // would.
            add_line({nullptr}, 1);
        }
        forward(line.release());
    }
    // add_line emits a full group only when another line follows, so a group completed by the last
    // line is emitted here. With 100 lines and a factor of 12, eight rows use 96 lines and the
    // remaining 4 are left out.
    if (accumulated_ == lines_per_row_)
        emit_row();
}

void ImagePyramidWriter::pass_frame() {
    std::unique_ptr<ImageFrameMessage> frame = next_of<ImageFrameMessage>();
    check_image_frame(*frame, width_, lines_, channels_);
    const ImageFrameMessage::Layout& layout = frame->get_layout();
    for (int32_t i = 0; i < lines_; ++i) {
        const size_t start = size_t(i) * size_t(layout.line_stride);
        const uint8_t* p0 = frame->get_plane(0) + start;
        if (channels_ == 1)
            add_line({p0}, 1);
        else if (layout.interleaved)
            add_line({p0, p0 + 1, p0 + 2, p0 + 3}, 4);
        else
            add_line({p0, frame->get_plane(1) + start, frame->get_plane(2) + start,
                      frame->get_plane(3) + start},
                     1);
    }
    if (accumulated_ == lines_per_row_)
        emit_row();
    forward(frame.release());
}

void ImagePyramidWriter::add_line(const std::array<const uint8_t*, 4>& channel, size_t step) {
    if (accumulated_ == lines_per_row_)
        emit_row();
    ++accumulated_;
    ++progress_done_;
    for (size_t c = 0; c < size_t(channels_); ++c) {
        if (channel[c] == nullptr)
            continue; // a line without data adds no ink
        // The sums are interleaved by channel whatever the source layout; step alone tells
        // interleaved data from planes.
        uint32_t* sum = sums_.data() + c;
        for (size_t p = 0; p < size_t(width_); ++p)
            sum[p * size_t(channels_)] += channel[c][p * step];
    }
}

void ImagePyramidWriter::emit_row() {
    if (rows_emitted_ < preview_height_) {
        uint8_t* out = preview_.get() + size_t(rows_emitted_) * size_t(preview_width_) * 3;
        const size_t channels = size_t(channels_);
        for (int32_t i = 0; i < preview_width_; ++i, out += 3) {
            const int32_t first = i * factor_;
            // Smaller than factor_ only on a page narrower than one block, because preview_width_
            // is rounded down. Columns past the last whole block are ignored.
            const int32_t count = std::min(factor_, width_ - first);
            if (count <= 0)
                continue; // stays white
            uint32_t ink[4] = {0, 0, 0, 0};
            for (int32_t p = first; p < first + count; ++p)
                for (size_t c = 0; c < channels; ++c)
                    ink[c] += sums_[size_t(p) * channels + c];
            // Divides by the samples in the block: 2 lines of 2 pixels summing to 101 give 101 / 4
            // = 25. The divisor is not zero, as callers emit only full groups of at least one
            // line.
            for (size_t c = 0; c < channels; ++c)
                ink[c] /= uint32_t(accumulated_) * uint32_t(count);
            if (channels == 4)
                cmyk_to_bgr(ink, out);
            else
                out[0] = out[1] = out[2] = uint8_t(255 - ink[0]);
        }
        ++rows_emitted_;
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    accumulated_ = 0;
}

void ImagePyramidWriter::end_page(std::unique_ptr<PageEndMessage> end) {
    if (!path_.empty()) {
        pyramid_.path = path_;
        pyramid_.width = preview_width_;
        pyramid_.height = preview_height_;
        pyramid_.orientation = orientation_;
        if (!pyramid_.build(std::move(preview_), minimum_level_size)) {
            log_error_line(L"Failed to build preview image.");
            drop_preview();
        } else if (!pyramid_.write()) {
            log_error_line(L"Failed to write preview image.");
            drop_preview();
        }
    }
    pyramid_.clear();
    preview_.reset();
    sums_.clear();
    sums_.shrink_to_fit();
    // Cleared before the end message goes on: if that throws, drop_preview finds no path and the
    // finished file stays.
    path_.clear();
    StdPoG::handle_message(end.release());
}

void ImagePyramidWriter::drop_preview() {
    preview_.reset();
    if (!path_.empty())
        delete_file(path_); // one that stays is left for the clean-up of old files
    path_.clear();
}
