#include "rip/RIPPSColor.h"

#include "rip/raster/ColorProcessor.h"

#include "core/contract/IHvPSPageDevice.h"
#include "foundation/HvObject.h"
#include "foundation/OrderedWork.h"
#include "foundation/SharedWork.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int32_t convert_mode = 4;
constexpr int32_t eight_bit_maximum = 255;
constexpr int cmyk_channels = 4;

std::string text_of(const char* text) {
    return text != nullptr ? text : "";
}

uint16_t widened(uint16_t v) {
    return uint16_t(std::min<uint16_t>(v, 255) * 257);
}
uint16_t narrowed(uint16_t v) {
    return uint16_t(v / 257);
}

// A page is converted in slices of at least this many pixels on helpers.
constexpr size_t slice_pixels = size_t(1) << 18;

// Runs shorter than this are converted with the pixels around them.
constexpr size_t shortest_filled_run = 16;
// The pixels converted together at most, on the stack.
constexpr size_t planar_span_pixels = 1024;

// How many pixels from at on have the colour of the pixel at at, in all four
// planes; sixteen at a time while they can, with one test for all planes.
size_t planar_run_length(uint8_t* const (&planes)[cmyk_channels], size_t at, size_t end) {
    uint64_t broadcast[cmyk_channels];
    for (int c = 0; c < cmyk_channels; ++c)
        broadcast[c] = uint64_t(planes[c][at]) * 0x0101010101010101u;
    const auto differs = [&](size_t i) {
        uint64_t difference = 0;
        for (int c = 0; c < cmyk_channels; ++c) {
            uint64_t words[2];
            std::memcpy(words, planes[c] + i, sizeof words);
            difference |= (words[0] ^ broadcast[c]) | (words[1] ^ broadcast[c]);
        }
        return difference != 0;
    };
    size_t i = at + 1;
    while (i + 16 <= end && !differs(i))
        i += 16;
    for (; i < end; ++i) {
        bool same = true;
        for (int c = 0; c < cmyk_channels && same; ++c)
            same = planes[c][i] == planes[c][at];
        if (!same)
            break;
    }
    return i - at;
}

// count pixels of the four planes converted in place by processor.
void convert_planar_runs(ColorProcessor& processor, uint8_t* const (&planes)[cmyk_channels],
                         size_t count) {
    // A page is mostly runs of one colour (paper white above all): a run is
    // converted as one pixel and filled into the planes; the pixels between
    // runs are converted together, as the processor takes them interleaved.
    const size_t end = count;
    size_t at = 0;
    // The run that begins at at, found once: a long run that ends a span is
    // the next one to fill.
    size_t run = end > 0 ? planar_run_length(planes, 0, end) : 0;
    while (at < end) {
        if (run >= shortest_filled_run) {
            uint8_t pixel[cmyk_channels] = {planes[0][at], planes[1][at], planes[2][at],
                                            planes[3][at]};
            processor.transform_8(1, pixel);
            // Paper white mostly stays white: a plane the run leaves as it
            // is is not written again.
            for (int c = 0; c < cmyk_channels; ++c)
                if (pixel[c] != planes[c][at])
                    std::memset(planes[c] + at, pixel[c], run);
            at += run;
            run = at < end ? planar_run_length(planes, at, end) : 0;
            continue;
        }
        size_t span_end = at + run;
        size_t next = 0; // the long run found after the span, if any
        while (span_end < end && span_end - at < planar_span_pixels) {
            const size_t length = planar_run_length(planes, span_end, end);
            if (length >= shortest_filled_run) {
                next = length;
                break;
            }
            span_end += length;
        }
        if (span_end - at > planar_span_pixels) {
            span_end = at + planar_span_pixels; // the span ends inside a run
            next = 0;
        }
        uint8_t pixels[planar_span_pixels * cmyk_channels];
        const size_t span = span_end - at;
        for (size_t i = 0; i < span; ++i)
            for (int c = 0; c < cmyk_channels; ++c)
                pixels[i * cmyk_channels + size_t(c)] = planes[c][at + i];
        processor.transform_8(int32_t(span), pixels);
        for (size_t i = 0; i < span; ++i)
            for (int c = 0; c < cmyk_channels; ++c)
                planes[c][at + i] = pixels[i * cmyk_channels + size_t(c)];
        at = span_end;
        run = next > 0 ? next : at < end ? planar_run_length(planes, at, end) : 0;
    }
}
} // namespace

int32_t rendering_intent_of(const std::string& text) {
    if (text == "AbsoluteColorimetric")
        return 3;
    if (text == "RelativeColorimetric")
        return 1;
    if (text == "Saturation")
        return 2;
    return 0;
}

RIPPSColor::RIPPSColor() {
    grey_adjustment_.reset();
}

RIPPSColor::~RIPPSColor() = default;

void* RIPPSColor::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSColor::interface_name))
        return static_cast<IHvPSColor*>(this);
    return nullptr;
}

bool RIPPSColor::SetUp(IHvPSPageDevice* page_device) {
    processor_.reset();
    helper_processors_.clear();
    link_.clear();
    grey_adjustment_on_ = false;
    if (page_device == nullptr || page_device->IsPreSeparated() || page_device->GetValue20())
        return false;
    process_colour_model_ = text_of(page_device->GetProcessColorModel());
    if (process_colour_model_ == "DeviceCMYK")
        return set_up_cmyk(*page_device);
    if (process_colour_model_ == "DeviceGray")
        return set_up_grey(*page_device);
    return false;
}

bool RIPPSColor::set_up_cmyk(IHvPSPageDevice& page_device) {
    const std::string link = text_of(page_device.GetCMYKSourceProfile());
    if (!link.empty()) {
        link_ = widen(link);
        processor_ = std::make_unique<ColorProcessor>(link_, convert_mode);
        return true;
    }
    const std::wstring target = widen(text_of(page_device.GetTargetProfile()));
    const std::wstring paper = widen(text_of(page_device.GetPaperProfile()));
    if (target.empty() || paper.empty())
        return false;
    const int32_t intent = rendering_intent_of(text_of(page_device.GetRenderingIntent()));
    processor_ = std::make_unique<ColorProcessor>(std::vector<std::wstring>{target, paper}, intent,
                                                  convert_mode);
    return true;
}

bool RIPPSColor::set_up_grey(IHvPSPageDevice& page_device) {
    const std::string name = text_of(page_device.GetColorTargetAdjustment2());
    if (name.empty())
        return false;
    // A missing file leaves the curves the tweak holds.
    grey_adjustment_.load(widen(name));
    grey_adjustment_.build_tables();
    grey_adjustment_on_ = true;
    return true;
}

size_t RIPPSColor::make_helper_processors() {
    // The engine's links convert one call at a time in the whole process:
    // only a device link's conversions gain from helpers.
    if (link_.empty())
        return 0;
    const size_t wanted = helpers_beside_a_stage();
    try {
        while (helper_processors_.size() < wanted)
            helper_processors_.push_back(std::make_unique<ColorProcessor>(link_, convert_mode));
    } catch (const osl_exception&) {
        // The link was read once already: what could be made converts the page.
    }
    return helper_processors_.size();
}

bool RIPPSColor::curves_grey() const {
    return process_colour_model_ == "DeviceGray" && grey_adjustment_on_;
}

void RIPPSColor::ConvertInterleaved8(int32_t count, int32_t, uint8_t* pixels) {
    if (count <= 0 || pixels == nullptr)
        return;
    if (processor_)
        processor_->transform_8(count, pixels);
    else if (curves_grey())
        grey_adjustment_.apply_black_8(pixels, pixels, count);
}

void RIPPSColor::ConvertInterleaved16(int32_t count, int32_t, int32_t maximum, uint16_t* pixels) {
    if (count <= 0 || pixels == nullptr)
        return;
    const size_t samples = size_t(count) * (processor_ ? cmyk_channels : 1);
    if (!processor_ && !curves_grey())
        return;
    const bool eight_bit = maximum == eight_bit_maximum;
    if (eight_bit)
        std::transform(pixels, pixels + samples, pixels, widened);
    if (processor_)
        processor_->transform_16(count, pixels);
    else
        grey_adjustment_.apply_black_16(pixels, pixels, count);
    if (eight_bit)
        std::transform(pixels, pixels + samples, pixels, narrowed);
}

void RIPPSColor::ConvertPlanar8(int32_t count, int32_t, uint8_t* cyan, uint8_t* magenta,
                                uint8_t* yellow, uint8_t* black) {
    if (count <= 0 || !cyan || !magenta || !yellow || !black)
        return;
    if (!processor_) {
        if (curves_grey())
            grey_adjustment_.apply_black_8(black, black, count);
        return;
    }
    uint8_t* const planes[cmyk_channels] = {cyan, magenta, yellow, black};
    const size_t pixels = size_t(count);
    // A whole page at once: slices of it on helper threads, each slot with a
    // processor of its own, as a processor keeps caches of the last pixels;
    // a few slices a thread, as some parts of a page take longer.
    const size_t slots = pixels >= 2 * slice_pixels ? 1 + make_helper_processors() : 1;
    const size_t slices = std::min(pixels / slice_pixels, 4 * slots);
    if (slots < 2) {
        convert_planar_runs(*processor_, planes, pixels);
        return;
    }
    const size_t slice = (pixels + slices - 1) / slices;
    std::vector<std::exception_ptr> failures(slots);
    // Each slot's processor takes the next slice left until none is: a
    // thread whose slices were paper takes more of them than one whose
    // slices were text.
    std::atomic<size_t> next_slice{0};
    const auto convert = [&](size_t slot) {
        ColorProcessor& processor = slot == 0 ? *processor_ : *helper_processors_[slot - 1];
        try {
            for (size_t item; (item = next_slice++) < slices;) {
                const size_t at = item * slice;
                uint8_t* const part[cmyk_channels] = {cyan + at, magenta + at, yellow + at,
                                                      black + at};
                convert_planar_runs(processor, part, std::min(slice, pixels - at));
            }
        } catch (...) {
            failures[slot] = std::current_exception();
        }
    };
    run_together(unsigned(slots - 1), convert);
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void RIPPSColor::ConvertPlanar16(int32_t count, int32_t, int32_t maximum, uint16_t* cyan,
                                 uint16_t* magenta, uint16_t* yellow, uint16_t* black) {
    if (count <= 0 || !cyan || !magenta || !yellow || !black)
        return;
    if (!processor_ && !curves_grey())
        return;
    const bool eight_bit = maximum == eight_bit_maximum;
    if (!processor_) {
        if (eight_bit)
            std::transform(black, black + count, black, widened);
        grey_adjustment_.apply_black_16(black, black, count);
        if (eight_bit)
            std::transform(black, black + count, black, narrowed);
        return;
    }
    uint16_t* planes[cmyk_channels] = {cyan, magenta, yellow, black};
    std::vector<uint16_t> pixels(size_t(count) * cmyk_channels);
    for (size_t i = 0; i < size_t(count); ++i)
        for (size_t c = 0; c < cmyk_channels; ++c)
            pixels[i * cmyk_channels + c] = eight_bit ? widened(planes[c][i]) : planes[c][i];
    processor_->transform_16(count, pixels.data());
    for (size_t i = 0; i < size_t(count); ++i)
        for (size_t c = 0; c < cmyk_channels; ++c)
            planes[c][i] =
                eight_bit ? narrowed(pixels[i * cmyk_channels + c]) : pixels[i * cmyk_channels + c];
}
