#include "core/PressModel.h"

namespace {

// The DUD 11x0 knows no expanded variant: both columns are the same.
// "TabloidExtraE" comes before "TabloidExtra", which it contains.
constexpr AlignmentDefaultRow didav_alignment[] = {
    {L"TabloidExtraE", {4, 24, 4, 24}, {4, 24, 4, 24}},
    {L"TabloidExtra", {8, 24, 8, 24}, {8, 24, 8, 24}},
    {L"", {6, 24, 6, 24}, {6, 24, 6, 24}},
};

constexpr AlignmentDefaultRow redorudar_alignment[] = {
    {L"TabloidExtra", {34, 0, 34, 0}, {30, 9, 30, 9}},
    {L"SRA3", {23, 0, 23, 0}, {24, 9, 24, 9}},
    {L"", {12, 12, 12, 12}, {12, 12, 12, 12}},
};

const PressModel didav_dud_11x0{
    L"Didav DUD 11x0",
    "DUD11x0",
    L"Didav 11x0 NormalBond Paper",
    didav_alignment,
    {L"Commercial", L"DUDCover", L"Design", L"Publication", L"Superwhite"},
};

const PressModel reved_redorudar_12{
    L"Reved RedoRudar 12",
    "RedoRudar",
    L"Reved DA12 NormalBond Paper",
    redorudar_alignment,
    {L"Commercial", L"Design", L"Publication", L"Superwhite"},
};

// VARONYX_PRESS_MODEL_REDORUDAR12 is defined for the Reved RedoRudar 12 build.
const PressModel& built_model() {
#if defined(VARONYX_PRESS_MODEL_REDORUDAR12)
    return reved_redorudar_12;
#else
    return didav_dud_11x0;
#endif
}

const PressModel* active_model = nullptr;

} // namespace

const PressModel& didav_dud_11x0_model() { return didav_dud_11x0; }
const PressModel& reved_redorudar_12_model() { return reved_redorudar_12; }

const PressModel& press_model() { return active_model != nullptr ? *active_model : built_model(); }

ScopedPressModel::ScopedPressModel(const PressModel& model) : previous_(active_model) {
    active_model = &model;
}

ScopedPressModel::~ScopedPressModel() { active_model = previous_; }
