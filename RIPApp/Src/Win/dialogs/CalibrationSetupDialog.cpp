/*
 * Fills a list with one line for each listed media type and keeps rows_ in the same order;
 * everything shown later is drawn from rows_. Selecting a line copies its interval into the edit
 * field and sets selected_. Typing there changes the row, redraws the list and runs the selection
 * step again, so that the Reset button follows the new interval. A reset rewrites the profile file
 * first and changes the row only when that succeeded. Intervals reach the printer in on_ok alone,
 * while column widths are stored in done whatever the result.
 */
#include "Win/dialogs/CalibrationSetupDialog.h"

#include "Win/dialogs/SheetPicture.h"

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/ListControl.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "colour/icc/CBaselineLinearize.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/NumberText.h"
#include "printers/Printer.h"
#include "printers/PrinterType.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

using namespace calibration_setup_id;

constexpr int32_t age_text = 10;
constexpr int32_t reset_failed = 12;
constexpr int32_t never_text = 13;
constexpr int32_t reset_question = 19;
constexpr int32_t reset_caption = 20;
constexpr int32_t current_text = 638;
constexpr int32_t not_current_text = 639;

// Ages that stand for no real date. Both lie above shown_as_never, so the row reads as never
// calibrated, and above 99, the longest interval, so Row::current() is false for them. A true age
// of 999 days or more is shown the same way.
constexpr float never_calibrated = 99999;
constexpr float reset_days = 9999;
constexpr float shown_as_never = 999;

struct Column {
    uint32_t heading;
    const wchar_t* width_value;
    int default_width;
    int widest;
};
constexpr Column columns[] = {
    {631, L"CalibrationStatusColumn00", 125, 299}, {21, L"CalibrationStatusColumn01", 125, 299},
    {22, L"CalibrationStatusColumn02", 75, 199},   {23, L"CalibrationStatusColumn03", 75, 199},
    {24, L"CalibrationStatusColumn04", 125, 299},
};

// The picture of an icon kind: 0 not calibrated, 1 calibrated, 3 with a
// media that was not typical, 4 with an input device that was not typical (2
// is unused).
QPixmap status_picture(int kind) {
    constexpr SheetMark marks[] = {SheetMark::none, SheetMark::green_check, SheetMark::none,
                                   SheetMark::orange_check, SheetMark::red_check};
    return sheet_picture(kind >= 0 && kind < int(std::size(marks)) ? marks[kind] : SheetMark::none);
}

// The age decides before the state: from 999 days on the result is 0 whatever the state. Below
// that, state 2 gives 3, state 3 gives 4 and any other value 1.
int icon_of(float days, int32_t state) {
    if (days >= shown_as_never)
        return 0;
    return state == 2 ? 3 : state == 3 ? 4 : 1;
}

} // namespace

CalibrationSetupDialog::CalibrationSetupDialog(QWidget* parent, Printer& printer, bool editable,
                                               Clock clock)
    : ui::Dialog(parent), printer_(printer), type_(printer.get_printer_type()), editable_(editable),
      clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })),
      list_(new ui::ListControl) {
    setObjectName(QStringLiteral("dialog 537"));
    setWindowTitle(QStringLiteral("Printer Calibration Setup"));
    const ui::DialogTemplate t(*this, 306, 247);
    t.label(L"Calibration Status", 7, 7, 120, 8);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->set_show_selection_always(true);
    add_control(calibration_setup_id::status_list, t.place(list_, 7, 18, 292, 100));
    list_->set_selection_changed([this] { SyncSelection(); });

    t.group(L"Calibration Interval", 7, 124, 292, 28);
    t.label(L"Calibrate this media every", 14, 136, 96, 8);
    auto* days = new QLineEdit;
    days->setValidator(new QIntValidator(0, 99, days));
    add_control(interval, t.place(days, 112, 134, 18, 12));
    // Qt sends textEdited for the user's typing but not when code sets the text, so SyncSelection
    // can write the field without coming back into OnChangeInterval.
    QObject::connect(days, &QLineEdit::textEdited, this, [this] { OnChangeInterval(); });
    t.label(L"days", 134, 136, 24, 8);

    // One picture a row: the longer texts do not fit two to a row.
    t.group(L"Icon Legend", 7, 158, 292, 62);
    const wchar_t* legend[] = {L"Not calibrated", L"Calibrated", nullptr,
                               L"Calibrated, Media was not typical",
                               L"Calibrated, Input Device was not typical"};
    int place = 0;
    // Kind 2 has no legend text, so the kind cannot set the line's position; place does, giving
    // tops of 169, 181, 193 and 205.
    for (int kind : {0, 1, 3, 4}) {
        const int top = 169 + 12 * place;
        auto* picture = new QLabel;
        picture->setPixmap(status_picture(kind));
        t.place(picture, 14, top, 10, 10);
        t.label(legend[kind], 27, top + 1, 265, 8);
        ++place;
    }

    add_control(reset, t.place(new QPushButton(QStringLiteral("Reset")), 7, 226, 50, 14));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, t.place(ok, 192, 226, 50, 14));
    add_control(ui::id_cancel,
                t.place(new QPushButton(QStringLiteral("Cancel")), 249, 226, 50, 14));
}

CalibrationSetupDialog::~CalibrationSetupDialog() = default;

void CalibrationSetupDialog::on_init_dialog() {
    controls().set_text_limit(interval, 2);
    images_ = std::make_unique<ui::ImageList>(16, 16);
    // All five kinds go in, the unused 2 as well, because row.icon serves directly as the image
    // index.
    for (int kind = 0; kind < 5; ++kind)
        images_->add(status_picture(kind));
    list_->set_item_images(images_.get());
    for (int c = 0; c < int(std::size(columns)); ++c) {
        int width = ui::get_profile_int(ui::settings_section, columns[c].width_value,
                                        columns[c].default_width);
        if (width < 3 || width > columns[c].widest)
            width = columns[c].default_width;
        list_->insert_column(c, get_text(columns[c].heading), ui::ColumnAlign::left, width);
    }

    std::vector<std::wstring> media;
    type_.get_media_types(media);
    const std::time_t now = clock_();
    // The list line and the rows_ entry are added together, and the skipped type gets neither, so
    // one index serves both.
    for (const std::wstring& keyword : media) {
        if (keyword == L"Transparency")
            continue;
        Row row;
        row.keyword = keyword;
        row.name = type_.get_media_type_text(keyword);
        const std::time_t calibrated = printer_.get_calibration_time(keyword);
        // A time of 0 means no calibration. Otherwise seconds become fractional days: 302400
        // seconds give 3.5.
        row.days =
            calibrated == 0 ? never_calibrated : float(std::difftime(now, calibrated) / 86400.0);
        // Brought into 1 to 99, the range the two-digit field can set. OK writes the limited value
        // back, so a stored 0 becomes 1 even when the row was not edited.
        row.interval = std::clamp(printer_.get_calibration_interval(keyword), 1, 99);
        row.calibrated_media = printer_.get_calibration_media_text(keyword);
        row.icon = icon_of(row.days, printer_.get_calibration_state(keyword));
        list_->insert_item(list_->item_count(), row.name);
        rows_.push_back(std::move(row));
    }
    RefreshStatusList();
    // Headings and texts show whole whatever the font, a stored width aside.
    for (int c = 0; c < list_->column_count(); ++c)
        list_->widen_column_to_contents(c);
    controls().enable(reset, false);
    controls().set_text(interval, L"14");
    controls().enable(interval, false);
}

void CalibrationSetupDialog::RefreshStatusList() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const int item = int(i);
        std::wstring age = get_text(never_text);
        if (row.days < shown_as_never) {
            // The fraction of a day becomes hours with one decimal: 3.5 days give "3" and "12.0".
            const float whole = std::floor(row.days);
            age = format_text2(age_text, std::to_wstring(int(whole)),
                               fmt::format(L"{:.1f}", (row.days - whole) * 24));
        }
        list_->set_item_text(item, 0, row.name);
        list_->set_item_image(item, row.icon);
        list_->set_item_text(item, 1, age);
        list_->set_item_text(item, 2, get_text(row.current() ? current_text : not_current_text));
        list_->set_item_text(item, 3, std::to_wstring(row.interval));
        list_->set_item_text(item, 4, row.calibrated_media);
    }
}

// An empty selection leaves selected_ and the controls as they were, so an edit still goes to the
// row chosen last. Reset is offered only for a current calibration, and neither control is enabled
// here when the dialog is not editable.
void CalibrationSetupDialog::SyncSelection() {
    const std::vector<int> selected = list_->selected_items();
    if (selected.empty())
        return;
    const int row = selected.front();
    if (row < 0 || size_t(row) >= rows_.size())
        return;
    selected_ = row;
    controls().set_text(interval, std::to_wstring(rows_[size_t(row)].interval));
    controls().enable(interval, editable_);
    controls().enable(reset, editable_ && rows_[size_t(row)].current());
}

// A value of 0, or text that yields no number, leaves the row's interval alone. The user can thus
// clear the field before typing a new value.
void CalibrationSetupDialog::OnChangeInterval() {
    const int32_t value = platform::number_of<int32_t>(controls().get_text(interval)).value_or(0);
    if (value <= 0 || selected_ < 0)
        return;
    rows_[size_t(selected_)].interval = value;
    RefreshStatusList();
    // Being current depends on the interval: for a calibration 10 days old, going from 14 to 7
    // turns Reset off.
    SyncSelection();
}

void CalibrationSetupDialog::on_command(int id) {
    if (id == reset)
        OnReset();
    else
        ui::Dialog::on_command(id);
}

bool CalibrationSetupDialog::reset_profile(const Row& row) {
    try {
        std::wstring path;
        if (!type_.get_calibration_profile_path(row.keyword, path))
            return false;
        CBaselineLinearize profile;
        const std::string file = narrow(path);
        // The order matters: the file is written only after reading and resetting have succeeded,
        // so a failure in either leaves it as it was.
        return profile.ReadProfile(file) && profile.ResetCurves() && profile.WriteProfile(file);
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
    return false;
}

void CalibrationSetupDialog::OnReset() {
    const std::vector<int> selected = list_->selected_items();
    if (selected.size() != 1 || size_t(selected.front()) >= rows_.size()) {
        controls().enable(reset, false);
        controls().enable(interval, false);
        return;
    }
    Row& row = rows_[size_t(selected.front())];
    if (ui::message_box(this, format_text1(reset_question, row.name), get_text(reset_caption),
                        {ui::Buttons::ok_cancel, ui::Icon::warning, 0}) != ui::Answer::ok)
        return;
    if (!reset_profile(row)) {
        ui::message_box(this, format_text1(reset_failed, row.name), L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    controls().enable(reset, false);
    // The row is set here rather than read again from the printer: 9999 days make it read never
    // and stop being current. Its interval stays and can still be edited and saved.
    row.days = reset_days;
    row.calibrated_media.clear();
    row.icon = 0;
    RefreshStatusList();
}

void CalibrationSetupDialog::on_ok() {
    for (const Row& row : rows_)
        printer_.set_calibration_interval(row.keyword, row.interval);
    end_dialog(ui::id_ok);
}

void CalibrationSetupDialog::done(int result) {
    for (int c = 0; c < int(std::size(columns)); ++c)
        ui::write_profile_int(ui::settings_section, columns[c].width_value, list_->column_width(c));
    // The list was given a plain pointer to the images this dialog owns, so it must let go of them
    // before they are destroyed.
    list_->set_item_images(nullptr);
    images_.reset();
    ui::Dialog::done(result);
}
