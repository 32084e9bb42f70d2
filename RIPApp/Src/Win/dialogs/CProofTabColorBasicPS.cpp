/*
 * Describes a form with three colour lists as a table for the ColourPage base, and adds a notice
 * that follows a choice in the CMYK link list. The notice needs the job's settings, a printer type
 * that asks for it, and the uncorrected entry showing in the list.
 */
#include "Win/dialogs/CProofTabColorBasicPS.h"

#include "Win/layer/MessageBox.h"
#include "core/contract/HvPrinterFeatures.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"
#include "jobs/SettingKind.h"

#include <array>

namespace {

using namespace colour_page_id;

constexpr int basic_template = 222;
// The name of the uncorrected choice in the profile lists.
constexpr uint32_t uncorrected_text = 614;
// The printer type's notice for a proof without CMYK link.
constexpr int32_t uncorrected_notice = 1;

// The rows are addressed by position: the constructor places rows 0 to 2 with the same control
// ids, so both must change together.
constexpr std::array<ColourPage::List, 3> basic_lists{{
    {rgb_space, setting_kind::rgb_source, &JobSettings::set_rgb_source},
    {cmyk_link, setting_kind::cmyk_link, &JobSettings::set_cmyk_link},
    {gray_adjust, setting_kind::gray_adjustment, &JobSettings::set_gray_adjustment},
}};

} // namespace

CProofTabColorBasicPS::CProofTabColorBasicPS() : ColourPage(basic_template, basic_lists, basic) {
    place_list(0, rgb_space, L"RGB Color Space:",
               L"The 'RGB Color Space' is used to convert RGB PostScript data.");
    place_list(1, cmyk_link, L"CMYK Link:", L"The 'CMYK Link' is used to convert all CMYK data.");
    place_list(2, gray_adjust, L"Gray Adjust:",
               L"The 'Gray Adjust' is used to convert Grayscale pages of data.");
}

// Every early return means there is nothing to tell. The choice itself is left as made, since the
// notice has only an OK button and its answer is not used.
void CProofTabColorBasicPS::after_choice(int id) {
    if (id != cmyk_link || settings_ == nullptr)
        return;
    IPrinterTypeAccess* type = settings_->get_printer_type();
    if (type == nullptr || type->get_feature(HvWarnIfUncorrected) == 0)
        return;
    // The entry is recognised by its displayed name, so the catalogue text must match the name in
    // the list exactly, or the notice stays away.
    if (shown_text(cmyk_link) != get_text(uncorrected_text))
        return;
    ui::message_box(this, type->get_type_text(uncorrected_notice), L"",
                    {ui::Buttons::ok, ui::Icon::information, 0});
}
