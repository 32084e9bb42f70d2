/*
 * Fills one planar CMYK buffer plate by plate, then sends it as a frame. plate_named classifies
 * each separation, and read_plate brings its rows, from lines or from a frame, to store_row, which
 * copies, overprints, holds or drops them. convert_process_colours is the turning point of a page:
 * spot rows before it are held, later ones go straight onto the planes. width_, height_ and
 * row_stride_ fix the place of every sample, so they must not change once prepare_planes has
 * claimed the buffer.
 */
#include "FrameModeSepsProcessor.h"

#include "rip/raster/RasterRows.h"
#include "rip/raster/SeparationProfile.h"

#include "foundation/ImageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint32_t plate_does_not_fit_text = 188;
constexpr size_t process_planes = 4;
// Far beyond any press sheet; keeps every size below in 64 bits.
constexpr uint64_t max_plane_bytes = uint64_t{1} << 40;

// The position in this list is the plane index, so the order must stay C, M, Y, K.
constexpr std::array<const wchar_t*, process_planes> process_plate_names = {L"Cyan", L"Magenta",
                                                                            L"Yellow", L"Black"};

[[noreturn]] void plate_does_not_fit() {
    throw osl_runtime_error(get_text(plate_does_not_fit_text));
}

} // namespace

FrameModeSepsProcessor::FrameModeSepsProcessor(uint32_t release_time_limit_ms)
    : release_time_limit_ms_(release_time_limit_ms) {}

FrameModeSepsProcessor::~FrameModeSepsProcessor() = default;

void FrameModeSepsProcessor::init(int32_t job_id,
                                  std::unique_ptr<ProcessColourConversion> conversion,
                                  const std::wstring& separation_profile,
                                  const std::wstring& media_name, bool line_mode,
                                  std::shared_ptr<FrameBuffer> frame_buffer, bool expects_black_1,
                                  bool expects_black_2) {
    job_id_ = job_id;
    media_kind_ = media_kind(media_name);
    line_mode_ = line_mode;
    frame_buffer_ = std::move(frame_buffer);
    expects_black_ = {expects_black_1, expects_black_2};
    separation_profile_ = read_separation_profile(separation_profile);
    // The transform gets a bare pointer to the profile, so the profile is read first. It is also
    // declared before the transform in the class and so destroyed after it.
    transform_ = std::make_unique<FrmSepsTransform>(separation_profile_.get());
    conversion_ = std::move(conversion);
}

void FrameModeSepsProcessor::process() {
    begin_job();
    if (conversion_)
        conversion_->prepare(*this);
    // The loop has no exit of its own; it ends only when something inside it throws.
    for (;;) {
        begin_page(wait_for<PageBeginMessage>());
        assemble_page();
    }
}

void FrameModeSepsProcessor::begin_page(std::unique_ptr<PageBeginMessage> page) {
    geometry_ = page->get_geometry();
    width_ = std::max(geometry_.pixels_per_line, 0);
    // Lines are packed without padding. In frame mode the first plate's layout replaces all three
    // sizes.
    row_stride_ = width_;
    height_ = std::max(geometry_.lines, 0);
    page->spot_names().clear();
    page->set_colour_space(page_colour_cmyk);
    handle_message(page.release());
}

void FrameModeSepsProcessor::assemble_page() {
    spot_names_.clear();
    spot_count_ = 0;
    spots_.clear();
    held_spots_.clear();
    process_in_ = {};
    converted_ = false;
    black_seen_ = false;
    page_buffer_.reset();
    // A fresh lookup for each page, so names missing on one page are not reported again on the
    // next.
    lookup_.emplace(media_kind_, transform_.get());

    std::unique_ptr<PageEndMessage> end;
    while (!end) {
        Message* message = next_message(source_.get());
        if (auto* separation = dynamic_cast<SeparationBeginMessage*>(message)) {
            const std::wstring name = separation->get_separation_name();
            delete separation;
            // Even a plate that will be skipped is read to its end, or its data would be taken for
            // the next message.
            read_plate(plate_named(name));
            delete wait_for<SeparationEndMessage>().release();
        } else if (auto* page_end = dynamic_cast<PageEndMessage*>(message)) {
            end.reset(page_end);
        } else {
            handle_message(message);
        }
    }

    // Thrown before anything is sent, so a page with unknown spots puts out no frame.
    lookup_->throw_if_missing();
    // Does nothing if a plate has already claimed the buffer. A page without plates gets its
    // zeroed planes here and still sends a frame.
    prepare_planes();
    if (!converted_)
        convert_process_colours();
    send_frame();
    handle_message(end.release());
    warn_without_black();
}

FrameModeSepsProcessor::Plate FrameModeSepsProcessor::plate_named(const std::wstring& name) {
    spot_names_.push_back(name);
    for (size_t k = 0; k < process_planes; ++k)
        if (name == process_plate_names[k]) {
            black_seen_ = black_seen_ || is_black_plate(name);
            return {PlateKind::process, k};
        }
    // Asked before the library search and counting only spots found so far: after 12 found spots
    // the next plate asks for 13, while names that were not found take up no place.
    check_spot_count(spot_count_ + 1);
    SpotColour spot;
    if (!lookup_->find(name, spot))
        return {PlateKind::skipped, 0};
    spots_.push_back(std::move(spot));
    // The count before the increment is the index of the entry just pushed, so spot_count_ and
    // spots_ must grow together.
    return {PlateKind::spot, size_t(spot_count_++)};
}

void FrameModeSepsProcessor::read_plate(const Plate& plate) {
    if (line_mode_)
        read_plate_lines(plate);
    else
        read_plate_frame(plate);
    if (plate.kind != PlateKind::process)
        return;
    // One flag a plane rather than a counter, so a plate that comes twice does not stand in for
    // one still to come.
    process_in_[plate.index] = true;
    if (!converted_ &&
        std::all_of(process_in_.begin(), process_in_.end(), [](bool in) { return in; }))
        convert_process_colours();
}

void FrameModeSepsProcessor::read_plate_lines(const Plate& plate) {
    prepare_planes();
    for (int32_t row = 0; row < height_; ++row) {
        std::unique_ptr<ImageLineMessage> line = wait_for<ImageLineMessage>();
        const ImageData::Buffer samples = take_row(*line, RowForm::plate, width_);
        line.reset();
        store_row(plate, row, samples.get());
    }
}

void FrameModeSepsProcessor::read_plate_frame(const Plate& plate) {
    std::unique_ptr<ImageFrameMessage> frame = wait_for<ImageFrameMessage>();
    const ImageFrameMessage::Layout& layout = frame->get_layout();
    if (layout.pixels_per_line < 0 || layout.lines < 0 ||
        layout.line_stride < layout.pixels_per_line || layout.planes < 1 || layout.interleaved ||
        frame->get_plane(0) == nullptr)
        plate_does_not_fit();
    // The first frame of the page sets the sizes and claims the buffer. Later frames must match it
    // exactly, stride included, since the plane offsets already in use derive from these values.
    if (!page_buffer_) {
        width_ = layout.pixels_per_line;
        row_stride_ = layout.line_stride;
        height_ = layout.lines;
        prepare_planes();
    } else if (layout.pixels_per_line != width_ || layout.line_stride != row_stride_ ||
               layout.lines != height_) {
        plate_does_not_fit();
    }
    const uint8_t* samples = frame->get_plane(0);
    for (int32_t row = 0; row < height_; ++row)
        store_row(plate, row, samples + size_t(row) * size_t(row_stride_));
    // Only after the last row is stored, as samples points into the sender's memory.
    frame->release_frame();
}

void FrameModeSepsProcessor::prepare_planes() {
    if (page_buffer_)
        return;
    // Both factors are below 2^31, so the product stays under 2^62. After the limit check four
    // planes take at most 2^42 bytes.
    const uint64_t plane_bytes = uint64_t(height_) * uint64_t(row_stride_);
    if (plane_bytes > max_plane_bytes)
        plate_does_not_fit();
    const auto bytes = static_cast<size_t>(process_planes * plane_bytes);
    // A signalled release is enough: the reader may still hold the message, and with it the loan,
    // so is_lent alone could turn down a buffer nobody reads any more.
    auto is_free = [this](const std::shared_ptr<FrameBuffer>& buffer) {
        return buffer.get() == returned_ || !buffer->is_lent();
    };
    // Checked even while the buffer is lent, so whether a page fails for size does not depend on
    // how fast the reader is.
    if (frame_buffer_ && frame_buffer_->size() < bytes)
        plate_does_not_fit();
    if (frame_buffer_ && is_free(frame_buffer_)) {
        page_buffer_ = frame_buffer_;
    } else if (own_buffer_ && own_buffer_->size() >= bytes && is_free(own_buffer_)) {
        page_buffer_ = own_buffer_;
    } else {
        // The old buffer may be freed by the next assignment and a later one get the same address,
        // which would then wrongly compare as returned. If a reader still has the old one, its
        // loan keeps the memory alive.
        if (own_buffer_.get() == returned_)
            returned_ = nullptr;
        own_buffer_ = std::make_shared<FrameBuffer>(bytes);
        page_buffer_ = own_buffer_;
    }
    // Clears the previous page, so a process plate that never comes counts as no ink.
    std::memset(page_buffer_->data(), 0, bytes);
}

void FrameModeSepsProcessor::store_row(const Plate& plate, int32_t row, const uint8_t* samples) {
    const size_t plane_bytes = size_t(height_) * size_t(row_stride_);
    const size_t at = size_t(row) * size_t(row_stride_);
    switch (plate.kind) {
    case PlateKind::process:
        // With 100 lines and a stride of 1024 a plane takes 102400 bytes, so row 2 of Magenta,
        // plane 1, starts at 102400 + 2048 = 104448. Only width_ bytes are copied; the padding
        // stays zero.
        std::memcpy(page_buffer_->data() + plate.index * plane_bytes + at, samples, size_t(width_));
        break;
    case PlateKind::spot:
        if (converted_) {
            overprint_row(plate.index, row, samples);
        } else {
            // The first row of a held plate makes its entry. Looking at the last entry is enough,
            // because plates come one after another and each has its own index. Held rows are
            // packed by width, not by stride.
            if (held_spots_.empty() || held_spots_.back().spot != plate.index)
                held_spots_.push_back(
                    {plate.index, std::vector<uint8_t>(size_t(height_) * size_t(width_))});
            std::memcpy(held_spots_.back().tints.data() + size_t(row) * size_t(width_), samples,
                        size_t(width_));
        }
        break;
    case PlateKind::skipped:
        break;
    }
}

void FrameModeSepsProcessor::overprint_row(size_t spot, int32_t row, const uint8_t* tints) {
    const size_t plane_bytes = size_t(height_) * size_t(row_stride_);
    uint8_t* start = page_buffer_->data() + size_t(row) * size_t(row_stride_);
    const SpotColour& colour = spots_[spot];
    for (size_t x = 0; x < size_t(width_); ++x) {
        // No ink of the spot leaves the pixel as it is, as on the line stage.
        if (tints[x] == 0)
            continue;
        // The tint value picks the spot's four CMYK samples, which are combined with the page one
        // plane at a time.
        const uint8_t* entry = colour.tint(tints[x]);
        for (size_t k = 0; k < process_planes; ++k) {
            uint8_t& sample = start[k * plane_bytes + x];
            sample = overprint(sample, entry[k]);
        }
    }
}

void FrameModeSepsProcessor::convert_process_colours() {
    prepare_planes();
    converted_ = true;
    const size_t plane_bytes = size_t(height_) * size_t(row_stride_);
    uint8_t* base = page_buffer_->data();
    if (conversion_) {
        // The conversion takes interleaved pixels, so each row is gathered from the planes and
        // scattered back: sample k of pixel x sits at x * 4 + k, which puts the Yellow of pixel 3
        // at 14.
        std::vector<uint8_t> pixels(process_planes * size_t(width_));
        for (int32_t row = 0; row < height_; ++row) {
            uint8_t* start = base + size_t(row) * size_t(row_stride_);
            for (size_t x = 0; x < size_t(width_); ++x)
                for (size_t k = 0; k < process_planes; ++k)
                    pixels[x * process_planes + k] = start[k * plane_bytes + x];
            conversion_->convert(pixels.data(), width_);
            for (size_t x = 0; x < size_t(width_); ++x)
                for (size_t k = 0; k < process_planes; ++k)
                    start[k * plane_bytes + x] = pixels[x * process_planes + k];
        }
    }
    // In order of arrival, and only now, so the conversion never sees spot ink.
    for (const HeldSpot& held : held_spots_)
        for (int32_t row = 0; row < height_; ++row)
            overprint_row(held.spot, row, held.tints.data() + size_t(row) * size_t(width_));
    held_spots_.clear();
}

void FrameModeSepsProcessor::send_frame() {
    const size_t plane_bytes = size_t(height_) * size_t(row_stride_);
    std::array<uint8_t*, 4> planes{};
    for (size_t k = 0; k < process_planes; ++k)
        planes[k] = page_buffer_->data() + k * plane_bytes;
    ImageFrameMessage::Layout layout;
    layout.pixels_per_line = width_;
    layout.line_stride = row_stride_;
    layout.lines = height_;
    layout.planes = int32_t(process_planes);
    layout.interleaved = false;

    // This local hold keeps the event alive through the wait, even if the reader destroys the
    // message first.
    auto loan = std::make_shared<FrameLoan>(page_buffer_);
    // Cleared before the frame goes out, so the buffer counts as returned again only if this very
    // frame is released in time.
    returned_ = nullptr;
    forward(new ImageFrameMessage(id_, layout, &loan->released(), 0, planes, loan));
    if (loan->released().wait(release_time_limit_ms_) >= 0)
        returned_ = page_buffer_.get();
    // Not released in time: the reader's hold keeps the buffer lent, and the
    // next page goes into one of the stage's own.
    page_buffer_.reset();
}

void FrameModeSepsProcessor::warn_without_black() {
    if ((expects_black_[0] || expects_black_[1]) && !black_seen_)
        warn_no_black_plate(destination_.get(), job_id_);
}
