// The job made from a submitted HVF file: its page geometry from the file,
// and settings rebuilt from the settings record the RIP stored in it (or, in
// a file without one, from its printer type and media texts), checked
// against the installed printer types, with the fixed values of a job that
// is only printed and the choices the submitter made for this print.
#include "hvf/HVFRIPData.h"

#include "core/RIPType.h"
#include "core/SettingsLimits.h"
#include "foundation/FileUtilities.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFileReader.h"
#include "hvf/HVFFormat.h"
#include "hvf/RasterTexts_private.h"
#include "jobs/Job.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"
#include "jobs/SettingsChangeList.h"

#include <exception>
#include <optional>

namespace {

constexpr int32_t rotation_upright = 2;
constexpr int32_t no_anti_aliasing = 1;

// The stored record, or none when the file has none or it cannot be read.
std::optional<JobSettings> stored_settings(HVFFileReader& reader) {
    try {
        std::vector<uint8_t> block;
        reader.get_settings_block(block);
        MemArchive::Block buffer(new uint8_t[block.size()]);
        std::copy(block.begin(), block.end(), buffer.get());
        MemArchive archive(std::move(buffer), static_cast<uint32_t>(block.size()));
        JobSettings settings;
        settings.read(archive);
        return settings;
    } catch (const osl_exception&) {
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The choices of the print that the submitter's settings keep.
void keep_print_choices(JobSettings& settings, const JobSettings& former, const Job& job) {
    settings.copies = former.copies;
    settings.collate = former.collate;
    settings.reverse_order = former.reverse_order;
    settings.stapling = former.stapling;
    settings.output_bin = former.output_bin;
    settings.create_archive = former.create_archive;
    settings.archive_input = former.archive_input;
    settings.archive_ripped = former.archive_ripped;
    settings.archive_path = former.archive_path;
    // The file is the job's input: an archive of RIP'ed pages becomes one of
    // the input.
    if (former.create_archive && former.archive_ripped) {
        settings.archive_ripped = false;
        settings.archive_input = true;
    }
    settings.delete_input = former.keep_ripped ? false : former.delete_input;
    if (job.source_kind == Job::source_recreated) {
        settings.tracking_code = former.tracking_code;
        settings.tracking_description = former.tracking_description;
    }
}

} // namespace

void HVFRIPData::ApplyToJob(Job& job) {
    job.data_size = get_file_size64(job.spool_path); // -1 when it cannot be opened

    HVFFileReader reader(job.spool_path);
    const JobSettings former = job.get_settings();
    std::optional<JobSettings> stored = stored_settings(reader);

    double x_dpi = 0.0, y_dpi = 0.0;
    reader.get_resolution(x_dpi, y_dpi);
    int32_t width = 0, length = 0;
    reader.get_size(width, length);
    std::vector<uint8_t> compression_data;
    reader.get_compression_data(compression_data);

    job.width_pixels = width;
    job.height_pixels = length;
    job.page_size_known = true;
    job.resolution_known = true;
    job.page_count = 1;
    job.width_inches = width / x_dpi;
    job.height_inches = length / y_dpi;
    job.add_file(L"", std::move(compression_data));

    JobSettings settings = stored ? *stored : JobSettings();
    if (!stored) {
        const std::wstring printer_type = reader.get_text(hvf_tag::printer_type);
        const std::wstring media = reader.get_text(hvf_tag::media);
        if (!printer_type.empty())
            settings.set_printer_type_name(printer_type);
        if (!media.empty())
            settings.set_media(media);
        settings.resolution_x = x_dpi;
        settings.resolution_y = y_dpi;
    }

    IPrinterTypeAccess* type = find_loaded_printer_type(settings.printer_type_name);
    if (type == nullptr)
        throw osl_runtime_error(
            format_text1(raster_text::missing_printer_type, settings.printer_type_name));
    if (settings.page_size.empty())
        settings.set_page_size(type->get_default_page_size());
    SettingsChangeList changes;
    if (!JobSettings::validate(settings, &changes, true)) {
        std::wstring text;
        changes.format_for_rip(text, raster_text::unusable_settings);
        throw osl_runtime_error(text);
    }
    if (!is_custom_page_size(settings.page_size))
        settings.set_input_slot(L"");

    // A job that is only printed: nothing about its rendering can change.
    settings.rotation = rotation_upright;
    settings.page_range = false;
    settings.scale_to_fit = false;
    settings.anti_aliasing = no_anti_aliasing;
    settings.hold_for_preview = false;
    settings.rip_only = false;
    settings.keep_ripped = false;
    keep_print_choices(settings, former, job);

    job.set_settings(settings);
}

void HVFRIPData::LimitSettings(JobSettings& settings) {
    SettingsLimits limits = get_type()->common_limits();
    limits.upright = true;
    limits.unit_scale = true;
    limits.no_scale_to_fit = true;
    limit_settings(settings, limits);
}
