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
    // The media types on which the proof mark is printed.
    std::vector<std::wstring> proof_mark_media;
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
