#pragma once
// ColorProcessorConversion: the frame separations stage's conversion of the
// process colours through a ColorProcessor, for the link the RIP pipeline
// chose: one device-link file, or the engine's link over a chain of profiles,
// followed by the curves of a colour target adjustment when one goes with
// them.
//
// A device link is read when the conversion is made, so that a missing or
// unreadable file fails the chain as it is built (catalogue texts 182, 183);
// the engine's link is built in prepare, on the stage's thread, since it may
// take long.
//
// Threads: made on the pipeline's thread; prepare and convert on the stage's.

#include "rip/raster/ProcessColourConversion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorProcessor;

class ColorProcessorConversion final : public ProcessColourConversion {
public:
    // profiles: one device-link file, or two or more for the engine's link;
    // adjustment_path: the colour target adjustment whose curves follow, or
    // empty. Raises what ColorProcessor raises for a device link.
    ColorProcessorConversion(std::vector<std::wstring> profiles, int32_t intent,
                             const std::wstring& adjustment_path);
    ~ColorProcessorConversion() override;

    void prepare(StdPoG& progress) override;
    void convert(uint8_t* pixels, int32_t count) override;

private:
    std::vector<std::wstring> chain_; // for the engine's link, until prepare
    int32_t intent_ = 0;
    std::unique_ptr<ColorProcessor> processor_;
};
