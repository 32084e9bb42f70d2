#include "PressModels.h"

#include <iterator>

namespace virtual_press {

namespace {

// Both presses take whole pages (the server's stored pages, one by one) and
// pages piece by piece as the RIP makes them, so a job that needs no stored
// pages prints while it is RIP'ed; each calibrates, aligns its trays, prints
// two-sided and staples.
constexpr PressFeature dud_11x0_features[] = {
    {HvCanBeAligned, 1},       {HvHasCalibration, 1},   {HvSupportsHvPage, 1},
    {HvSupportsLineByLine, 1}, {HvDoesDuplexing, 1},    {HvHasStapler, 1},
    {HvHasSorter, 1},          {HvHasSorterStapler, 1}, {HvHasHighCapacityFeeder, 1},
};

constexpr PressFeature redorudar_12_features[] = {
    {HvCanBeAligned, 1},  {HvHasCalibration, 1}, {HvSupportsHvPage, 1}, {HvSupportsLineByLine, 1},
    {HvDoesDuplexing, 1}, {HvHasStapler, 1},     {HvHasFinisher, 1},
};

constexpr PressModel models[] = {
    {1, L"DUD11x0", L"DUD1100", "DUD11x0", L"Didav DUD 11x0", dud_11x0_features},
    {2, L"RedoRudar12", L"RedoRudar 12", "RedoRudar", L"Reved RedoRudar 12", redorudar_12_features},
};

} // namespace

int32_t PressModel::feature(int32_t id) const {
    for (const PressFeature& f : features)
        if (f.id == id)
            return f.value;
    return 0;
}

std::span<const PressModel> press_models() {
    return models;
}

const PressModel* find_press_model(int32_t registration) {
    for (const PressModel& model : models)
        if (model.registration == registration)
            return &model;
    return nullptr;
}

} // namespace virtual_press
