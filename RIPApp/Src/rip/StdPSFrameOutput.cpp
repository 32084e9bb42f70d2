/*
 * Sends whole frames down the pipeline without copying them: the message points into the
 * interpreter's own memory. OutputData therefore waits after each frame it sends until the
 * pipeline has released it, and only then returns to the interpreter. Composite CMYK pages collect
 * four plane pointers and send them together. Other rasters go out as one plane, either as a page
 * of their own or, when recombined, as a separation through output_plate.
 */
#include "rip/StdPSFrameOutput.h"

#include "foundation/ImageMessages.h"
#include "foundation/osl_exception.h"

namespace {

constexpr int32_t last_cmyk_plane = 3;

} // namespace

StdPSFrameOutput::StdPSFrameOutput() : released_(std::make_shared<EventGroup>(1)) {}

StdPSFrameOutput::~StdPSFrameOutput() {
    // EndPage does not close a page held for plates, so one still open is ended here, while this
    // class's overrides and progress_ still exist.
    if (holds_page_for_plates() && is_page_open())
        end_page();
}

bool StdPSFrameOutput::holds_page_for_plates() {
    return recombine_ && (HasSeparations() || device_separates_);
}

bool StdPSFrameOutput::BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model,
                                 bool frame_mode, int32_t arrangement, int32_t width,
                                 int32_t stride, int32_t height) {
    static constexpr PageChecks checks{true,
                                       interleaved,
                                       L"Frame output only supports frame output!",
                                       L"Frame output does not support band-major mode.",
                                       L"Frame output does not support RGB.",
                                       L"Frame output does not supported interleaved mode.",
                                       L"Frame output needs the page device."};
    check_page(checks, page_device, colour_model, frame_mode, arrangement);
    take_page(*page_device, colour_model, width, stride, height);
    // This flag feeds holds_page_for_plates, so it must be set before the page is opened or held
    // below.
    device_separates_ = page_device->GetValue20();
    // Pointers from the previous page must not be sent with this one.
    planes_ = {};
    if (page_number_ == 0 && progress_)
        progress_->SetPageDevice(page_device);
    open_page_unless_held(holds_page_for_plates());
    return true;
}

void StdPSFrameOutput::send_frame(int32_t plane_count, const std::array<uint8_t*, 4>& planes) {
    ImageFrameMessage::Layout layout;
    layout.pixels_per_line = width_;
    layout.line_stride = stride_;
    layout.lines = height_;
    layout.planes = plane_count;
    // The message shares ownership of the release event, so the event outlives this object if a
    // stage still holds the message.
    send(new ImageFrameMessage(0, layout, released_.get(), 0, planes, released_));
}

void StdPSFrameOutput::wait_for_release() {
    // A negative result means the frame is not released yet. The stop callback is asked only
    // between waits, so wait_ms_ sets how soon a stop is noticed; without a callback the wait goes
    // on until the release.
    while (released_->wait(wait_ms_) < 0) {
        // The interpreter would render the next page into a frame a stage
        // still reads: wait on, unless the job is being stopped.
        if (stopped_ && stopped_())
            throw osl_runtime_error(L"The pipeline did not release the interpreter's frame.");
    }
}

void StdPSFrameOutput::output_plate(const uint8_t* data) {
    auto* plane = const_cast<uint8_t*>(data);
    if (colour_model_ == model_separations) {
        if (!is_page_open())
            start_page();
        const std::string name = separation_number_ < static_cast<int32_t>(separation_names_.size())
                                     ? separation_names_[static_cast<size_t>(separation_number_)]
                                     : std::string();
        begin_separation(name);
        send_frame(1, {plane, nullptr, nullptr, nullptr});
        if (progress_)
            progress_->Reserved1(0);
        end_separation();
        ++separation_number_;
        // With four names, the fourth plate raises the number to 4, which ends the page and resets
        // the count, so the next plate opens a new page. With no names, each plate ends its own
        // page.
        if (separation_number_ >= static_cast<int32_t>(separation_names_.size())) {
            end_page();
            separation_number_ = 0;
        }
        return;
    }
    const std::string name = pop_plate_name();
    // Never a second page begin while one is open.
    if (separation_number_ == 0 && !is_page_open())
        start_page();
    begin_separation(name);
    ++separation_number_;
    send_frame(1, {plane, nullptr, nullptr, nullptr});
    if (progress_)
        progress_->Reserved1(0);
    end_separation();
}

void StdPSFrameOutput::OutputData(int32_t, int32_t plane, int32_t, int32_t, const uint8_t* data) {
    if (plane < 0 || plane > last_cmyk_plane)
        return;
    const bool composite = colour_model_ == model_cmyk && !HasSeparations();
    // A CMYK frame is complete only with plane 3, so planes 0 to 2 must arrive before it. In other
    // models each call delivers a complete frame.
    const bool whole_frame = colour_model_ != model_cmyk || plane == last_cmyk_plane;
    auto* frame = const_cast<uint8_t*>(data);

    if (composite) {
        planes_[static_cast<size_t>(plane)] = frame;
        // Nothing has been sent yet, so there is nothing to wait for. The stored pointers must
        // stay valid until plane 3 arrives.
        if (plane != last_cmyk_plane)
            return;
        send_frame(4, planes_);
        if (progress_)
            progress_->EndPage();
    } else if (!recombine_) {
        // A CMYK plate's ink is its black plane.
        if (!whole_frame)
            return;
        send_frame(1, {frame, nullptr, nullptr, nullptr});
        if (progress_)
            progress_->EndPage();
    } else {
        if (!whole_frame)
            return;
        output_plate(data);
    }
    // Each path that sends a frame ends up here; returning earlier would let the interpreter draw
    // over memory that is still being read.
    wait_for_release();
}

void StdPSFrameOutput::EndPage() {
    if (!holds_page_for_plates() && is_page_open())
        end_page();
}

void StdPSFrameOutput::progress_begin_page() {
    if (progress_)
        progress_->BeginPage(page_number_);
}

void StdPSFrameOutput::progress_end_page() {
    if (progress_)
        progress_->Reserved2();
}
