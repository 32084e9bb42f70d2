#pragma once
// ICCLinkProcessor: the RIP pipeline's stage that converts a job's raster to
// the press's CMYK through a device-link file, or through the colour
// engine's link for a chain of profiles, and then through a colour tweak's
// four curves. Grey pages are not converted: only a black tweak's K curve
// goes over them. The stage takes image lines (line mode) or image frames;
// every other message, a stray frame or line among them, goes to the
// default handling.
//
// Pages: a PageBeginMessage of colour model 1 makes the page grey; models 2
// and 4 leave as 4, since the page leaves CMYK; any other model is
// converted and keeps its number.
//
// Lines are taken at the page's width (RasterRows.h): a shorter line gives 0
// for its missing pixels, a longer one is cut. With RGB input a line's RGB
// buffer (3 bytes a pixel) becomes a new CMYK buffer; without it the CMYK
// buffer is converted in place.
//
// Frames are walked row by row at their line stride, every row checked
// against the layout first (FrameRows.h):
//   grey page    the first plane, one byte a pixel, through the K curve
//   CMYK input   interleaved: plane 0, 4 bytes a pixel, converted in place;
//                planar: planes 0 to 3, each row interleaved, converted and
//                distributed back
//   RGB input    interleaved: plane 0, 3 bytes a pixel; planar: planes 0 to 2.
//                The result needs a byte more a pixel, so it goes into a
//                buffer of the stage's own, laid out as the input was (one
//                interleaved CMYK plane, or four planes), stride the width's
//                bytes; that frame is sent on and the input frame released.
//                Each such frame has a buffer of its own, which lives until
//                its reader lets go of it.
// Without any link (no profiles, or one empty device-link name) the pixels
// keep their values; RGB then becomes C, M, Y = 255 - R, G, B and K = 0.
//
// Threads: init on the pipeline's thread before start; the rest on the
// stage's. The engine front serialises the engine's calls process-wide.
// Created as HvObject<ICCLinkProcessor>; the pipeline owns it.

#include "rip/raster/RasterStage.h"

#include "colour/ColorTweak.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMYKLink8;
class ImageFrameMessage;
class ImageLineMessage;
class VEKLinker;
class VEKLinkerImp;
class iccDeviceLink;

class ICCLinkProcessor : public RasterStage {
public:
    ICCLinkProcessor();
    ~ICCLinkProcessor() override;

    // profiles: none for no link; one for a device-link file (an empty name
    // for none, and then only the black tweak is taken); two or more for the
    // engine's link, made when the stage starts. The tweak names may be
    // empty. Raises osl_runtime_error: catalogue text 182 or 183 for a
    // device link that cannot be opened or read (or that takes other than 3
    // channels with RGB input, 4 without, or gives other than 4), 185 for an
    // engine that cannot be loaded.
    void init(std::vector<std::wstring> profiles, int32_t intent,
              const std::wstring& adjustment_name, const std::wstring& black_adjustment_name,
              bool rgb_input, bool line_mode);

    void process() override;
    void handle_message(Message* message) override;

private:
    void configure_transform(std::vector<std::wstring> profiles, int32_t intent);
    void convert_line(std::unique_ptr<ImageLineMessage> line);
    void convert_frame(std::unique_ptr<ImageFrameMessage> frame);
    void convert_cmyk_frame(const ImageFrameMessage& frame);
    // The RGB frame converted into a new frame of the stage's own.
    std::unique_ptr<ImageFrameMessage> convert_rgb_frame(const ImageFrameMessage& frame);
    // count pixels of the input channels into CMYK, then the tweak; the
    // buffers may be the same for CMYK input. Catalogue text 189 on failure.
    void convert_pixels(const uint8_t* in, uint8_t* out, int32_t count);

    std::unique_ptr<VEKLinker> engine_front_;
    std::unique_ptr<VEKLinkerImp> engine_binding_;
    bool adjustment_on_ = false;
    bool black_adjustment_on_ = false;
    ColorTweak adjustment_;
    ColorTweak black_adjustment_;
    bool rgb_input_ = false;
    bool grey_page_ = false;
    std::unique_ptr<iccDeviceLink> device_link_;
    // The device link's 8-bit CMYK path, when its transform has one.
    std::unique_ptr<CMYKLink8> cmyk_link_;
    std::vector<std::wstring> profile_chain_;
    int32_t rendering_intent_ = 0;
    bool link_ready_ = true;
    int16_t input_channels_ = 4;
    int16_t output_channels_ = 4;
    bool line_mode_ = true;
};
