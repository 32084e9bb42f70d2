#pragma once
// The raster of a job rendered in bands of lines: each line becomes an
// ImageLineMessage with a copy of its bytes, so the interpreter may reuse its
// band memory at once. Pages of plates are single-channel pages of their own,
// or separations of one page when the job recombines them. Created as
// HvObject<StdPSBandOutput>; see StdPSImageOutput for its state and threads.

#include "rip/StdPSImageOutput.h"

class StdPSBandOutput : public StdPSImageOutput {
public:
    StdPSBandOutput() = default;
    // A page held open for recombination ends here.
    virtual ~StdPSBandOutput();

    void set_progress(InterfacePtr<IHvBandProgress> progress) { progress_ = std::move(progress); }

    bool BeginPage(IHvPSPageDevice* page_device, int32_t, int32_t colour_model, bool frame_mode,
                   int32_t arrangement, int32_t width, int32_t stride, int32_t height) override;
    void OutputData(int32_t, int32_t plane, int32_t first_line, int32_t line_count,
                    const uint8_t* data) override;
    void EndPage() override;

private:
    void progress_begin_page() override;
    void progress_end_page() override;
    bool holds_page_for_plates();

    InterfacePtr<IHvBandProgress> progress_;
};
