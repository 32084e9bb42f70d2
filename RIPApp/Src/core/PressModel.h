#pragma once
// What differs between the server builds for the two press models: every
// model-specific value lives in one PressModel record, one instance per model.
// The libraries hold both instances; the build picks the one the server runs
// with (VARONYX_PRESS_MODEL at configure time), and tests switch between them
// with ScopedPressModel so that both are exercised by one test binary.
//
// The records are constants. The choice of the active model is made before
// other threads start (at program start, or by a test on its main thread) and
// only read afterwards.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The page-alignment corrections a press needs before the operator has
// measured any: front x and y, back x and y.
struct AlignmentOffsets {
    int32_t front_x, front_y, back_x, back_y;
};

// One row of a model's alignment defaults: the page sizes whose name contains
// the text (case-sensitive; an empty text matches every size), with the
// corrections for the plain and the expanded-image-area variant of the PPD.
struct AlignmentDefaultRow {
    const wchar_t* page_size_contains;
    AlignmentOffsets plain;
    AlignmentOffsets expanded;
};

// The range the page-alignment dialog takes for each correction. With
// band_limited the maximum also shrinks by page size: the page's image, rounded
// up to whole raster bands (16 pixels at 400 dpi), must still fit the
// press's largest image (image_width x image_height points) when it is moved
// by the correction.
struct AlignmentLimits {
    int32_t minimum;
    int32_t maximum;
    bool band_limited;
    int32_t image_width;
    int32_t image_height;
};

// One paper kind of the press and the catalogue texts naming its default
// profiles, in the order of the media table's entries: 0 and 2 are shown
// only, 1 the CMYK link, 3 the CMYK source, 4 the destination profile (a text
// taking the model's media name as its argument).
struct MediaDefaultsRow {
    const wchar_t* media_type;
    uint32_t text_ids[5];
};

// Finishing through a sorter-stapler output bin: stapled output must be
// collated into that bin, choosing a staple position selects it, a custom
// page size can be neither stapled nor sorted, and the bin needs a printer
// type that reports a sorter stapler.
struct SorterStapler {
    // The bin's keyword, "SRT", and the text change reports show for it.
    const wchar_t* bin;
    const wchar_t* bin_text;
    // Where the output of a custom page size goes.
    const wchar_t* custom_size_bin;
};

struct PressModel {
    // The press as the operator knows it: "Didav DUD 11x0".
    const wchar_t* name;
    // The model string the printer types are loaded for.
    const char* printer_model;
    // The destination profile of a bare job settings record: the model's
    // plain paper.
    const wchar_t* default_destination_profile;
    // Tested in order, the first row that matches gives the defaults; the
    // last row matches every page size.
    std::span<const AlignmentDefaultRow> alignment_defaults;
    // The range of the page-alignment corrections.
    AlignmentLimits alignment_limits;
    // The media types on which the proof mark is printed.
    std::vector<std::wstring> proof_mark_media;
    // The name the media's destination profile texts take: "Didav 11x0".
    const wchar_t* media_model_name;
    // The paper kinds and their default profiles.
    std::span<const MediaDefaultsRow> media_defaults;
    // Null for a press without a sorter stapler.
    const SorterStapler* sorter_stapler;
    // The interpreter's folder of the CMYK control scales printed on the
    // plates of a separated job: "CMYKColorControlScales/".
    const char* plate_control_scale_folder;
    // The PPD's private keyword by which a printer type's description can
    // forbid page sizes ("*OQCLC <description>" against "*PageSize <size>");
    // null for a press whose PPD restricts no sizes by type.
    const char* page_size_restriction;
    // The code the file names of the calibration profiles take ("DUD11x0"),
    // and the model data folder below the program's "Plugins" folder that
    // holds them ("Didav11x0Data").
    const wchar_t* model_code;
    const wchar_t* model_data_folder;
    // The product tag the interpreter is told for every printer type.
    const char* product_tag;
};

const PressModel& didav_dud_11x0_model();
const PressModel& reved_redorudar_12_model();

// The model this process runs with: the build's choice unless a test has put
// another in place.
const PressModel& press_model();

// Puts model in place of the active one for the holder's lifetime.
class ScopedPressModel {
public:
    explicit ScopedPressModel(const PressModel& model);
    ~ScopedPressModel();
    ScopedPressModel(const ScopedPressModel&) = delete;
    ScopedPressModel& operator=(const ScopedPressModel&) = delete;

private:
    const PressModel* previous_;
};
