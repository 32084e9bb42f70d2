#include "rip/marks/ControlScalePageSetup.h"

#include "core/PressModel.h"
#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/HvObject.h"
#include "foundation/PathNames.h"
#include "foundation/StringConversion.h"
#include "rip/marks/ControlScaleFolders.h"
#include "rip/marks/PageDeviceText_private.h"
#include "rip/marks/PagePlate.h"
#include "rip/marks/PrintableArea.h"

#include <array>

namespace {

// A text of the job cut to 255 characters.
std::string job_text(IHvJobInfo& job, void (IHvJobInfo::*get)(wchar_t*, int32_t)) {
    std::array<wchar_t, 256> buffer{};
    (job.*get)(buffer.data(), static_cast<int32_t>(buffer.size()));
    buffer.back() = L'\0';
    return narrow(buffer.data());
}

} // namespace

ControlScalePageSetup::ControlScalePageSetup()
    : cmyk_folder_(control_scale_folder(control_scale_kind_cmyk)),
      grey_folder_(control_scale_folder(control_scale_kind_grey)) {}

void* ControlScalePageSetup::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPageSetup::interface_name))
        return static_cast<IHvPSPageSetup*>(this);
    return queue_interface(name);
}

bool ControlScalePageSetup::AddPageMarks(IHvPSPageDevice* page_device,
                                         IHvPSPrinterTypeInfo* type_info, int32_t, bool reset,
                                         bool result, IHvUnknown* sink) {
    if (reset) {
        page_number_ = 1;
        return result;
    }
    if (page_device == nullptr)
        return result;
    const PagePlate plate = take_page_plate(*this, *page_device);
    frame_plate_ = plate.frame_plate;
    prepare_page(*page_device, plate.separated);
    find_page_margins(*page_device, type_info);
    if (scale_chosen_)
        place_control_scale(sink, plate);
    if (slug_wanted_)
        print_job_slug(sink, *page_device, plate.separated);
    return result;
}

void ControlScalePageSetup::set_report_destination(IMessageDest* destination) {
    report_destination_ = destination;
}

void ControlScalePageSetup::set_job_id(int32_t job_id) {
    job_id_ = job_id;
}

void ControlScalePageSetup::fill_slug_texts(IHvJobInfo& job, int32_t slug_setup) {
    if (slug_setup & 0x01)
        slug_document_text_ = job_text(job, &IHvJobInfo::GetDocumentPath);
    if (slug_setup & 0x02)
        slug_job_text_ = job_text(job, &IHvJobInfo::GetJobName);
    if (slug_setup & 0x80)
        job_id_ = job.GetJobId();
}

void ControlScalePageSetup::prepare_page(IHvPSPageDevice& page_device, bool separated) {
    scale_path_.clear();
    scale_name_.clear();
    interpreter_path_.clear();
    page_width_ = page_height_ = 0;
    left_margin_ = top_margin_ = bottom_margin_ = 0;
    printable_width_ = printable_height_ = 0;
    scale_right_ = scale_top_ = 0;
    placement_x_ = placement_y_ = 0;
    position_code_ = 0;
    slug_wanted_ = scale_chosen_ = false;

    colour_model_ = page_device_text(page_device.GetProcessColorModel());
    std::string name;
    const std::wstring* folder = nullptr;
    std::string interpreter_folder;
    if (colour_model_ == "DeviceCMYK" || (colour_model_ == "DeviceGray" && separated)) {
        // The plates of a separated grey job carry the CMYK scale, drawn
        // plate by plate.
        name = page_device_text(page_device.GetCMYKControlScale());
        folder = &cmyk_folder_;
        interpreter_folder = colour_model_ == "DeviceCMYK"
                                 ? cmyk_scales_interpreter_folder
                                 : press_model().plate_control_scale_folder;
    } else if (colour_model_ == "DeviceGray") {
        name = page_device_text(page_device.GetGrayControlScale());
        folder = &grey_folder_;
        interpreter_folder = grey_scales_interpreter_folder;
    }
    const std::wstring wide_name = widen(name);
    if (folder != nullptr && is_control_scale_name(wide_name)) {
        scale_name_ = name;
        scale_path_ = *folder;
        append_to_path(scale_path_, wide_name);
        interpreter_path_ = interpreter_folder + name;
        position_code_ = page_device.GetPlacementCode();
        scale_chosen_ = true;
    }
    slug_wanted_ = page_device.GetPrintJobSlug();
}

void ControlScalePageSetup::find_page_margins(IHvPSPageDevice& page_device,
                                              IHvPSPrinterTypeInfo* type_info) {
    page_width_ = page_device.GetPageWidth();
    page_height_ = page_device.GetPageHeight();
    // Without the printer type the whole page counts as printable.
    PrintableArea area{0, 0, page_width_, page_height_};
    if (type_info != nullptr)
        area = find_printable_area(*type_info, page_width_, page_height_,
                                   page_device.GetLeadingEdge());
    left_margin_ = area.left_margin;
    top_margin_ = area.top_margin;
    printable_width_ = area.width;
    printable_height_ = area.height;
    bottom_margin_ = page_height_ - top_margin_ - printable_height_;
}
