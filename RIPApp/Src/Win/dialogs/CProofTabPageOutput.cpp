/*
 * Edits how a job is printed: eight option lists, the scale, the copies, the page range and six
 * switches. Two tables describe the lists and switches for both the constructor and load_page.
 * Data runs from the settings and the option model into member fields, from there to the controls
 * by update_data(false), and back by update_data(true) and save_page. Some handlers write single
 * settings ahead of the page's save, among them those the fitted scale is worked out from. The
 * enabling helpers read the member fields, so the fields must be current before they are called.
 */
#include "Win/dialogs/CProofTabPageOutput.h"

#include "Win/dialogs/PageHandlerGuard.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogUnits.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/QtRect.h"
#include "core/PressModel.h"
#include "core/contract/HvPrinterFeatures.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/PrinterTypeAccess.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using namespace output_page_id;

constexpr int output_template = 221;

// The program's own texts of the page.
constexpr const wchar_t* many_copies_text = L"Do you really want this many copies ?";
constexpr const wchar_t* scale_at_maximum_text =
    L"The reduce / enlarge value was reset to its maximum limit.";
constexpr const wchar_t* scale_at_minimum_text =
    L"The reduce / enlarge value was reset to its minimum limit.";

// Reduce / enlarge keeps 25 to 600 percent.
constexpr int32_t largest_percent = 600;
constexpr int32_t smallest_percent = 25;
// More copies than this are asked about.
constexpr int32_t copies_without_question = 9;
constexpr int32_t most_copies = 999;
constexpr int32_t last_page_number = 9999;
// The control scale types of the two scale lists.
constexpr int32_t cmyk_scale_type = 4;
constexpr int32_t gray_scale_type = 1;

// Each list of the page, in the order of its kinds.
struct ListControl {
    int32_t kind;
    int id;
    const wchar_t* label;
};
// The position in this table is also the row on the page, and load_page pairs it with an array of
// text fields in the same order. Adding or moving a list means changing both.
constexpr ListControl list_controls[] = {
    {setting_kind::rotation, rotation, L"Rotation:"},
    {setting_kind::control_scale, control_scale, L"CMYK Control Scale:"},
    {setting_kind::k_control_scale, k_control_scale, L"Gray Control Scale:"},
    {setting_kind::anti_aliasing, anti_aliasing, L"Anti-Aliasing:"},
    {setting_kind::sharpness, sharpness, L"Sharpness:"},
    {setting_kind::duplexing, duplexing, L"Duplexing:"},
    {setting_kind::output_bin, output_tray, L"Output Tray:"},
    {setting_kind::stapling, stapling, L"Staple Output:"},
};

// The switches and the lock word of each.
struct Switch {
    int id;
    int32_t kind;
    const wchar_t* text;
    int column;
    int row;
};
// Column and row are grid positions: collate, at column 1 and row 1, lands at 10 + 134 = 144
// across and 190 + 14 = 204 down, in dialog units.
constexpr Switch switches[] = {
    {job_slug, setting_kind::job_slug, L"Print &Job Slug", 0, 0},
    {rip_only, setting_kind::rip_only, L"&RIP Only / No Print", 0, 1},
    {recombine, setting_kind::recombine_separations, L"Recom&bine Separations", 0, 2},
    {reverse_order, setting_kind::reverse_order, L"Reverse &Print Order", 1, 0},
    {collate, setting_kind::collate, L"Co&llate Output", 1, 1},
    {varl_proof, setting_kind::varl_proof, L"V&arlProof", 1, 2},
};

// The template, in dialog units.
constexpr int page_width = 282;
constexpr int page_height = 263;
constexpr int left_margin = 10;
constexpr int list_label_width = 76;
constexpr int list_left = 90;
constexpr int list_width = 182;
constexpr int row_height = 12;
constexpr int first_list_row = 8;
constexpr int list_step = 15;
constexpr int scale_row = 138;
constexpr int copies_row = 164;
constexpr int switches_row = 190;
constexpr int switch_step = 14;
constexpr int column_step = 134;

// Row 0 starts at 8 and the last list, row 7, at 8 + 7 * 15 = 113. With its height of 12 it ends
// at 125, clear of the separator at 131; another list would run into it.
int list_top(int row) {
    return first_list_row + row * list_step;
}

ui::Answer ask(QWidget* owner, const wchar_t* text, ui::BoxStyle style) {
    return ui::message_box(owner, text, L"", style);
}

} // namespace

CProofTabPageOutput::CProofTabPageOutput()
    : WinRIPPropertyPage(output_template, L"Output", page_width, page_height) {
    int row = 0;
    for (const ListControl& list : list_controls) {
        QWidget* label = place_label(list.label, left_margin, list_top(row) + 2, list_label_width,
                                     row_height - 2);
        // This label alone among the list labels gets an id, because load_page hides it together
        // with its list when the printer type has no stapler.
        if (list.id == stapling)
            add_control(stapling_label, label);
        place(list.id, new ui::ComboBox(this), list_left, list_top(row), list_width, row_height);
        ++row;
    }
    const ui::BaseUnits units = ui::base_units(font());
    auto separator = [this, units](int top) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(ui::to_qrect(
            ui::dialog_rect(left_margin, top, page_width - 2 * left_margin, 2, units)));
    };
    separator(scale_row - 7);
    place_label(L"Reduce / Enlarge:", left_margin, scale_row + 2, list_label_width, row_height - 2);
    place(scale, new QLineEdit(this), list_left, scale_row, 28, row_height);
    place_label(L"%", list_left + 30, scale_row + 2, 10, row_height - 2);
    place(to_fit, new QCheckBox(QStringLiteral("To &Fit"), this), list_left + 46, scale_row, 60,
          row_height);
    // Leaving the scale field is noticed through eventFilter, which corrects the percentage as
    // soon as the focus goes.
    controls().control(scale)->installEventFilter(this);

    separator(copies_row - 7);
    place_label(L"Copies:", left_margin, copies_row + 2, 30, row_height - 2);
    place(copies, new QLineEdit(this), left_margin + 32, copies_row, 24, row_height);
    place_label(L"Pages:", 80, copies_row + 2, 26, row_height - 2);
    place(all_pages, new QRadioButton(QStringLiteral("All"), this), 106, copies_row, 28,
          row_height);
    place(page_range, new QRadioButton(QStringLiteral("From:"), this), 136, copies_row, 34,
          row_height);
    place(first_page, new QLineEdit(this), 172, copies_row, 28, row_height);
    place(to_label, new QLabel(QStringLiteral("To:"), this), 204, copies_row + 2, 14,
          row_height - 2);
    place(last_page, new QLineEdit(this), 220, copies_row, 28, row_height);

    separator(switches_row - 7);
    for (const Switch& s : switches)
        place(s.id, new QCheckBox(QString::fromWCharArray(s.text), this),
              left_margin + s.column * column_step, switches_row + s.row * switch_step,
              column_step - 4, row_height);

    // The edits take no more than their numbers' digits.
    controls().set_text_limit(scale, 3);
    // Three digits fit the limit of 999 copies and four the last page number 9999. The scale's
    // three digits still allow up to 999 percent, so its limit of 600 has to be enforced
    // separately.
    controls().set_text_limit(copies, 3);
    controls().set_text_limit(first_page, 4);
    controls().set_text_limit(last_page, 4);
}

// Serves both directions, so the order matters: a number is exchanged before its range is checked,
// and range_choice_ before it decides whether the page numbers are checked at all.
void CProofTabPageOutput::do_data_exchange(ui::DataExchange& dx) {
    dx.combo_text(stapling, stapling_);
    dx.combo_text(rotation, rotation_);
    dx.combo_text(control_scale, control_scale_);
    dx.combo_text(anti_aliasing, anti_aliasing_);
    dx.combo_text(sharpness, sharpness_);
    dx.text(scale, percent_);
    dx.check(to_fit, to_fit_);
    dx.check(rip_only, rip_only_);
    dx.check(varl_proof, varl_proof_);
    dx.check(job_slug, job_slug_);
    dx.text(copies, copies_);
    dx.range(copies, copies_, 1, most_copies);
    // The value is the button's position in the list: 0 for all_pages and 1 for page_range, which
    // the rest of the page relies on.
    dx.radio({all_pages, page_range}, range_choice_);
    dx.text(first_page, first_page_);
    dx.text(last_page, last_page_);
    // The page numbers are checked only while they are in use: with "All"
    // their edits are disabled, and a stored 0 must not keep the page.
    if (range_choice_ == 1) {
        dx.range(first_page, first_page_, 1, last_page_number);
        // The lower bound is the first page just exchanged, so with "From" at 5 the "To" field
        // must lie between 5 and 9999. A range of one page is allowed.
        dx.range(last_page, last_page_, first_page_, last_page_number);
    }
    dx.check(collate, collate_);
    dx.combo_text(duplexing, duplexing_);
    dx.combo_text(output_tray, output_tray_);
    dx.check(reverse_order, reverse_order_);
    dx.combo_text(k_control_scale, k_control_scale_);
    dx.check(recombine, recombine_);
}

void CProofTabPageOutput::load_page() {
    if (settings_ == nullptr)
        return;
    // Must follow the order of list_controls, as the loop below pairs the two by index; a swap
    // would show one list's choice in another.
    std::wstring* const shown[] = {&rotation_,  &control_scale_, &k_control_scale_, &anti_aliasing_,
                                   &sharpness_, &duplexing_,     &output_tray_,     &stapling_};
    if (model_ != nullptr) {
        // The last argument is true only until the first load with a model has finished; filled_
        // then stays set for later loads.
        for (const ListControl& list : list_controls)
            fill_option_list(controls(), *model_, list.kind, list.id, !filled_);
        filled_ = true;
        for (size_t i = 0; i < std::size(list_controls); ++i)
            *shown[i] = model_->get_choice_text(list_controls[i].kind, -1);
    }

    const JobSettings& s = *settings_;
    // Set before the percentage is worked out, because get_scale_percent reads to_fit_ to choose
    // between the fitted and the stored scale.
    to_fit_ = s.scale_to_fit ? 1 : 0;
    percent_ = get_scale_percent();
    copies_ = s.copies;
    range_choice_ = s.page_range ? 1 : 0;
    first_page_ = s.first_page;
    last_page_ = s.last_page;
    rip_only_ = s.rip_only ? 1 : 0;
    job_slug_ = s.job_slug ? 1 : 0;
    varl_proof_ = s.varl_proof ? 1 : 0;
    collate_ = s.collate ? 1 : 0;
    reverse_order_ = s.reverse_order ? 1 : 0;
    recombine_ = s.recombine_separations ? 1 : 0;

    if (model_ != nullptr) {
        auto free = [this](int32_t kind) { return model_->get_state(kind) == 0; };
        for (const ListControl& list : list_controls)
            enable_for_state(list.id, list.kind);
        // These two helpers look at to_fit_ and range_choice_ as well as the lock word, so they
        // can run only after the fields above have been loaded.
        enable_scale();
        controls().enable(to_fit, free(setting_kind::scale_to_fit));
        enable_for_state(copies, setting_kind::copies);
        for (int id : {all_pages, page_range, to_label})
            controls().enable(id, free(setting_kind::page_range));
        enable_page_numbers();
        for (const Switch& sw : switches)
            enable_for_state(sw.id, sw.kind);
        // The add-on proofing box shows only where the option is installed.
        controls().show(varl_proof,
                        (model_->get_state(setting_kind::varl_proof) & OptionState::forced) == 0);
    }
    IPrinterTypeAccess* type = s.get_printer_type();
    // Without a printer type the job counts as having no stapler, and the list and its label are
    // hidden together.
    const bool stapler = type != nullptr && type->get_feature(HvHasStapler) >= 1;
    controls().show(stapling, stapler);
    controls().show(stapling_label, stapler);

    update_data(false);
}

// The field takes input only while the setting is unlocked and "To Fit" is off, since a fitted
// percentage is a result. Without a model the setting counts as unlocked.
void CProofTabPageOutput::enable_scale() {
    const bool free = model_ == nullptr || model_->get_state(setting_kind::scale) == 0;
    controls().enable(scale, free && to_fit_ == 0);
}

// The edits are open only with "From:" chosen, which matches do_data_exchange: numbers that cannot
// be edited are not checked either.
void CProofTabPageOutput::enable_page_numbers() {
    const bool free = model_ == nullptr || model_->get_state(setting_kind::page_range) == 0;
    controls().enable(first_page, free && range_choice_ == 1);
    controls().enable(last_page, free && range_choice_ == 1);
}

// Goes through reading, the copies question and the scale limits before it writes anything, so a
// refusal at the first two leaves the settings as they were. False keeps the user on the page. A
// page that may not be edited reports success without storing.
bool CProofTabPageOutput::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    if (!ask_many_copies())
        return false;
    // A percentage typed and taken by OK without leaving its field is kept
    // within its limits as well.
    if (to_fit_ == 0 && (percent_ > largest_percent || percent_ < smallest_percent)) {
        // Skipped with "To Fit", whose calculated percentage may rightly lie outside the limits.
        // Otherwise 700 becomes 600 and 10 becomes 25; the save then goes on with the corrected
        // value after the user has been told.
        const bool too_large = percent_ > largest_percent;
        percent_ = too_large ? largest_percent : smallest_percent;
        update_data(false);
        ask(this, too_large ? scale_at_maximum_text : scale_at_minimum_text,
            {ui::Buttons::ok, ui::Icon::information, 0});
    }
    return run_page_handler(this, [this] {
        JobSettings& s = *settings_;
        // The fields hold the texts shown in the lists, while the setters take the model's values
        // for them. Without a model the shown text is passed on unchanged.
        auto value = [this](int32_t kind, const std::wstring& text) {
            return model_ != nullptr ? model_->value_for_text(kind, text) : text;
        };
        s.set_rotation_from_text(value(setting_kind::rotation, rotation_));
        s.set_control_scale(value(setting_kind::control_scale, control_scale_), cmyk_scale_type);
        s.set_control_scale(value(setting_kind::k_control_scale, k_control_scale_),
                            gray_scale_type);
        s.set_anti_aliasing_from_text(value(setting_kind::anti_aliasing, anti_aliasing_));
        s.set_sharpness_from_text(value(setting_kind::sharpness, sharpness_));
        s.set_duplexing_from_text(value(setting_kind::duplexing, duplexing_));
        s.set_output_bin(value(setting_kind::output_bin, output_tray_));
        s.set_stapling_from_text(value(setting_kind::stapling, stapling_));

        // The settings hold a factor and the page a percentage: 150 is stored as 1.5.
        s.scale = percent_ * 0.01;
        s.scale_to_fit = to_fit_ == 1;
        s.copies = copies_;
        s.first_page = first_page_;
        s.last_page = last_page_;
        s.page_range = range_choice_ != 0;
        s.job_slug = job_slug_ == 1;
        s.rip_only = rip_only_ == 1;
        s.varl_proof = varl_proof_ == 1;
        s.collate = collate_ == 1;
        s.reverse_order = reverse_order_ == 1;
        s.recombine_separations = recombine_ == 1;
        // Comes last, when the fields of the page have all been stored in the settings.
        update_from_model();
    });
}

// Nine copies pass and ten are asked about. The flag is set before the answer is known, so while
// it stands a further save is not questioned again, even after a No. A No returns false and puts
// the focus on the copies field.
bool CProofTabPageOutput::ask_many_copies() {
    if (copies_asked_ || copies_ <= copies_without_question)
        return true;
    copies_asked_ = true;
    if (ui::ask_yes_no(this, many_copies_text, L"") == ui::Answer::yes)
        return true;
    controls().focus(copies);
    return false;
}

bool CProofTabPageOutput::on_set_active() {
    reset_page();
    load_page();
    update_data(false);
    return true;
}

// Returning false keeps the page in front when its contents are refused. A page that is being
// discarded, or has no settings, can be left without saving.
bool CProofTabPageOutput::on_kill_active() {
    if (discard_on_leave_ || settings_ == nullptr)
        return true;
    // Leaving the page keeps the stored scale: a fitted percentage is
    // shown, not chosen.
    const double kept = settings_->scale;
    if (!save_page())
        return false;
    if (to_fit_ == 1)
        settings_->scale = kept;
    return true;
}

// With "To Fit" on and a job at hand, the percentage comes from the job's page geometry; otherwise
// it is the stored scale. Without settings it is 0.
int CProofTabPageOutput::get_scale_percent() {
    if (settings_ == nullptr)
        return 0;
    if (to_fit_ == 1 && job_ != nullptr) {
        PixelRect paper{0, 0, 1000, 1000};
        PixelRect imageable, image, full_image;
        // Goes in as a percentage and is read as a factor after success, hence the second
        // multiplication: 0.756 gives 75, as the conversion cuts off the fraction. If no geometry
        // can be had, the percentage put in here is used.
        double scale = settings_->scale * 100.0;
        int32_t rotation_result = 0;
        bool clipped = false;
        if (job_->get_page_geometry(*settings_, paper, imageable, image, full_image, scale,
                                    rotation_result, clipped, true))
            return int(scale * 100.0);
        return int(scale);
    }
    // The half rounds to the nearest percent. Without it a stored 0.29 would show as 28, because
    // 0.29 * 100.0 falls just short of 29 in floating point.
    return int(settings_->scale * 100.0 + 0.5);
}

// Handles only the clicks that affect other controls or may have to be stored at once. The
// remaining switches fall to the default and wait for save_page.
void CProofTabPageOutput::on_command(int id) {
    if (settings_ == nullptr)
        return;
    run_page_handler(this, [this, id] {
        switch (id) {
        case to_fit:
            to_fit_clicked();
            break;
        case all_pages:
            range_clicked(false);
            break;
        case page_range:
            range_clicked(true);
            break;
        case reverse_order:
        case collate:
            finishing_changed(id);
            break;
        default:
            break;
        }
    });
}

void CProofTabPageOutput::on_selection_change(int id) {
    if (settings_ == nullptr)
        return;
    run_page_handler(this, [this, id] {
        switch (id) {
        case rotation:
            update_data(true);
            // Stored before the percentage is asked for, because the fit is calculated from the
            // settings and turning the page can change it.
            settings_->set_rotation_from_text(rotation_);
            if (to_fit_ == 1)
                percent_ = get_scale_percent();
            update_data(false);
            break;
        case stapling:
            update_data(true);
            // The choice is stored on its own first, so it stands even if save_page then refuses
            // the page over another field. Duplexing and anti-aliasing work the same way.
            settings_->set_stapling_from_text(stapling_);
            save_page();
            break;
        case duplexing:
            update_data(true);
            settings_->set_duplexing_from_text(duplexing_);
            save_page();
            break;
        case anti_aliasing:
            update_data(true);
            settings_->set_anti_aliasing_from_text(anti_aliasing_);
            save_page();
            break;
        case output_tray:
            finishing_changed(id);
            break;
        default:
            break;
        }
    });
}

void CProofTabPageOutput::to_fit_clicked() {
    update_data(true);
    // Read straight from the box, so the tick does not depend on how the exchange went; the
    // percentage is exchanged ahead of it.
    to_fit_ = controls().get_check(to_fit);
    enable_scale();
    // Must precede get_scale_percent, which hands these settings to the page geometry. Switching
    // the fit off brings back the stored scale.
    settings_->scale_to_fit = to_fit_ == 1;
    percent_ = get_scale_percent();
    update_data(false);
}

void CProofTabPageOutput::range_clicked(bool range) {
    update_data(true);
    // The edits are switched only when the button read from the page agrees with the one that sent
    // the click. Clicking "From:" gives range true and range_choice_ 1, which opens both fields.
    if (range == (range_choice_ == 1))
        enable_page_numbers();
    settings_->page_range = range_choice_ != 0;
    update_data(false);
}

// Only watches: the event is always passed on to the base class, so the field still does its own
// work on losing the focus.
bool CProofTabPageOutput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == controls().control(scale))
        run_page_handler(this, [this] { scale_left(); });
    return WinRIPPropertyPage::eventFilter(watched, event);
}

void CProofTabPageOutput::scale_left() {
    // If the page cannot be read, the stored scale is left alone.
    if (settings_ == nullptr || !update_data(true))
        return;
    const wchar_t* limit = nullptr;
    if (percent_ > largest_percent) {
        percent_ = largest_percent;
        limit = scale_at_maximum_text;
    } else if (percent_ < smallest_percent) {
        percent_ = smallest_percent;
        limit = scale_at_minimum_text;
    }
    // The corrected value is stored and shown before the message opens, so the page already agrees
    // with what the text says: 10 is stored as 0.25 and shown as 25.
    settings_->scale = percent_ * 0.01;
    update_data(false);
    if (limit != nullptr)
        ask(this, limit, {ui::Buttons::ok, ui::Icon::information, 0});
}

void CProofTabPageOutput::finishing_changed(int id) {
    // Only a press that finishes through a sorter stapler writes these at
    // once; elsewhere they wait for the page to be saved.
    const SorterStapler* sorter = press_model().sorter_stapler;
    if (sorter == nullptr)
        return;
    update_data(true);
    // With stapling off there is no combination to undo, so the change waits for the page's save.
    if (settings_->stapling == 0)
        return;
    // Looks only for a change away from what stapling through the sorter uses: another tray than
    // the sorter's bin, or the clicked switch now off. Unticking "Collate Output" is therefore
    // saved at once, while ticking it is not.
    const bool undone = id == output_tray ? output_tray_ != sorter->bin_text
                                          : (id == collate ? collate_ : reverse_order_) == 0;
    if (undone)
        save_page();
}
