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

// Both presses take the same papers, but for the Didav's cover stock, which
// comes last so that the RedoRudar's table stops before it.
constexpr MediaDefaultsRow didav_media[] = {
    {L"Commercial", {354, 353, 356, 355, 357}}, {L"Publication", {359, 358, 362, 360, 361}},
    {L"NormalBond", {369, 368, 372, 370, 371}}, {L"EHWBond", {379, 378, 382, 380, 381}},
    {L"HWBond", {374, 373, 377, 375, 376}},     {L"Transparency", {384, 383, 387, 385, 386}},
    {L"Superwhite", {389, 388, 392, 390, 391}}, {L"DUDCover", {394, 393, 396, 395, 397}},
};
constexpr std::span<const MediaDefaultsRow> reved_media(didav_media, std::size(didav_media) - 1);

constexpr SorterStapler didav_sorter_stapler{L"SRT", L"Sorter Stapler", L"None"};

const PressModel didav_dud_11x0{
    L"Didav DUD 11x0",
    "DUD11x0",
    L"Didav 11x0 NormalBond Paper",
    didav_alignment,
    {1, 45, true, 863, 1296},
    {L"Commercial", L"DUDCover", L"Design", L"Publication", L"Superwhite"},
    L"Didav 11x0",
    didav_media,
    &didav_sorter_stapler,
    "CMYKColorControlScales/",
    "*OQCLC",
    L"DUD11x0",
    L"Didav11x0Data",
    "TR-482-016",
};

const PressModel reved_redorudar_12{
    L"Reved RedoRudar 12",
    "RedoRudar",
    L"Reved DA12 NormalBond Paper",
    redorudar_alignment,
    {0, 100, false, 0, 0},
    {L"Commercial", L"Design", L"Publication", L"Superwhite"},
    L"Reved DA12",
    reved_media,
    nullptr,
    "CMYKControlScales/",
    nullptr,
    L"DA12",
    L"RedoRudar12Data",
    "TR-482-015",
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

const PressModel& didav_dud_11x0_model() {
    return didav_dud_11x0;
}
const PressModel& reved_redorudar_12_model() {
    return reved_redorudar_12;
}

const PressModel& press_model() {
    return active_model != nullptr ? *active_model : built_model();
}

ScopedPressModel::ScopedPressModel(const PressModel& model) : previous_(active_model) {
    active_model = &model;
}

ScopedPressModel::~ScopedPressModel() {
    active_model = previous_;
}
