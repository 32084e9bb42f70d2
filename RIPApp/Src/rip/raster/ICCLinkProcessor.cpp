/*
 * Converts a job's raster in two phases: init chooses the route and loads the curves, then process
 * takes messages one by one and converts each in the form it came in. The PageBeginMessage comes
 * through handle_message and sets the grey flag that convert_line and convert_frame read, so it
 * has to arrive before the page's pixels. Both of them bring colour pixels row by row into
 * interleaved form and pass them to convert_pixels, the one place where link and curves are
 * applied. An engine link is only noted by init and made when process starts.
 */
#include "rip/raster/ICCLinkProcessor.h"

#include "rip/raster/CMYKLink8.h"
#include "rip/raster/DeviceLinkFile.h"
#include "rip/raster/FrameBuffer.h"
#include "rip/raster/FrameRows.h"
#include "rip/raster/RasterColourTexts.h"
#include "rip/raster/RasterRows.h"

#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/ImageMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t cmyk_channels = 4;
constexpr int32_t rgb_channels = 3;

// An empty name leaves both tweak and flag as they were, so init clears the flags before it calls
// this. The tables are built before the flag goes up, since convert_pixels and the grey paths go
// by the flag alone.
void load_tweak(ColorTweak& tweak, bool& on, const std::wstring& name) {
    if (name.empty())
        return;
    tweak.load(name);
    tweak.build_tables();
    on = true;
}

// Gives the message that carries a converted row: the same one if its width fits, otherwise a new
// one, the old being freed here. The row must therefore be taken out of the line first. A
// 900-pixel line on a 1000-pixel page leaves in a new message of 1000.
std::unique_ptr<ImageLineMessage> carrier_for(std::unique_ptr<ImageLineMessage> line,
                                              int32_t pixels) {
    if (line->get_pixel_count() != pixels)
        line = std::make_unique<ImageLineMessage>(pixels);
    return line;
}

} // namespace

ICCLinkProcessor::ICCLinkProcessor() {
    adjustment_.reset();
    black_adjustment_.reset();
}

// Defined here because the header only declares the link and engine classes, and unique_ptr needs
// the whole type to delete one.
ICCLinkProcessor::~ICCLinkProcessor() {
    engine_binding_.reset();
    engine_front_.reset();
    // This was made from the device link's transform, so it goes before the device link, here as
    // in init.
    cmyk_link_.reset();
    device_link_.reset();
}

// Drops every link and flag of an earlier call first, so that a second init starts from no link
// and no curves.
void ICCLinkProcessor::init(std::vector<std::wstring> profiles, int32_t intent,
                            const std::wstring& adjustment_name,
                            const std::wstring& black_adjustment_name, bool rgb_input,
                            bool line_mode) {
    rgb_input_ = rgb_input;
    line_mode_ = line_mode;
    adjustment_on_ = false;
    black_adjustment_on_ = false;
    grey_page_ = false;
    engine_binding_.reset();
    engine_front_.reset();
    cmyk_link_.reset();
    device_link_.reset();
    link_ready_ = true;

    // This case differs from an empty list: here adjustment_on_ stays false and CMYK values pass
    // without the four curves, while an empty list goes on below and still gets both tweaks.
    if (profiles.size() == 1 && profiles.front().empty()) {
        load_tweak(black_adjustment_, black_adjustment_on_, black_adjustment_name);
        return;
    }
    configure_transform(std::move(profiles), intent);
    load_tweak(adjustment_, adjustment_on_, adjustment_name);
    load_tweak(black_adjustment_, black_adjustment_on_, black_adjustment_name);
}

// With an empty list neither branch is taken and all link pointers stay null, which convert_pixels
// reads as no link.
void ICCLinkProcessor::configure_transform(std::vector<std::wstring> profiles, int32_t intent) {
    try {
        if (profiles.size() == 1) {
            device_link_ =
                read_device_link(profiles.front(), rgb_input_ ? rgb_channels : cmyk_channels);
            // May leave cmyk_link_ null; convert_pixels then goes through device_link_, which is
            // kept in either case.
            if (!rgb_input_)
                cmyk_link_ = CMYKLink8::make(*device_link_->transform());
        } else if (profiles.size() >= 2) {
            engine_binding_ = make_vek_engine();
            engine_front_ = std::make_unique<VEKLinker>();
            // The front gets a plain pointer; engine_binding_ stays the owner and must live as
            // long as the front is used.
            engine_front_->implementation = engine_binding_.get();
            profile_chain_ = std::move(profiles);
            rendering_intent_ = intent;
            link_ready_ = false;
        }
    } catch (const osl_runtime_error&) {
        // An error of this type keeps its own text, such as one from the device link. Any other
        // exception leaves as the same type with the engine's text.
        throw;
    } catch (...) {
        throw osl_runtime_error(get_text(raster_colour_text::engine_not_loaded));
    }
}

void ICCLinkProcessor::process() {
    output_channels_ = cmyk_channels;
    input_channels_ = int16_t(rgb_input_ ? rgb_channels : cmyk_channels);
    if (!link_ready_) {
        // Set before the attempt, so the link is asked for once per init.
        link_ready_ = true;
        if (engine_front_->create_link(profile_chain_, rendering_intent_, this) != 0)
            throw osl_runtime_error(get_text(raster_colour_text::link_not_made));
    }
    // The loop has no exit of its own; it ends by an exception out of one of the calls.
    for (;;) {
        Message* message = next_message(source_.get());
        if (line_mode_) {
            if (auto* line = dynamic_cast<ImageLineMessage*>(message)) {
                // The message is owned from here on, so it is freed if the conversion throws.
                convert_line(std::unique_ptr<ImageLineMessage>(line));
                continue;
            }
        } else if (auto* frame = dynamic_cast<ImageFrameMessage*>(message)) {
            convert_frame(std::unique_ptr<ImageFrameMessage>(frame));
            continue;
        }
        handle_message(message);
    }
}

void ICCLinkProcessor::handle_message(Message* message) {
    if (auto* page = dynamic_cast<PageBeginMessage*>(message)) {
        const int32_t model = page->get_colour_space();
        // Taken from the model as it arrives, before the number is rewritten below. The base class
        // gets the message last, and it is not touched after that.
        grey_page_ = model == page_colour_gray;
        if (model == page_colour_rgb || model == page_colour_cmyk)
            page->set_colour_space(page_colour_cmyk);
    }
    RasterStage::handle_message(message);
}

// The order of the tests matters: when cmyk_link_ is set, device_link_ is too, and the 8-bit path
// must win. For CMYK input without a link no branch writes to out, which works because the CMYK
// callers pass one buffer as both in and out.
void ICCLinkProcessor::convert_pixels(const uint8_t* in, uint8_t* out, int32_t count) {
    if (count <= 0)
        return;
    // Stays true for the CMYKLink8 path, which returns no result, and when there is no link.
    bool converted = true;
    if (cmyk_link_) {
        cmyk_link_->transform(in, out, count);
    } else if (device_link_) {
        converted = device_link_->transform()->transform_8_pixels(in, out, count, input_channels_,
                                                                  output_channels_);
    } else if (engine_front_) {
        converted =
            engine_front_->transform_colors_8(in, out, count, input_channels_, output_channels_);
    } else if (input_channels_ == rgb_channels) {
        // No link: the plain complement, so that the page still shows.
        for (int32_t p = 0; p < count; ++p) {
            const uint8_t* rgb = in + size_t(p) * rgb_channels;
            uint8_t* cmyk = out + size_t(p) * cmyk_channels;
            // For example, RGB 255, 128, 0 gives C 0, M 127, Y 255, K 0.
            cmyk[0] = uint8_t(255 - rgb[0]);
            cmyk[1] = uint8_t(255 - rgb[1]);
            cmyk[2] = uint8_t(255 - rgb[2]);
            cmyk[3] = 0;
        }
    }
    if (!converted)
        throw osl_runtime_error(get_text(raster_colour_text::pixels_not_converted));
    // The curves work in place on the CMYK result, so they also apply when no link is set.
    if (adjustment_on_)
        adjustment_.apply_cmyk_8(out, out, count);
}

// Each branch takes the row out, converts it, settles the carrier and puts the row back, in that
// order, since carrier_for may free the line. A grey line without a black tweak goes on as it
// came, at its own width.
void ICCLinkProcessor::convert_line(std::unique_ptr<ImageLineMessage> line) {
    const int32_t width = std::max(page_size_.pixels_per_line, 0);
    if (grey_page_) {
        if (black_adjustment_on_) {
            ImageData::Buffer row = take_row(*line, RowForm::single, width);
            black_adjustment_.apply_black_8(row.get(), row.get(), width);
            line = carrier_for(std::move(line), width);
            put_row(*line, RowForm::single, std::move(row));
        }
    } else if (rgb_input_) {
        const ImageData::Buffer source = take_row(*line, RowForm::rgb, width);
        // A second buffer is needed because CMYK is wider: written in place, pixel 0's fourth byte
        // would fall on pixel 1's red before that was read.
        ImageData::Buffer destination = new_row(RowForm::cmyk, width);
        convert_pixels(source.get(), destination.get(), width);
        line = carrier_for(std::move(line), width);
        put_row(*line, RowForm::cmyk, std::move(destination));
    } else {
        ImageData::Buffer row = take_row(*line, RowForm::cmyk, width);
        convert_pixels(row.get(), row.get(), width);
        line = carrier_for(std::move(line), width);
        put_row(*line, RowForm::cmyk, std::move(row));
    }
    forward(line.release());
    ++progress_done_;
}

// Grey and CMYK frames are changed in their own memory and sent on as the same message; only RGB
// input replaces the message.
void ICCLinkProcessor::convert_frame(std::unique_ptr<ImageFrameMessage> frame) {
    if (grey_page_) {
        if (black_adjustment_on_)
            curve_grey_frame(*frame, black_adjustment_);
    } else if (rgb_input_) {
        std::unique_ptr<ImageFrameMessage> converted = convert_rgb_frame(*frame);
        frame = std::move(converted); // the input frame is released here
    } else {
        convert_cmyk_frame(*frame);
    }
    forward(frame.release());
}

void ICCLinkProcessor::convert_cmyk_frame(const ImageFrameMessage& frame) {
    const int32_t width = frame_width(frame);
    const int32_t lines = frame_lines(frame);
    if (frame.get_layout().interleaved) {
        // For a width of 1000 this asks for rows of 4000 bytes in one plane; the planar case below
        // asks for 1000 in each of four.
        check_frame(frame, row_bytes(RowForm::cmyk, width), 1);
        for (int32_t y = 0; y < lines; ++y) {
            uint8_t* row = frame_row(frame, 0, y);
            convert_pixels(row, row, width);
        }
        return;
    }
    check_frame(frame, static_cast<size_t>(width), cmyk_channels);
    // One row of scratch, used again for every line. Byte c of pixel x lies at 4x + c, so magenta
    // (c = 1) of pixel 2 is at 9.
    std::vector<uint8_t> pixels(row_bytes(RowForm::cmyk, width));
    for (int32_t y = 0; y < lines; ++y) {
        for (int32_t c = 0; c < cmyk_channels; ++c) {
            const uint8_t* plane = frame_row(frame, c, y);
            for (int32_t x = 0; x < width; ++x)
                pixels[size_t(x) * cmyk_channels + size_t(c)] = plane[x];
        }
        convert_pixels(pixels.data(), pixels.data(), width);
        for (int32_t c = 0; c < cmyk_channels; ++c) {
            uint8_t* plane = frame_row(frame, c, y);
            for (int32_t x = 0; x < width; ++x)
                plane[x] = pixels[size_t(x) * cmyk_channels + size_t(c)];
        }
    }
}

std::unique_ptr<ImageFrameMessage>
ICCLinkProcessor::convert_rgb_frame(const ImageFrameMessage& frame) {
    const int32_t width = frame_width(frame);
    const int32_t lines = frame_lines(frame);
    const bool interleaved = frame.get_layout().interleaved;
    if (interleaved)
        check_frame(frame, row_bytes(RowForm::rgb, width), 1);
    else
        check_frame(frame, static_cast<size_t>(width), rgb_channels);

    ImageFrameMessage::Layout layout;
    layout.pixels_per_line = width;
    layout.lines = lines;
    layout.planes = cmyk_channels;
    layout.interleaved = interleaved;
    // Rows are packed without padding, whatever stride the input has: at width 1000, 4000 bytes
    // interleaved or 1000 in each plane.
    layout.line_stride = int32_t(interleaved ? row_bytes(RowForm::cmyk, width) : size_t(width));
    // For 1000 x 500 pixels this is 2,000,000 bytes interleaved, or 500,000 a plane and four times
    // that for the buffer, so both forms take the same memory.
    const size_t plane_bytes = size_t(layout.line_stride) * size_t(lines);
    auto loan = std::make_shared<FrameLoan>(
        std::make_shared<FrameBuffer>(interleaved ? plane_bytes : plane_bytes * cmyk_channels));
    uint8_t* const base = loan->buffer().data();
    std::array<uint8_t*, 4> planes = {base, nullptr, nullptr, nullptr};
    if (!interleaved)
        for (size_t c = 0; c < cmyk_channels; ++c)
            planes[c] = base + c * plane_bytes;

    // Both scratch rows serve the planar case only; interleaved rows are converted straight from
    // the input to the new buffer.
    std::vector<uint8_t> rgb(row_bytes(RowForm::rgb, width));
    std::vector<uint8_t> cmyk(row_bytes(RowForm::cmyk, width));
    for (int32_t y = 0; y < lines; ++y) {
        const size_t out_offset = size_t(y) * size_t(layout.line_stride);
        if (interleaved) {
            convert_pixels(frame_row(frame, 0, y), planes[0] + out_offset, width);
            continue;
        }
        for (int32_t c = 0; c < rgb_channels; ++c) {
            const uint8_t* plane = frame_row(frame, c, y);
            for (int32_t x = 0; x < width; ++x)
                rgb[size_t(x) * rgb_channels + size_t(c)] = plane[x];
        }
        convert_pixels(rgb.data(), cmyk.data(), width);
        for (size_t c = 0; c < cmyk_channels; ++c)
            for (int32_t x = 0; x < width; ++x)
                planes[c][out_offset + size_t(x)] = cmyk[size_t(x) * cmyk_channels + c];
    }
    // The pointer stays good after the move below, which passes on ownership and leaves the
    // FrameLoan where it is. There is no wait for the release here, since no later frame uses this
    // buffer.
    EventGroup* released = &loan->released();
    return std::make_unique<ImageFrameMessage>(id_, layout, released, 0, planes, std::move(loan));
}
