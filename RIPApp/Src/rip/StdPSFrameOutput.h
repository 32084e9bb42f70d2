#pragma once
// The raster of a job rendered as whole frames in the interpreter memory's
// frame area: each frame becomes an ImageFrameMessage that points into the
// interpreter's planes, and the output keeps the interpreter waiting until
// the pipeline has released the frame, so the frame area is never rendered
// into under a stage still reading it. A release that does not come within
// the wait limit is waited for again until the job is stopped, which fails
// the page. Created as HvObject<StdPSFrameOutput>; see StdPSImageOutput for
// its state and threads.

#include "foundation/EventGroup.h"
#include "rip/StdPSImageOutput.h"

#include <array>
#include <functional>
#include <memory>

class StdPSFrameOutput : public StdPSImageOutput {
public:
    static constexpr uint32_t release_wait_ms = 600000;

    StdPSFrameOutput();
    // A page held open for recombination ends here.
    virtual ~StdPSFrameOutput();

    void set_progress(InterfacePtr<IHvFrameProgress> progress) { progress_ = std::move(progress); }
    // Asked each time the wait for a release runs out; true ends the wait
    // with a failure. Never asked while none is set.
    void set_stop_check(std::function<bool()> stopped) { stopped_ = std::move(stopped); }
    // For tests: the length of one wait for a release.
    void set_release_wait(uint32_t ms) { wait_ms_ = ms; }

    bool BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model, bool frame_mode,
                   int32_t arrangement, int32_t width, int32_t stride, int32_t height) override;
    void OutputData(int32_t, int32_t plane, int32_t first_line, int32_t line_count,
                    const uint8_t* data) override;
    void EndPage() override;

private:
    void progress_begin_page() override;
    void progress_end_page() override;
    bool holds_page_for_plates();
    void send_frame(int32_t plane_count, const std::array<uint8_t*, 4>& planes);
    void wait_for_release();
    void output_plate(const uint8_t* data);

    InterfacePtr<IHvFrameProgress> progress_;
    // The page device renders the page as separations, one plate after
    // another: with recombine_ the page is held open for its plates even
    // before any is queued.
    bool device_separates_ = false;
    std::array<uint8_t*, 4> planes_{};
    // Shared with the frame messages, which signal it wherever they end.
    std::shared_ptr<EventGroup> released_;
    std::function<bool()> stopped_;
    uint32_t wait_ms_ = release_wait_ms;
};
