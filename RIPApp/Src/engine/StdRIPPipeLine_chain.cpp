// The RIP stage chain: which raster stages follow the source, in which
// order, and what each is given. The job's settings and its printer type's
// features choose the stages; the stages themselves are the raster stages'.
//
// The chain is built on the pipeline's thread (or the Scheduler's, before the
// start) while the pipeline holds its job, before the new stages start. What
// a stage's set-up raises passes to the caller, which releases the stages
// appended so far.
#include "engine/StdRIPPipeLine.h"

#include "core/HalvionPrefs.h"
#include "engine/JobColourLink.h"
#include "engine/PageFilePolicy.h"
#include "foundation/HvObject.h"
#include "hvf/HVFWriter.h"
#include "hvf/ImagePyramidWriter.h"
#include "jobs/HvJobInfo.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"
#include "printers/HVFSepsReader.h"
#include "rip/raster/AntiAliasFilters.h"
#include "rip/raster/ColorProcessorConversion.h"
#include "rip/raster/FrameModeSepsProcessor.h"
#include "rip/raster/GrayScaleAdjustmentProcessor.h"
#include "rip/raster/ICCLinkProcessor.h"
#include "rip/raster/LinesToFramePoG.h"
#include "rip/raster/RGBConverterPog.h"
#include "rip/raster/SeparationsProcessor.h"
#include "rip/raster/Sharpeners.h"
#include "rip/raster/ThreeByThreeFilters.h"

#include <array>
#include <utility>

namespace {

// The job's colour types.
constexpr int32_t grey_colour = 1;
constexpr int32_t rgb_colour = 2;

// The anti-alias levels that reduce the page.
constexpr int32_t low_anti_alias = 2;
constexpr int32_t high_anti_alias = 3;

template <class Stage>
InterfacePtr<HvObject<Stage>> new_stage() {
    return InterfacePtr<HvObject<Stage>>(new HvObject<Stage>(), false);
}

template <class Stage>
InterfacePtr<IPoG> as_stage(const InterfacePtr<HvObject<Stage>>& stage) {
    return InterfacePtr<IPoG>(static_cast<IPoG*>(stage.get()));
}

template <class Filter>
InterfacePtr<IPoG> make_filter(bool line_mode) {
    auto filter = new_stage<Filter>();
    filter->set_line_mode(line_mode);
    return as_stage(filter);
}

// The sharpening and softening stages by their algorithm number, 1 to 6.
using FilterMaker = InterfacePtr<IPoG> (*)(bool);
constexpr std::array<FilterMaker, 6> filter_makers = {
    make_filter<HighSoftener3x3>, make_filter<HighSoftener>,  make_filter<MediumSoftener>,
    make_filter<MediumSharpener>, make_filter<HighSharpener>, make_filter<StrongBlur3x3>,
};

// The settings flag the separation stages get beside the profile check:
// whether every page should bring a Black plate. No setting is named for it;
// the first further flag, stored with the settings and left alone by every
// merge and by the option model, carries it.
bool expects_black_plate(const JobSettings& settings) {
    return settings.extra_flag_1;
}

std::wstring temp_files_folder() {
    return the_prefs != nullptr ? the_prefs->get_temp_files_folder() : std::wstring();
}

} // namespace

void StdRIPPipeLine::build_rip_chain(bool separations, bool frame_output,
                                     std::shared_ptr<FrameBuffer> frame_buffer) {
    const JobSettings& settings = job_->settings;
    const bool line_path = !frame_output && !frame_buffer;
    if (line_path) {
        if (separations) {
            std::wstring conversion_file;
            check_conversion_file(conversion_file);
            build_separations_chain(conversion_file);
        }
        build_filters();
    } else {
        const int32_t level = settings.anti_aliasing;
        if (level == low_anti_alias)
            add_stage(as_stage(new_stage<LowAntiAliasFilter>()));
        else if (level == high_anti_alias)
            add_stage(as_stage(new_stage<HighAntiAliasFilter>()));
        // Without the reduction the frames come as the interpreter makes
        // them; with it, or with an unknown level, they come as lines.
        const bool lines_in = level != 1;
        std::vector<std::wstring> profiles;
        int32_t option = 0;
        std::wstring adjustment_path;
        bool rgb = false;
        // The frame-mode separations flag is the recombine setting: the
        // frame-mode stage makes composite pages of a separated job's plates.
        if (separations && settings.recombine_separations) {
            get_link_profiles(profiles, option, adjustment_path, rgb);
            std::wstring conversion_file;
            check_conversion_file(conversion_file);
            std::unique_ptr<ProcessColourConversion> conversion;
            if (!profiles.empty())
                conversion =
                    std::make_unique<ColorProcessorConversion>(profiles, option, adjustment_path);
            auto seps = new_stage<FrameModeSepsProcessor>();
            seps->init(job_->id, std::move(conversion), conversion_file, settings.media_type,
                       lines_in, frame_buffer, job_->proof_mark_applies(),
                       expects_black_plate(settings));
            frame_index_ = get_stage_count();
            add_stage(as_stage(seps));
        } else {
            if (lines_in) {
                auto frames = new_stage<LinesToFramePoG>();
                frames->set_frame_buffer(job_->id, true, frame_buffer);
                frame_index_ = get_stage_count();
                add_stage(as_stage(frames));
            }
            if (!skips_link(separations)) {
                // With no link for the job the stage passes the pixels on.
                get_link_profiles(profiles, option, adjustment_path, rgb);
                auto link = new_stage<ICCLinkProcessor>();
                link->init(profiles, option, adjustment_path, std::wstring(), rgb, false);
                add_stage(as_stage(link));
            }
        }
    }

    IPrinterTypeAccess* type = settings.get_printer_type();
    const int32_t algorithm = type != nullptr ? type->get_sharpen_algorithm(settings.sharpness) : 0;
    if (algorithm >= 1 && algorithm <= static_cast<int32_t>(filter_makers.size()))
        add_stage(filter_makers[static_cast<size_t>(algorithm - 1)](line_path));

    if (!settings.gray_adjustment.empty()) {
        auto grey = new_stage<GrayScaleAdjustmentProcessor>();
        grey->set_tweak(settings.gray_adjustment, line_path);
        add_stage(as_stage(grey));
    }

    if (settings.create_preview || settings.hold_for_preview) {
        auto preview = new_stage<ImagePyramidWriter>();
        preview->init(job_->id, job_->get_preview_folder(), JobSettings::is_transverse(settings),
                      !line_path, job_->get_leading_edge().value_or(0));
        add_stage(as_stage(preview));
    }
}

void StdRIPPipeLine::add_link_stage(int32_t, bool last) {
    std::vector<std::wstring> profiles;
    int32_t option = 0;
    std::wstring adjustment_path;
    bool rgb = false;
    if (!get_link_profiles(profiles, option, adjustment_path, rgb))
        return;
    if (rgb) {
        auto converter = new_stage<RGBConverterPog>();
        converter->set_profile(profiles.front());
        add_stage(as_stage(converter));
        return;
    }
    // The separated pages come through the page files at intent 0.
    auto link = new_stage<ICCLinkProcessor>();
    link->init(profiles, 0, adjustment_path, job_->settings.gray_adjustment,
               job_->rip_kind == rgb_colour, last);
    add_stage(as_stage(link));
}

bool StdRIPPipeLine::get_link_profiles(std::vector<std::wstring>& profiles, int32_t& option,
                                       std::wstring& adjustment_path, bool& rgb) {
    JobColourLink link;
    const bool linked = colour_link_for(*job_, link);
    profiles = std::move(link.profiles);
    option = link.option;
    adjustment_path = std::move(link.adjustment_path);
    rgb = link.rgb;
    return linked;
}

void StdRIPPipeLine::check_conversion_file(std::wstring& name) {
    name.clear();
    name = conversion_file_for(job_->settings);
}

void StdRIPPipeLine::build_separations_chain(const std::wstring& conversion_file) {
    const JobSettings& settings = job_->settings;
    // The page writer's first page asks for the printer.
    printer_request_index_ = get_stage_count();
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(*job_);
    auto writer = new_stage<HVFWriter>();
    writer->init(info.get(), temp_files_folder(), direct_, false);
    add_stage(as_stage(writer));
    add_stage(as_stage(new_stage<HVFSepsReader>()));
    add_link_stage(0, !direct_);
    auto seps = new_stage<SeparationsProcessor>();
    seps->init(job_->id, conversion_file, settings.media_type, job_->proof_mark_applies(),
               expects_black_plate(settings));
    add_stage(as_stage(seps));
}

bool StdRIPPipeLine::needs_raster_stage(bool direct) {
    return keeps_page_files(job_->settings, direct);
}

void StdRIPPipeLine::describe_job_for_hvf(HVFWriter& writer, const JobSettings& settings) {
    describe_job_in_page_files(writer, settings, job_ != nullptr && job_->rip_kind == grey_colour);
}
