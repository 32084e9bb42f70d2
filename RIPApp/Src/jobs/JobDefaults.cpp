/*
 * Fills a settings record in layers: the printer type's values, the options that depend on the
 * media, then fixed values and preferences. The order matters, because a later layer overwrites
 * what an earlier one put in the same field.
 */
#include "jobs/JobDefaults.h"

#include "core/HalvionPrefs.h"

#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/PrinterTypeAccess.h"

#include <vector>

namespace {

// Null when no type is registered; the caller tests for it again.
IPrinterTypeAccess* first_printer_type() {
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    return names.empty() ? nullptr : find_loaded_printer_type(names.front());
}

} // namespace

void apply_job_defaults(HalvionPrefs& prefs, JobSettings& s, IPrinterTypeAccess* type) {
    if (type == nullptr)
        type = first_printer_type();
    if (type != nullptr) {
        s.set_printer_type(*type);
        type->get_default_resolution(s.resolution_x, s.resolution_y);
        s.set_media(type->get_default_media_type());
        s.set_page_size(type->get_default_page_size());
        s.set_output_bin(type->get_default_output_bin());
    }
    s.colour_mode = 2;
    {
        // Runs after the printer type's media is set, since it works from s.media_type; the block
        // ends the model before the plain assignments below.
        OptionModel model;
        model.bind(nullptr, &s);
        model.apply_media_defaults(s.media_type, false);
    }
    s.set_rgb_source(L"sRGB");
    s.control_scale.clear();
    s.k_control_scale.clear();

    s.scale = 1.0;
    s.copies = 1;
    s.first_page = 1;
    s.last_page = 1;
    s.page_range = false;
    s.scale_to_fit = false;
    s.rotation = 3;
    s.anti_aliasing = 1;
    // A feature value of 0 counts as no default and gives 1; a value of 3 stays 3.
    const int32_t sharpness = type != nullptr ? type->get_feature(HvDefaultSharpening) : 0;
    s.sharpness = sharpness != 0 ? sharpness : 1;
    s.delete_input = !prefs.get_keep_spooled_files();
    s.keep_ripped = false;
    s.rip_only = false;
    s.extra_flag_1 = false;
    s.hold_for_preview = false;
    s.varl_proof = false;
    s.job_slug = false;
    s.duplexing = 0;
    s.extra_flag_2 = false;
    s.collate = false;
    s.stapling = 0;
    s.extra_flag_3 = false;
    s.reverse_order = true;
    s.extra_flag_4 = false;
    s.require_calibration = false;

    s.set_gray_adjustment(std::wstring());

    s.create_archive = false;
    s.archive_input = false;
    s.archive_ripped = false;
    // When making the folder raises its error, the other defaults are already written.
    s.archive_path = prefs.get_archive_folder(true);
}
