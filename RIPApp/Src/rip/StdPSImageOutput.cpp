#include "rip/StdPSImageOutput.h"

#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"

StdPSImageOutput::~StdPSImageOutput() = default;

void* StdPSImageOutput::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSImageOutput::interface_name))
        return static_cast<IHvPSImageOutput*>(this);
    return queue_interface(name);
}

void StdPSImageOutput::set_destinations(InterfacePtr<IMessageDest> downstream,
                                        InterfacePtr<IMessageDest> report) {
    flush_lines();
    downstream_ = std::move(downstream);
    report_ = std::move(report);
}

void StdPSImageOutput::choose_colour_code(bool recombine_wanted) {
    // Named colourants are plates whether or not the job's comments name them.
    const bool plates = colour_model_ == model_separations || HasSeparations();
    if (!plates) {
        colour_code_ = colour_model_ == model_cmyk ? page_colour_cmyk : page_colour_gray;
        recombine_ = false;
    } else {
        colour_code_ = recombine_wanted ? page_colour_plates : page_colour_gray;
        recombine_ = recombine_wanted;
    }
}

void StdPSImageOutput::check_page(const PageChecks& checks, const IHvPSPageDevice* page_device,
                                  int32_t colour_model, bool frame_mode, int32_t arrangement) {
    if (frame_mode != checks.frame_mode)
        throw osl_logic_error(checks.wrong_mode);
    if (arrangement == band_major)
        throw osl_logic_error(checks.band_major);
    if (colour_model == model_rgb)
        throw osl_logic_error(checks.rgb);
    if (colour_model == model_cmyk && arrangement == checks.refused_cmyk_arrangement)
        throw osl_logic_error(checks.cmyk_arrangement);
    if (page_device == nullptr)
        throw osl_logic_error(checks.no_page_device);
}

void StdPSImageOutput::open_page_unless_held(bool held_for_plates) {
    if (held_for_plates)
        return;
    separation_number_ = 0;
    start_page();
}

void StdPSImageOutput::take_page(IHvPSPageDevice& page_device, int32_t colour_model, int32_t width,
                                 int32_t stride, int32_t height) {
    if (colour_model == model_separations) {
        separation_names_.clear();
        const int32_t count = page_device.GetSeparationCount();
        for (int32_t i = 0; i < count; ++i) {
            const char* name = page_device.GetSeparationName(i);
            separation_names_.emplace_back(name != nullptr ? name : "");
        }
    }
    colour_model_ = colour_model;
    width_ = width;
    stride_ = stride;
    height_ = height;
    geometry_ = PageGeometry{};
    geometry_.pixels_per_line = width;
    geometry_.lines = height;
    geometry_.x_resolution = page_device.GetResolutionX();
    geometry_.y_resolution = page_device.GetResolutionY();
    geometry_.more = {1, 0};
    choose_colour_code(page_device.GetRecombineSeparations());
}

void StdPSImageOutput::send(Message* message) {
    if (downstream_)
        band_sender_.send(downstream_.get(), message);
    else
        delete message;
}

void StdPSImageOutput::flush_lines() {
    band_sender_.flush();
}

void StdPSImageOutput::start_page() {
    ++page_number_;
    page_open_ = true;
    progress_begin_page();
    send(new PageBeginMessage(geometry_, page_number_, std::wstring(), sender_id_, colour_code_));
}

void StdPSImageOutput::end_page() {
    progress_end_page();
    page_open_ = false;
    send(new PageEndMessage(sender_id_));
}

void StdPSImageOutput::begin_separation(const std::string& name) {
    send(new SeparationBeginMessage(sender_id_, separation_number_, widen(name)));
}

void StdPSImageOutput::end_separation() {
    send(new SeparationEndMessage(sender_id_));
}

std::string StdPSImageOutput::pop_plate_name() {
    std::string name = PopFront();
    if (name == separations_page_marker) {
        if (separation_number_ != 0 && page_open_)
            end_page();
        separation_number_ = 0;
        name = PopFront();
    }
    return name;
}
