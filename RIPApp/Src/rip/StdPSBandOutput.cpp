#include "rip/StdPSBandOutput.h"

#include "foundation/ImageMessages.h"
#include "foundation/LineBufferPool.h"

#include <cstring>
#include <memory>

namespace {

constexpr int32_t bytes_per_cmyk_pixel = 4;
constexpr int32_t black_byte = 3;
// Plates travel one after another in plane 4 of their lines.
constexpr int32_t plate_plane = 4;

ImageData::Buffer copy_bytes(const uint8_t* line, int32_t count) {
    ImageData::Buffer buffer = line_buffers::take(static_cast<size_t>(count));
    std::memcpy(buffer.get(), line, static_cast<size_t>(count));
    return buffer;
}

// The black byte of each CMYK pixel, the plate an interpreter renders as K.
ImageData::Buffer black_bytes(const uint8_t* line, int32_t width) {
    ImageData::Buffer buffer = line_buffers::take(static_cast<size_t>(width));
    // Pixel 2, for example, takes its value from byte 2 * 4 + 3 = 11 of the line.
    for (int32_t x = 0; x < width; ++x)
        buffer[static_cast<size_t>(x)] =
            line[static_cast<size_t>(x) * bytes_per_cmyk_pixel + black_byte];
    return buffer;
}

} // namespace

StdPSBandOutput::~StdPSBandOutput() {
    // EndPage leaves a held page open, so the last one is closed here. It cannot be left to the
    // base destructor: by then progress_ is gone and virtual calls no longer reach this class's
    // overrides.
    if (holds_page_for_plates() && is_page_open())
        end_page();
}

bool StdPSBandOutput::holds_page_for_plates() {
    return recombine_ && HasSeparations();
}

bool StdPSBandOutput::BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model,
                                bool frame_mode, int32_t arrangement, int32_t width, int32_t stride,
                                int32_t height) {
    static constexpr PageChecks checks{false,
                                       planar,
                                       L"Band output only supports band output!",
                                       L"Band output does not support band-major mode.",
                                       L"Band output does not support RGB.",
                                       L"Band output does not support planar CMYK.",
                                       L"Band output needs the page device."};
    check_page(checks, page_device, colour_model, frame_mode, arrangement);
    take_page(*page_device, colour_model, width, stride, height);
    // The page device is passed on only while the page number is still 0, and before the page can
    // be opened.
    if (page_number_ == 0 && progress_)
        progress_->SetPageDevice(page_device);
    open_page_unless_held(holds_page_for_plates());
    return true;
}

void StdPSBandOutput::OutputData(int32_t, int32_t, int32_t first_line, int32_t line_count,
                                 const uint8_t* data) {
    // An empty band is dropped before the plate bookkeeping, so it neither begins nor ends a
    // separation.
    if (data == nullptr || line_count <= 0 || width_ <= 0)
        return;
    // Composite means that one raster carries the whole page; otherwise the raster is a single
    // plate.
    const bool composite = colour_model_ != model_separations && !HasSeparations();

    if (!composite && recombine_ && first_line == 0) {
        // A separation of a recombined page begins.
        std::string name;
        if (colour_model_ == model_separations) {
            // A plate beyond the list of names still goes out, with an empty name.
            name = separation_number_ < static_cast<int32_t>(separation_names_.size())
                       ? separation_names_[static_cast<size_t>(separation_number_)]
                       : std::string();
            if (!is_page_open())
                start_page();
        } else {
            name = pop_plate_name();
            // Never a second page begin while one is open.
            if (separation_number_ == 0 && !is_page_open())
                start_page();
        }
        begin_separation(name);
    }

    for (int32_t i = 0; i < line_count; ++i) {
        // Lines lie stride_ bytes apart but only the pixels are copied, so padding is left behind.
        // The cast widens the offset before it is multiplied.
        const uint8_t* line = data + static_cast<ptrdiff_t>(i) * stride_;
        auto* message = new ImageLineMessage(width_);
        if (composite) {
            if (colour_model_ == model_cmyk)
                message->put_cmyk(copy_bytes(line, width_ * bytes_per_cmyk_pixel));
            else
                message->put_gray(copy_bytes(line, width_));
        } else {
            // A plate delivered as CMYK carries its ink in the black bytes, so one byte in four is
            // kept; in other models the line is already one byte per pixel.
            ImageData::Buffer plate =
                colour_model_ == model_cmyk ? black_bytes(line, width_) : copy_bytes(line, width_);
            // Without recombination the plate is an ordinary gray page of its own.
            if (recombine_)
                message->put_separation(plate_plane, std::move(plate));
            else
                message->put_gray(std::move(plate));
        }
        send(message);
    }
    // The interpreter may take its time over the next band.
    flush_lines();

    // With 100 lines in bands of 40, the bands start at 0, 40 and 80. The last holds 20 lines, and
    // 80 + 20 reaches the height, so the separation ends there.
    if (!composite && recombine_ && first_line + line_count >= height_) {
        end_separation();
        ++separation_number_;
    }
    if (progress_)
        progress_->SetProgress(first_line + line_count);
}

void StdPSBandOutput::EndPage() {
    // A page held for plates stays open so that the plates still to come join it.
    if (!holds_page_for_plates() && is_page_open())
        end_page();
}

void StdPSBandOutput::progress_begin_page() {
    if (progress_)
        progress_->BeginPage(page_number_, height_);
}

void StdPSBandOutput::progress_end_page() {
    if (progress_)
        progress_->Reserved2();
}
