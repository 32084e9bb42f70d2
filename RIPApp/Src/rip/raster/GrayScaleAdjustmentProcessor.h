#pragma once
// GrayScaleAdjustmentProcessor: the stage that puts the K curve of the job's
// colour tweak over pages rendered in grey, so that a grey job can be tuned
// to the press as a colour job is. Pages of any other colour model pass
// unchanged. It takes image lines (line mode) or image frames; every other
// message goes to the default handling.
//
// A grey line's one channel is taken at the page's width (RasterRows.h). A
// grey frame holds its one channel in its first plane, one byte a pixel, its
// rows at the line stride; further planes, if a producer sends any, are not
// touched. Rows are checked against the layout first (FrameRows.h).
//
// Threads: set_tweak on the pipeline's thread before start; the rest on the
// stage's. Created as HvObject<GrayScaleAdjustmentProcessor>.

#include "rip/raster/RasterStage.h"

#include "colour/ColorTweak.h"

#include <string>

class GrayScaleAdjustmentProcessor : public RasterStage {
public:
    GrayScaleAdjustmentProcessor();

    // Loads the tweak (a missing file leaves the reset curves) and builds
    // its tables.
    void set_tweak(const std::wstring& name, bool line_mode);

    void process() override;
    void handle_message(Message* message) override;

private:
    ColorTweak adjustment_;
    bool line_mode_ = true;
    bool grey_page_ = false;
};
