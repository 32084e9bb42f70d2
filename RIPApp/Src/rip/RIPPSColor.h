#pragma once
// RIPPSColor: the colour set-up the interpreter is given for a job. For each
// page device the interpreter sets it up and learns whether the host will
// change the colours; it then hands it runs of pixels to convert in place
// before they are rendered.
//
//   CMYK job   a ColorProcessor: the device link (or tweak) the CMYK source
//              profile names, else the engine's link from the target profile
//              to the paper profile with the job's rendering intent
//   grey job   the black curve of the job's colour tweak
//   otherwise  nothing: the pixels stay as they are
//
// 16-bit runs with a maximum value of 255 carry 8-bit values: they are
// widened by 257 (0 to 65535) for the conversion and narrowed again by
// 257, rounding down; a sample above 255 counts as 255. Any other maximum
// value means the full 16-bit range.
//
// Grey jobs: interleaved runs are count single samples; planar runs put the
// grey in the black plane, which alone takes the curve.
//
// Each set-up first drops what the previous one made; one that answers false
// leaves no processor and no curve, so the conversions after it change
// nothing. Made with HvObject, one per job, by the PostScript processor; the
// interpreter calls it on the processor's thread only. A run of many pixels
// (a whole page's planes) through a device link is converted in slices on
// helper threads, each with a processor of its own read from the same link,
// before the call returns.

#include "core/contract/IHvPSColor.h"

#include "colour/ColorTweak.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorProcessor;

class RIPPSColor : public IHvPSColor {
public:
    RIPPSColor();

    // "IHvUnknown" and "IHvPSColor".
    void* find_interface(const char* const& name);

    // Raises what the ColorProcessor constructors raise; the set-up then
    // holds no processor.
    bool SetUp(IHvPSPageDevice* page_device) override;
    // Raise osl_runtime_error with catalogue text 189 when the processor
    // fails on a pixel.
    void ConvertInterleaved16(int32_t count, int32_t, int32_t maximum, uint16_t* pixels) override;
    void ConvertInterleaved8(int32_t count, int32_t, uint8_t* pixels) override;
    void ConvertPlanar16(int32_t count, int32_t, int32_t maximum, uint16_t* cyan, uint16_t* magenta,
                         uint16_t* yellow, uint16_t* black) override;
    void ConvertPlanar8(int32_t count, int32_t, uint8_t* cyan, uint8_t* magenta, uint8_t* yellow,
                        uint8_t* black) override;

protected:
    virtual ~RIPPSColor();

private:
    bool set_up_cmyk(IHvPSPageDevice& page_device);
    bool set_up_grey(IHvPSPageDevice& page_device);
    // The grey curve is to go over the samples.
    bool curves_grey() const;
    // Processors beside processor_ for helper threads, made from the same
    // device link once a job has a page to convert; how many there are.
    size_t make_helper_processors();

    std::unique_ptr<ColorProcessor> processor_;
    std::wstring link_; // the device link processor_ was made from, if any
    std::vector<std::unique_ptr<ColorProcessor>> helper_processors_;
    std::string process_colour_model_;
    bool grey_adjustment_on_ = false;
    ColorTweak grey_adjustment_;
};

// The rendering intent a page device's text names: "AbsoluteColorimetric"
// 3, "RelativeColorimetric" 1, "Saturation" 2, any other text 0.
int32_t rendering_intent_of(const std::string& text);
