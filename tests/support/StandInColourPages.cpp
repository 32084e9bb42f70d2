/*
 * Carries one number between the job settings, a member and an edit field, and swaps these pages
 * in as the makers of both colour page kinds. Loading goes from settings to density_ to the
 * controls; saving runs the other way and stops when the exchange is refused. The scope object
 * keeps the makers it replaced and puts them back when destroyed.
 */
#include "support/StandInColourPages.h"

#include "Win/dialogs/ProofPageKind.h"
#include "Win/dialogs/WinTabbedJobDialog.h"
#include "jobs/JobSettings.h"

#include <QLineEdit>
#include <QRadioButton>

namespace test_support {

using namespace colour_stand_in_id;

StandInColourPage::StandInColourPage(bool is_advanced)
    : WinRIPPropertyPage(is_advanced ? 235 : 222, L"Color", 276, 200), advanced(is_advanced) {
    place(basic, new QRadioButton(QStringLiteral("Basic"), this), 10, 10, 60, 10);
    // Qualified because plain advanced means the page's own bool member here, which hides the
    // control id.
    place(colour_stand_in_id::advanced, new QRadioButton(QStringLiteral("Advanced"), this), 80, 10,
          60, 10);
    place_label(L"Gray Density:", 10, 30, 60, 10);
    place(density, new QLineEdit(this), 74, 28, 40, 12);
}

void StandInColourPage::load_page() {
    ++loads;
    density_ = settings_->proof_mark_value_1;
    // An index into the radio list of do_data_exchange: 0 is basic, 1 is advanced.
    mode_ = advanced ? 1 : 0;
    update_data(false);
}

bool StandInColourPage::save_page() {
    ++saves;
    // A refused exchange leaves the setting untouched, though saves has already counted the
    // attempt.
    if (!update_data(true))
        return false;
    settings_->proof_mark_value_1 = density_;
    return true;
}

void StandInColourPage::do_data_exchange(ui::DataExchange& dx) {
    dx.radio({basic, colour_stand_in_id::advanced}, mode_);
    dx.text(density, density_);
    dx.range(density, density_, 1, 100);
}

void StandInColourPage::on_command(int id) {
    if (id == basic && !advanced)
        return;
    if (id == colour_stand_in_id::advanced && advanced)
        return;
    owner_->switch_colour_page(id == basic ? colour_page_type::basic : colour_page_type::advanced);
}

ScopedColourPages::ScopedColourPages()
    : basic_before_(set_job_page_maker(proof_page::basic_colour,
                                       [] { return std::make_unique<StandInColourPage>(false); })),
      advanced_before_(set_job_page_maker(
          proof_page::advanced_colour, [] { return std::make_unique<StandInColourPage>(true); })) {}

ScopedColourPages::~ScopedColourPages() {
    set_job_page_maker(proof_page::basic_colour, basic_before_);
    set_job_page_maker(proof_page::advanced_colour, advanced_before_);
}

} // namespace test_support
