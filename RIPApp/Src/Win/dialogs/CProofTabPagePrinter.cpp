/*
 * Lays out five rows of label and list with a calibration box below them, and keeps the lists in
 * step with the option model. load_page refills the lists that changed, takes over the chosen
 * texts and pushes them to the controls. A choice in a list runs the other way: it is pulled from
 * its control, turned into the value the settings store, set there, and followed by
 * update_from_model so that dependent choices can follow. printer_type_, kept from the last load,
 * serves the resolution and tray handlers.
 */
#include "Win/dialogs/CProofTabPagePrinter.h"

#include "Win/layer/ComboBox.h"
#include "Win/layer/MessageBox.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace {

using namespace printer_page_id;

constexpr int printer_template = 220;
constexpr uint32_t manual_duplex_caption = 569;
constexpr uint32_t manual_duplex_message = 570;

// Each list of the model and the combo box that shows it.
struct ListControl {
    int32_t kind;
    int id;
};
// load_page walks this table both to fill the combo boxes and to enable them, so a list left out
// of it would stay empty.
constexpr ListControl list_controls[] = {
    {setting_kind::printer_type, printer}, {setting_kind::resolution, resolution},
    {setting_kind::input_slot, tray},      {setting_kind::media_type, media_type},
    {setting_kind::page_size, media_size},
};

// The template's rows, in dialog units.
constexpr int label_left = 10;
constexpr int label_width = 60;
constexpr int list_left = 74;
constexpr int list_width = 190;
constexpr int row_height = 12;
constexpr int first_row = 14;
constexpr int row_step = 22;

// Row 0 starts at 14 and row 5, that of the calibration box, at 14 + 5 * 22 = 124.
int row_top(int row) {
    return first_row + row * row_step;
}

} // namespace

CProofTabPagePrinter::CProofTabPagePrinter()
    : WinRIPPropertyPage(printer_template, L"Printer", 276, 200) {
    const struct {
        const wchar_t* label;
        int id;
    } rows[] = {{L"Printer:", printer},
                {L"Resolution:", resolution},
                {L"Input Tray:", tray},
                {L"Media Type:", media_type},
                {L"Media Size:", media_size}};
    int row = 0;
    for (const auto& r : rows) {
        place_label(r.label, label_left, row_top(row) + 2, label_width, row_height - 2);
        place(r.id, new ui::ComboBox(this), list_left, row_top(row), list_width, row_height);
        ++row;
    }
    // The plain texts that stand in the place of a list of one.
    place(printer_name, new QLabel(this), list_left + 2, row_top(0) + 2, list_width - 2,
          row_height - 2);
    // The text given here only stands until the first load replaces it.
    place(resolution_name, new QLabel(QStringLiteral("nnn X nnn"), this), list_left + 2,
          row_top(1) + 2, list_width - 2, row_height - 2);
    place(require_calibration, new QCheckBox(QStringLiteral("Require &Calibration"), this),
          label_left, row_top(5) + 4, 150, row_height);
}

void CProofTabPagePrinter::do_data_exchange(ui::DataExchange& dx) {
    // On the way to the controls the plain texts follow the lists, so load_page has to set only
    // printer_ and resolution_. On the way back they are read into members of their own and cannot
    // overwrite the choice of a list.
    if (!dx.saving()) {
        printer_name_ = printer_;
        resolution_name_ = resolution_;
    }
    dx.combo_text(printer, printer_);
    dx.text(printer_name, printer_name_);
    dx.combo_text(resolution, resolution_);
    dx.text(resolution_name, resolution_name_);
    dx.combo_text(tray, tray_);
    dx.combo_text(media_type, media_type_);
    dx.combo_text(media_size, media_size_);
    dx.check(require_calibration, require_calibration_);
}

void CProofTabPagePrinter::load_page() {
    if (settings_ == nullptr || model_ == nullptr)
        return;
    printer_type_ = settings_->get_printer_type();
    for (const ListControl& list : list_controls) {
        const std::vector<std::wstring>* texts = nullptr;
        const bool changed = model_->get_choice_texts(list.kind, texts);
        // The first load fills every list, changed or not, because the combo boxes are still
        // empty. The mark is cleared only after the filling; cleared earlier or left standing, it
        // would cause a missed or a needless refill.
        if (!filled_ || changed) {
            fill_combo(controls(), list.id, texts);
            model_->clear_changed(list.kind);
        }
    }
    filled_ = true;

    // The texts are taken after the lists are filled, since the exchange at the end shows each one
    // in its combo box.
    printer_ = model_->get_choice_text(setting_kind::printer_type, -1);
    resolution_ = model_->get_choice_text(setting_kind::resolution, -1);
    tray_ = model_->get_choice_text(setting_kind::input_slot, -1);
    media_type_ = model_->get_choice_text(setting_kind::media_type, -1);
    media_size_ = model_->get_choice_text(setting_kind::page_size, -1);

    // Exactly one entry: an empty list keeps its combo box.
    const bool one_printer = model_->get_list_size(setting_kind::printer_type) == 1;
    controls().show(printer, !one_printer);
    controls().show(printer_name, one_printer);
    const bool one_resolution = model_->get_list_size(setting_kind::resolution) == 1;
    controls().show(resolution, !one_resolution);
    controls().show(resolution_name, one_resolution);

    require_calibration_ = settings_->require_calibration ? 1 : 0;

    for (const ListControl& list : list_controls)
        enable_for_state(list.id, list.kind);
    enable_for_state(require_calibration, setting_kind::require_calibration);

    update_data(false);
}

bool CProofTabPagePrinter::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    // The five lists need nothing here; their handlers have written them already.
    settings_->require_calibration = require_calibration_ != 0;
    return true;
}

void CProofTabPagePrinter::on_selection_change(int id) {
    if (settings_ == nullptr || model_ == nullptr)
        return;
    switch (id) {
    case printer:
        printer_chosen();
        break;
    case resolution:
        resolution_chosen();
        break;
    case tray:
        tray_chosen();
        break;
    case media_type:
        update_data(true);
        list_choice(setting_kind::media_type, media_type_);
        break;
    case media_size:
        update_data(true);
        list_choice(setting_kind::page_size, media_size_);
        break;
    default:
        break;
    }
}

void CProofTabPagePrinter::printer_chosen() {
    update_data(true);
    IPrinterTypeAccess* type = find_loaded_printer_type(printer_);
    // A name without a loaded printer type leaves the settings as they are.
    if (type == nullptr)
        return;
    settings_->set_printer_type(*type);
    update_from_model();
}

void CProofTabPagePrinter::resolution_chosen() {
    update_data(true);
    // The position in the combo box is used as the index into the printer type's own resolutions,
    // so the model's list must keep the same order. -1 means that nothing is selected.
    const int index = controls().get_selection(resolution);
    if (index < 0)
        return;
    double x = 0.0;
    double y = 0.0;
    if (printer_type_ != nullptr)
        printer_type_->get_resolution(index, x, y);
    // Only whole numbers are stored: 600.5 would become 600.
    settings_->resolution_x = std::trunc(x);
    settings_->resolution_y = std::trunc(y);
    update_from_model();
}

void CProofTabPagePrinter::tray_chosen() {
    // Saved before the exchange, which overwrites tray_ with the new choice.
    const std::wstring shown_before = tray_;
    update_data(true);
    // The list shows a display text; the manual-feed test and the settings both work on the value
    // behind it.
    const std::wstring slot = model_->value_for_text(setting_kind::input_slot, tray_);
    // Tested before anything is written, so a refusal has only the combo box and tray_ to put
    // back, not the settings.
    if (printer_type_ != nullptr && is_manual_slot(slot) && settings_->duplexing != 0) {
        ui::message_box(this, get_text(manual_duplex_message), get_text(manual_duplex_caption),
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        tray_ = shown_before;
        // Exchanges the tray alone; a full update_data would write every other control as well.
        ui::exchange_data(controls(), false, {},
                          [this](ui::DataExchange& dx) { dx.combo_text(tray, tray_); });
        return;
    }
    settings_->set_input_slot(slot);
    update_from_model();
}

void CProofTabPagePrinter::list_choice(int32_t kind, const std::wstring& text) {
    const std::wstring value = model_->value_for_text(kind, text);
    // Anything but the media type is taken for the page size, so a further kind needs a branch of
    // its own here.
    if (kind == setting_kind::media_type)
        settings_->set_media(value);
    else
        settings_->set_page_size(value);
    update_from_model();
}
