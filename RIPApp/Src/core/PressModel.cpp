#include "core/PressModel.h"

namespace {

const PressModel didav_dud_11x0{
    L"Didav DUD 11x0",
    "DUD11x0",
    L"Didav 11x0 NormalBond Paper",
};

const PressModel reved_redorudar_12{
    L"Reved RedoRudar 12",
    "RedoRudar",
    L"Reved DA12 NormalBond Paper",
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
