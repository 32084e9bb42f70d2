#pragma once
// ProcessColourConversion: how the frame separations stage converts the
// process colours of an assembled page to the press's CMYK, with whatever
// adjustment follows the conversion. The RIP pipeline gives the stage the
// conversion its job's colour settings call for (a device link, or an engine
// link over a profile chain, then the colour target adjustment); a stage
// without one leaves the process colours as they were rendered.
//
// Call order: prepare once on the stage's thread when the job begins, then
// convert for each row of each page, on the same thread.

#include <cstdint>

class StdPoG;

class ProcessColourConversion {
public:
    virtual ~ProcessColourConversion() = default;

    // Builds what the conversion needs before the first page (an engine
    // link), showing its progress as the stage's. Throws osl_runtime_error
    // when it cannot.
    virtual void prepare(StdPoG& /*progress*/) {}
    // Converts count interleaved CMYK pixels (4 bytes each) in place. Throws
    // osl_runtime_error when the conversion fails.
    virtual void convert(uint8_t* pixels, int32_t count) = 0;
};
