// Where a printer type's calibration profiles lie: one baseline
// linearisation per paper type in the press model's data folder.
#include "printers/PrinterType.h"

#include "core/PressModel.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextCatalogue.h"

#include <algorithm>
#include <iterator>

namespace {

struct PaperType {
    const wchar_t* name;
    // The profile's file name, taking the model code.
    uint32_t file_name_text;
};

constexpr PaperType paper_types[] = {
    {L"Commercial", 36}, {L"Publication", 40}, {L"Superwhite", 65}, {L"DUDCover", 69},
    {L"NormalBond", 48}, {L"HWBond", 52},      {L"EHWBond", 56},    {L"Design", 44},
};

} // namespace

bool PrinterType::get_calibration_profile_path(const std::wstring& paper_type, std::wstring& path) {
    return calibration_profile_path(paper_type, path);
}

bool calibration_profile_path(const std::wstring& paper_type, std::wstring& path) {
    const auto* paper =
        std::find_if(std::begin(paper_types), std::end(paper_types),
                     [&paper_type](const PaperType& p) { return paper_type == p.name; });
    if (paper == std::end(paper_types))
        return false;
    const PressModel& model = press_model();
    path = get_program_folder() + L"Plugins/" + model.model_data_folder + L"/" +
           format_text1(paper->file_name_text, model.model_code);
    return true;
}
