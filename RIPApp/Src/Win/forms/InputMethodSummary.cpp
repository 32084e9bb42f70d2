// The summary sheet's section of one input method: its name, kind and place,
// whether it is on, and the settings the jobs it makes get.

#include "Win/forms/SummarySections.h"

#include "core/HalvionPrefs.h"
#include "core/contract/IHvInputMethodType.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobSettings.h"
#include "jobs/PPDNames.h"

#include <fmt/printf.h>

namespace forms {

namespace {

// Catalogue texts used outside the label table: the first two name the same label token for
// different kinds of input method, the last three stand in for values.
constexpr uint32_t hot_folder_name_label = 1030;
constexpr uint32_t spooler_name_label = 1031;
constexpr uint32_t location_label = 1043;
constexpr uint32_t scale_to_fit_text = 574;
constexpr uint32_t none_text = 612;
constexpr uint32_t default_bin_text = 0x7000B;

// The labels every input method's section has, in the order they are added.
constexpr SummaryLabel section_labels[] = {
    {"LABEL_PRINTER", 995},         {"LABEL_IS_ACTIVE", 1042},       {"LABEL_RESOLUTION", 996},
    {"LABEL_INPUT_TRAY", 1000},     {"LABEL_MEDIA_TYPE", 990},       {"LABEL_MEDIA_SIZE", 991},
    {"LABEL_REQUIRE_CALIB", 1005},  {"LABEL_COLOR_MODE", 1034},      {"LABEL_RGB_COLORSPACE", 1035},
    {"LABEL_PROOF_MARK", 1011},     {"LABEL_COLOR_TARGET", 992},     {"LABEL_ROTATION", 989},
    {"LABEL_CONTROL_SCALE", 993},   {"LABEL_ANTI_ALIASING", 997},    {"LABEL_SHARPNESS", 998},
    {"LABEL_DUPLEXING", 994},       {"LABEL_OUTPUT_TRAY", 999},      {"LABEL_SCALE", 987},
    {"LABEL_COPIES", 986},          {"LABEL_PAGES", 1037},           {"LABEL_JOB_SLUG", 1009},
    {"LABEL_RIP_ONLY", 1004},       {"LABEL_VARL_PROOF", 1002},      {"LABEL_COLLATE_OUTPUT", 1003},
    {"LABEL_STAPLE_OUTPUT", 1007},  {"LABEL_REVERSE_ORDER", 1010},   {"LABEL_RECOMBINE_SEPS", 1012},
    {"LABEL_CREATE_PREVIEW", 1006}, {"LABEL_K_CONTROL_SCALE", 1013}, {"LABEL_K_ADJUSTMENT", 1014},
    {"LABEL_TRACKING_CODE", 1021},  {"LABEL_TRACKING_DESC", 1022},   {"LABEL_KEEP_INPUT", 1015},
    {"LABEL_KEEP_RIPPED", 1016},    {"LABEL_CREATE_ARCHIVE", 1017},  {"LABEL_ARCHIVE_PATH", 1018},
    {"LABEL_ARCHIVE_INPUT", 1019},  {"LABEL_ARCHIVE_RIPPED", 1020},
};

// Catalogue texts are escaped like any other value, so the helpers below return text that is ready
// for the map.
std::string catalogue_value(uint32_t id) {
    return escape_summary_text(get_text_a(id));
}

std::string yes_no(bool flag) {
    return escape_summary_text(yes_no_text(flag));
}

// A choice left empty reads as the dialogs show it: None.
std::string choice_value(const std::wstring& text) {
    return text.empty() ? catalogue_value(none_text) : escape_summary_text(text);
}

// The fit setting wins over the stored factor, which is then not shown at all. Otherwise the
// factor is a fraction rounded to a whole percent: 1.0 reads 100% and 0.667 gives 66.7 + 0.5, cut
// to 67%. The doubled percent sign in the format prints one.
std::string scale_value(const JobSettings& settings) {
    if (settings.scale_to_fit)
        return catalogue_value(scale_to_fit_text);
    return fmt::sprintf("%d%%", static_cast<int32_t>(settings.scale * 100 + 0.5));
}

} // namespace

// Fills the map in two steps, labels first and then values. Each LABEL_X of section_labels has its
// value under X below, so a new line on the sheet needs an entry in both places.
void fill_input_method_summary(TokenMap& tokens, InputMethod& input_method) {
    // A map reused from another input method could otherwise keep a LOCATION or VARL entry that
    // does not apply to this one.
    tokens.clear();
    const InputMethodType& type = input_method.get_type();
    const bool hot_folder = type.has_feature(IHvInputMethodType::feature_watches_folder);
    const bool spooler = type.has_feature(IHvInputMethodType::feature_spooler);
    // Watching a folder takes precedence over being a spooler when a type reports both. A type
    // with neither feature gets no LABEL_INPUT_NAME, though INPUT_NAME is still filled below.
    if (hot_folder) {
        constexpr SummaryLabel hot_folder_labels[] = {{"LABEL_INPUT_NAME", hot_folder_name_label},
                                                      {"LABEL_LOCATION", location_label}};
        add_summary_labels(tokens, hot_folder_labels);
        // The description serves as the location of a hot folder. No other kind gets a LOCATION
        // entry.
        tokens["LOCATION"] = escape_summary_text(input_method.get_description());
    } else if (spooler) {
        constexpr SummaryLabel spooler_labels[] = {{"LABEL_INPUT_NAME", spooler_name_label}};
        add_summary_labels(tokens, spooler_labels);
    }
    add_summary_labels(tokens, section_labels);
    // The VARL key exists only when the option is not installed. The VARL_PROOF label and value
    // are filled in either case.
    if (!HalvionPrefs::is_varl_proofing_installed())
        tokens["VARL"] = "%%";

    // A copy: the filler reads the settings while the plug-in may change its own.
    const JobSettings settings = input_method.get_job_settings();
    // Kept in a local because the text is both tested for emptiness and printed.
    const std::wstring output_bin = settings.get_output_bin_text();
    const std::wstring gray_adjustment = settings.get_gray_adjustment_text();
    // The name and the active state come from the input method itself; the other values below come
    // from the settings copy.
    tokens["INPUT_NAME"] = escape_summary_text(input_method.get_name());
    // This is the name of the printer type the jobs are set up for, not of a single printer.
    tokens["PRINTER"] = escape_summary_text(settings.printer_type_name);
    tokens["RESOLUTION"] =
        escape_summary_text(format_size_text(settings.resolution_x, settings.resolution_y));
    tokens["INPUT_TRAY"] = escape_summary_text(settings.get_input_slot_text());
    tokens["MEDIA_TYPE"] = escape_summary_text(settings.get_media_text());
    tokens["MEDIA_SIZE"] = escape_summary_text(settings.get_page_size_text());
    tokens["REQUIRE_CALIB"] = yes_no(settings.require_calibration);
    tokens["COLOR_MODE"] = escape_summary_text(settings.get_colour_mode_text());
    tokens["RGB_COLORSPACE"] = escape_summary_text(settings.rgb_source);
    tokens["PROOF_MARK"] = yes_no(settings.proof_mark);
    tokens["COLOR_TARGET"] = escape_summary_text(settings.get_colour_target_text());
    tokens["ROTATION"] = escape_summary_text(settings.get_rotation_text());
    // The same getter serves two lines of the sheet, with 4 here and 1 for K_CONTROL_SCALE further
    // down. An empty answer reads None in both.
    tokens["CONTROL_SCALE"] = choice_value(settings.get_control_scale(4));
    tokens["ANTI_ALIASING"] = escape_summary_text(settings.get_anti_aliasing_text());
    tokens["SHARPNESS"] = escape_summary_text(settings.get_sharpness_text());
    tokens["DUPLEXING"] = escape_summary_text(settings.get_duplexing_text());
    // An empty bin has its own default text and does not read None, which is why choice_value is
    // not used here.
    tokens["OUTPUT_TRAY"] =
        output_bin.empty() ? catalogue_value(default_bin_text) : escape_summary_text(output_bin);
    // Needs the whole settings object, because the fit flag decides whether the factor counts.
    tokens["SCALE"] = scale_value(settings);
    // Plain digits, so no escaping is needed.
    tokens["COPIES"] = to_string(settings.copies);
    tokens["PAGES"] = escape_summary_text(settings.get_pages_text());
    tokens["JOB_SLUG"] = yes_no(settings.job_slug);
    tokens["RIP_ONLY"] = yes_no(settings.rip_only);
    tokens["VARL_PROOF"] = yes_no(settings.varl_proof);
    tokens["COLLATE_OUTPUT"] = yes_no(settings.collate);
    tokens["STAPLE_OUTPUT"] = escape_summary_text(settings.get_stapling_text());
    tokens["REVERSE_ORDER"] = yes_no(settings.reverse_order);
    tokens["RECOMBINE_SEPS"] = yes_no(settings.recombine_separations);
    tokens["CREATE_PREVIEW"] = yes_no(settings.create_preview);
    // Taken from the input method at this moment, after the settings were copied, so it may be
    // newer than the values around it.
    tokens["IS_ACTIVE"] = yes_no(input_method.is_enabled());
    tokens["K_CONTROL_SCALE"] = choice_value(settings.get_control_scale(1));
    // An empty adjustment reads None, like the control scales.
    tokens["K_ADJUSTMENT"] = choice_value(gray_adjustment);
    tokens["TRACKING_CODE"] = escape_summary_text(settings.get_tracking_code());
    tokens["TRACKING_DESC"] = escape_summary_text(settings.get_tracking_description());
    // The setting is stored the other way round: delete_input true prints No for keeping the
    // input. KEEP_RIPPED below is stored as it is shown and must not be negated.
    tokens["KEEP_INPUT"] = yes_no(!settings.delete_input);
    tokens["KEEP_RIPPED"] = yes_no(settings.keep_ripped);
    tokens["CREATE_ARCHIVE"] = yes_no(settings.create_archive);
    // The path and the two archive flags are filled even when CREATE_ARCHIVE is No, so the sheet
    // can show archive settings that are not in use.
    tokens["ARCHIVE_PATH"] = escape_summary_text(settings.archive_path);
    tokens["ARCHIVE_INPUT"] = yes_no(settings.archive_input);
    tokens["ARCHIVE_RIPPED"] = yes_no(settings.archive_ripped);
}

} // namespace forms
