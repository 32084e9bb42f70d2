#pragma once
// What the colour stage tests share: device-link files made field by field,
// colour tweaks saved in the test's tweak folder, an engine of the test's own
// installed as the server's engine factory, and the colour library's own
// evaluation of a link, pixel by pixel, as the reference.

#include "RasterStageRun.h"
#include "colour/VEKLinkerImp.h"
#include "foundation/EventGroup.h"
#include "support/ProgramFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace colour_stage_test {

using raster_test::Image;

// A varied image of rows of width pixels of channels samples each: ramps,
// texture and a flat run, every row different.
Image test_image(int32_t width, int32_t lines, int channels);
// All rows of an image end to end.
std::vector<uint8_t> joined(const Image& image);
// The rows again from samples end to end.
Image split(const std::vector<uint8_t>& samples, size_t row_bytes);

// A frame of an image (rows of channels samples a pixel): one interleaved
// plane or one plane per channel, each row followed by a gap of 3 bytes of
// 0xEE that no stage may touch.
struct FrameFixture {
    ImageFrameMessage::Layout layout;
    std::vector<uint8_t> bytes;
    std::array<uint8_t*, 4> planes{};
    EventGroup released{1};

    ImageFrameMessage* message() { return new ImageFrameMessage(0, layout, &released, 0, planes); }
};
std::unique_ptr<FrameFixture> frame_of(const Image& image, int channels, bool interleaved);
// Plane p's rows of row_bytes bytes, each checked for an untouched gap.
Image plane_rows(const FrameFixture& frame, int32_t p, int32_t row_bytes);
// Plane p's rows of a frame a stage made.
Image frame_rows(const ImageFrameMessage& frame, int32_t p, int32_t row_bytes);
// Interleaves planar rows: one image per channel.
Image interleave_planes(const std::vector<Image>& planes);

// A device link of curved tables and a wavy grid of grid_points a channel,
// inputs channels in and CMYK out, written to path; outputs other than 4 make
// a link the raster stages refuse.
void write_device_link(const std::filesystem::path& path, int inputs, int grid_points = 9,
                       int outputs = 4);

// Pixels through the link in the file, one at a time with the colour
// library's single-pixel transform: the reference for the stages.
std::vector<uint8_t> reference_8(const std::filesystem::path& link,
                                 const std::vector<uint8_t>& pixels, int inputs);
std::vector<uint16_t> reference_16(const std::filesystem::path& link,
                                   const std::vector<uint16_t>& pixels);

// Saves a tweak named name in the tweak folder, tied to profile, whose curves
// lift each channel at its middle control point by lift tenths of a percent.
void save_tweak(const std::wstring& name, const std::wstring& profile, int lift);
// Samples through the curves of the tweak saved as name: all four channels,
// or black alone.
std::vector<uint8_t> tweaked_cmyk(const std::wstring& name, std::vector<uint8_t> pixels);
std::vector<uint8_t> tweaked_black(const std::wstring& name, std::vector<uint8_t> samples);

// An engine of the test's own: each link creation is noted, and the link
// turns every sample v into its complement (255 - v, 65535 - v), 4 channels
// out, whatever the input channel count; a conversion of RGB pixels gives
// the complement of R, G, B and 0 for K.
struct EngineJournal {
    std::vector<std::vector<std::wstring>> links;
    std::vector<int32_t> intents;
    std::vector<StdPoG*> progress_stages;
    bool makes_links = true;
    bool converts = true;
};

class ComplementEngine : public VEKLinkerImp {
public:
    explicit ComplementEngine(EngineJournal& journal) : journal_(journal) {}
    int32_t create_link(std::vector<std::wstring> profiles, int32_t intent,
                        StdPoG* progress_stage) override;
    bool transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count,
                             int32_t input_channels, int32_t output_channels) override;
    bool transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                            int32_t input_channels, int32_t output_channels) override;
    bool is_loaded() override { return true; }

private:
    EngineJournal& journal_;
};

// Installs a factory making ComplementEngines over the journal while it
// lives; with load false the factory fails as a missing engine library does.
class ScopedComplementEngine {
public:
    explicit ScopedComplementEngine(bool load = true);
    ~ScopedComplementEngine();
    EngineJournal journal;
};

} // namespace colour_stage_test
