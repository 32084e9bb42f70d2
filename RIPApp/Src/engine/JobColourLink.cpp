/*
 * Picks the profiles for a job by colour mode first and then by the colour type of its data.
 * Advanced mode takes the job's whole chain; basic mode takes one source profile, and only RGB
 * data without a source falls back to the printer type's conversion file. That fallback can throw,
 * while the other ways of having no link answer false.
 */
#include "engine/JobColourLink.h"

#include "colour/ColorTweak.h"
#include "colour/ColorTweakFolder.h"
#include "engine/DeviceLinkFiles.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// No conversion file for the printer type (its device name) and the media
// class.
constexpr uint32_t no_conversion_file_text = 469;

// The job's colour types.
constexpr int32_t rgb_colour = 2;
constexpr int32_t cmyk_colour = 4;
constexpr int32_t separated_colour = 8;

[[noreturn]] void conversion_file_missing(const std::wstring& printer_type,
                                          const std::wstring& media_class) {
    throw osl_runtime_error(format_text2(no_conversion_file_text, printer_type, media_class));
}

} // namespace

std::wstring conversion_file_for(const JobSettings& settings) {
    IPrinterTypeAccess* type = settings.get_printer_type();
    // With no printer type there is no device name or media class to report, so the error carries
    // the name from the settings and an empty class.
    if (type == nullptr)
        conversion_file_missing(settings.printer_type_name, std::wstring());
    const std::wstring media_class = type->get_media_class(settings.media_type);
    std::wstring path;
    // The file is looked up by the type's name, but the error shows its device name.
    if (!find_device_link_file(media_class, type->get_name(), path))
        conversion_file_missing(type->get_device_name(), media_class);
    return path;
}

bool colour_link_for(const Job& job, JobColourLink& link) {
    link = JobColourLink();
    const JobSettings& settings = job.settings;
    if (settings.colour_mode == advanced_colour_mode) {
        job.get_colour_chain(link.profiles, link.option, link.adjustment_path);
        return true;
    }
    if (settings.colour_mode != basic_colour_mode)
        return false;

    const int32_t colour = job.rip_kind;
    std::wstring source;
    if (colour == rgb_colour)
        source = settings.rgb_source;
    else if (colour == cmyk_colour || colour == separated_colour)
        source = settings.cmyk_link;
    if (!source.empty()) {
        // An adjustment stands for the profile it was made for, and brings
        // its curves.
        if (color_tweak_exists(source)) {
            link.adjustment_path = color_tweak_path(source);
            source = ColorTweak(source).profile_name;
        }
        link.profiles.push_back(source);
        return true;
    }
    // For example, colour type 4 with an empty cmyk_link ends here with an empty link, while type
    // 2 with an empty rgb_source goes on to the conversion file.
    if (colour != rgb_colour)
        return false;
    link.profiles.push_back(conversion_file_for(settings));
    link.rgb = true;
    return true;
}
