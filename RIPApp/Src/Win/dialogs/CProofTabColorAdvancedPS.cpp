/*
 * Describes a form with five colour lists as data: each row of a table joins a control, a setting
 * kind and the JobSettings setter for its choice. The constructor hands the table to the
 * ColourPage base and then places the lists by row number. On activation the page is reset and
 * loaded before the option model is asked whether there are profiles to choose from.
 */
#include "Win/dialogs/CProofTabColorAdvancedPS.h"

#include "Win/layer/MessageBox.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"

#include <array>

namespace {

using namespace colour_page_id;

constexpr int advanced_template = 235;
// No CMYK source or destination profiles to choose from.
constexpr uint32_t no_profiles_text = 564;

// The row order is shared with the constructor, whose place_list calls name the rows 0 to 4 and
// repeat each control id. A row added or moved here needs the same change there.
constexpr std::array<ColourPage::List, 5> advanced_lists{{
    {rgb_space, setting_kind::rgb_source, &JobSettings::set_rgb_source},
    {colour_page_id::cmyk_source, setting_kind::cmyk_source, &JobSettings::set_cmyk_source},
    {destination, setting_kind::destination_profile, &JobSettings::set_destination_profile},
    {rendering_intent, setting_kind::rendering_intent,
     &JobSettings::set_rendering_intent_from_text},
    {gray_adjust, setting_kind::gray_adjustment, &JobSettings::set_gray_adjustment},
}};

} // namespace

CProofTabColorAdvancedPS::CProofTabColorAdvancedPS()
    : ColourPage(advanced_template, advanced_lists, advanced) {
    place_list(0, rgb_space, L"RGB Color Space:",
               L"The 'RGB Color Space' is used to convert RGB PostScript data.");
    place_list(1, colour_page_id::cmyk_source, L"CMYK Source:",
               L"The 'CMYK Source' is used to convert all CMYK data.");
    place_list(2, destination, L"Destination:",
               L"The 'Destination' profile represents the output device.");
    place_list(3, rendering_intent, L"Rendering Intent:",
               L"The 'Rendering Intent' determines the style of color matching.");
    place_list(4, gray_adjust, L"Gray Adjust:",
               L"The 'Gray Adjust' is used to convert Grayscale pages of data.");
}

// Returns true whatever the profile check finds, so a lack of profiles never keeps the page
// closed. Loading comes first, so the settings are already in the page when the box opens.
bool CProofTabColorAdvancedPS::on_set_active() {
    reset_page();
    load_page();
    warn_if_no_profiles();
    return true;
}

void CProofTabColorAdvancedPS::warn_if_no_profiles() {
    if (model_ == nullptr)
        return;
    // The model gives a list without profiles its none choice alone and
    // marks it as offering nothing to choose.
    auto without_profiles = [this](int32_t kind) {
        // Both tests are needed: a list holding only its none choice is not empty, so the size
        // alone would let it pass. The flag is masked out because the state word can carry other
        // bits too.
        return model_->get_list_size(kind) == 0 ||
               (model_->get_state(kind) & OptionState::few_choices) != 0;
    };
    // One box serves both kinds; when both lack profiles the user is still told once.
    if (without_profiles(setting_kind::cmyk_source) ||
        without_profiles(setting_kind::destination_profile))
        ui::message_box(this, get_text(no_profiles_text), L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
}
