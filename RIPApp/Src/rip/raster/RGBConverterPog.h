#pragma once
// RGBConverterPog: the stage that turns the RGB lines of a job into CMYK
// through a conversion file (RGBConverter), in place of the ICC link stage
// when the pipeline found such a file for the job's profiles. Every page
// leaves it as colour model 4, and each image line with a CMYK buffer of the
// page's width: the line's RGB buffer is taken at that width (RasterRows.h:
// missing pixels are 0), so a line without one becomes the conversion of
// black. Every other message goes to the default handling.
//
// Threads: set_profile on the pipeline's thread before start; the rest on
// the stage's. Created as HvObject<RGBConverterPog>.

#include "rip/raster/RasterStage.h"

#include <memory>
#include <string>

class RGBConverter;

class RGBConverterPog : public RasterStage {
public:
    RGBConverterPog();
    ~RGBConverterPog() override;

    // Raises what the RGBConverter raises (catalogue texts 182 and 183).
    void set_profile(const std::wstring& path);

    void process() override;

private:
    std::unique_ptr<RGBConverter> converter_;
};
