/*
 * Lets an operator view and change, tray by tray, the X and Y offsets that align the front and
 * back of a page, in a modal dialog. The trays and their texts, media and sizes lie in parallel
 * vectors, and current_ is the row they share with the status list and the tray box. Control
 * contents reach the members through do_data_exchange, read_fields makes a PageAlignment of them,
 * and save_tray_alignment hands that to the printer, from which the status row is then redrawn.
 * Leaving a tray, media type or size offers to save first, so the old choice must still be in the
 * controls when they are read. The printer list is updated at closing, after at least one save.
 */
#include "Win/dialogs/CPageAlignmentDlg.h"

#include "Win/dialogs/CAlignmentList.h"
#include "Win/dialogs/SheetPicture.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "core/contract/IHvPrinterConfig.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/PPDNames.h"
#include "platform/NumberText.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <ctime>

namespace {

using namespace page_alignment_id;

// Tested once, in the constructor. Without this right Done is disabled and on_ok does nothing.
constexpr int32_t printers_right = 34;
constexpr uint32_t save_question = 124;
constexpr uint32_t form_not_printed = 125;
// Both the typing limit of the four offset fields and the longest text offset_texts_valid accepts,
// so an offset is at most 999.
constexpr int offset_chars = 3;
constexpr int away_from_screen = -32000;

// width_value is the profile entry that keeps the width. default_width applies when nothing is
// stored, fallback_width when the width read is outside 21 to 299. For the first column a missing
// entry gives 90 and a stored 20 gives 105.
struct Column {
    uint32_t heading;
    const wchar_t* width_value;
    int default_width;
    int fallback_width;
};
// The position in this table is the column number. fill_status_list reads the widths and done
// writes them by that number, and update_status_row fills columns 0 to 3 in the same order, so a
// reordering must change all three.
constexpr Column columns[] = {
    {120, L"AlignmentStatusColumn00", 90, 105},
    {121, L"AlignmentStatusColumn01", 90, 125},
    {122, L"AlignmentStatusColumn02", 100, 125},
    {123, L"AlignmentStatusColumn03", 200, 125},
};

// For the three legend pictures the same text also goes to the control numbered id + 1, their
// label.
struct Tip {
    int id;
    const wchar_t* text;
};
constexpr Tip tips[] = {
    {front_x, L"Enter X coordinate for center of front side of page alignment sheet"},
    {front_y, L"Enter Y coordinate for center of front side of page alignment sheet"},
    {back_x, L"Enter X coordinate for center of back side of page alignment sheet"},
    {back_y, L"Enter Y coordinate for center of back side of page alignment sheet"},
    {tray, L"Select tray to be aligned"},
    {media_type, L"Align this media type in tray"},
    {media_size, L"Align this media size in tray"},
    {page_alignment_id::status_list, L"Alignment status for each tray with media type and size"},
    {print_form, L"Print page alignment form for selected tray with specified media type and size"},
    {reset, L"Reset page alignment adjustments to default values for media in selected tray"},
    {save, L"Save page alignment adjustments for selected tray"},
    {legend_defaults, L"Default alignment values are in use for this tray media"},
    {legend_aligned, L"Saved alignment differs from default values for this tray media"},
    {legend_conflict, L"Alignment needed since media type or size has changed for this tray"},
};

// A sheet of paper, plain for the defaults, with a green check when aligned
// and a red cross when the media changed since.
QPixmap status_picture(AlignmentImage kind) {
    // A kind other than aligned or conflict gets the unmarked sheet.
    return sheet_picture(kind == AlignmentImage::aligned    ? SheetMark::green_check
                         : kind == AlignmentImage::conflict ? SheetMark::red_cross
                                                            : SheetMark::none);
}

// The local time in the fixed English form of asctime, or an empty text for stamp 0, which stands
// for an alignment never saved. asctime ends its text with a line feed, which would otherwise end
// up in the list cell, so it is cut off.
std::wstring ctime_text(int32_t stamp) {
    if (stamp == 0)
        return {};
    const std::time_t t = stamp;
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&t, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return {};
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return widen(line);
}

// The entry of to at the place of value in from; empty when from lacks it.
std::wstring parallel(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to,
                      const std::wstring& value) {
    // With duplicates in from the first one counts. The lists may differ in length: a place past
    // the end of to also gives an empty text instead of reading beyond it.
    const auto found = std::find(from.begin(), from.end(), value);
    const size_t at = size_t(found - from.begin());
    return found == from.end() || at >= to.size() ? std::wstring() : to[at];
}

// The first place of value, or -1 when the list lacks it.
int index_of(const std::vector<std::wstring>& list, const std::wstring& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : int(found - list.begin());
}

} // namespace

// Builds the controls and puts the default offsets into the members. What depends on the trays
// waits for on_init_dialog. The positions are in the units of the DialogTemplate, not in pixels.
CPageAlignmentDlg::CPageAlignmentDlg(QWidget* parent, Printer* printer, bool editable)
    : ui::Dialog(parent), printer_(printer), type_(printer->get_printer_type()),
      editable_(editable),
      permission_(has_permission(printers_right, get_roles().get_current_role())),
      limits_(forms::initial_alignment_limits()), list_(new CAlignmentList) {
    setObjectName(QStringLiteral("dialog 557"));
    setWindowTitle(QStringLiteral("Page Alignment"));
    // No tray is chosen yet, so the defaults are those for an empty page size. load_tray replaces
    // them as soon as there is a tray.
    ArchivePair front, back;
    PageAlignment::default_offsets(std::wstring(), front, back, expanded());
    front_x_ = front.first;
    front_y_ = front.second;
    back_x_ = back.first;
    back_y_ = back.second;

    const ui::DialogTemplate t(*this, 256, 310);
    t.label(L"Current Alignment Status:", 7, 7, 120, 8);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setRootIsDecorated(false);
    list_->set_show_selection_always(true);
    list_->setSortingEnabled(false);
    add_control(page_alignment_id::status_list, t.place(list_, 7, 18, 242, 78));
    // A click on the row that is already current is ignored. change_tray sets current_ before it
    // selects the new row, so that selection cannot start a second change even if it is reported
    // here.
    list_->set_row_chosen([this](int row) {
        if (row != current_)
            change_tray(row);
    });

    t.group(L"Icon Legend", 7, 100, 242, 26);
    const struct {
        int image_id;
        AlignmentImage kind;
        const wchar_t* text;
        int left;
    } legend[] = {{legend_defaults, AlignmentImage::defaults, L"Defaults", 16},
                  {legend_aligned, AlignmentImage::aligned, L"Aligned", 86},
                  {legend_conflict, AlignmentImage::conflict, L"Alignment Conflict", 156}};
    for (const auto& l : legend) {
        auto* picture = new QLabel;
        picture->setPixmap(status_picture(l.kind));
        add_control(l.image_id, t.place(picture, l.left, 111, 10, 10));
        // The label takes the number after its picture's. on_init_dialog counts on this to give
        // both the same tip, so each legend number needs the next one free.
        add_control(l.image_id + 1, t.label(l.text, l.left + 13, 112, 70, 8));
    }

    t.group(L"Select tray to align", 7, 130, 242, 64);
    const struct {
        int id;
        const wchar_t* label;
        int top;
    } lists[] = {{tray, L"Input Tray:", 143},
                 {media_type, L"Media Type:", 159},
                 {media_size, L"Media Size:", 175}};
    for (const auto& l : lists) {
        t.label(l.label, 14, l.top + 2, 50, 8);
        add_control(l.id, t.place(new ui::ComboBox(nullptr, {false, false}), 66, l.top, 176, 13));
    }

    t.group(L"Enter alignment adjustments", 7, 198, 242, 86);
    const struct {
        const wchar_t* title;
        int left;
        int x_id;
        int y_id;
    } sides[] = {{L"Front Side", 14, front_x, front_y}, {L"Back Side", 78, back_x, back_y}};
    for (const auto& s : sides) {
        t.group(s.title, s.left, 210, 58, 66);
        t.label(L"X:", s.left + 8, 229, 12, 8);
        add_control(s.x_id, t.place(new QLineEdit, s.left + 22, 227, 28, 12));
        t.label(L"Y:", s.left + 8, 251, 12, 8);
        add_control(s.y_id, t.place(new QLineEdit, s.left + 22, 249, 28, 12));
    }
    const struct {
        int id;
        const char* text;
        int top;
    } buttons[] = {{reset, "&Reset Default Alignment", 214},
                   {print_form, "&Print Alignment Form", 236},
                   {save, "&Save Tray Alignment", 258}};
    for (const auto& b : buttons)
        add_control(b.id,
                    t.place(new QPushButton(QString::fromLatin1(b.text)), 142, b.top, 100, 16));

    auto* done_button = new QPushButton(QStringLiteral("Done"));
    done_button->setDefault(true);
    // Done carries the standard OK number, so it is handled in on_ok and not in on_command.
    add_control(ui::id_ok, t.place(done_button, 199, 290, 50, 14));
}

CPageAlignmentDlg::~CPageAlignmentDlg() = default;

bool CPageAlignmentDlg::expanded() const {
    return type_.is_expanded();
}

forms::PageGeometry CPageAlignmentDlg::get_page_geometry(const std::wstring& page_size) const {
    return forms::page_geometry(type_, page_size);
}

// The order matters: build_trays fills the vectors that the status list and load_tray index, and
// current_ must be a valid row before either selects it. load_tray comes after the general
// disabling because it sets the state of the back fields and the two media boxes itself, again
// with regard to editable_.
void CPageAlignmentDlg::on_init_dialog() {
    if (QWidget* parent = parentWidget()) {
        move(parent->pos());
        // Out of sight rather than hidden: a modal dialog that is hidden ends
        // its own modal loop, and the printer settings would close with it.
        parent->move(away_from_screen, away_from_screen);
    }
    // The form counter starts from the profile, at 1 when nothing is stored, and closing_steps
    // writes it back, so the numbering carries on from one opening to the next.
    forms::set_alignment_form_counter(ui::get_profile_int(ui::settings_section, L"NextAlign", 1));
    for (int id : {front_x, front_y, back_x, back_y})
        controls().set_text_limit(id, offset_chars);
    build_trays();
    current_ = 0;
    if (has_tray())
        tray_text_ = tray_texts_[0];
    fill_status_list();
    // Without editing rights the status list and the tray box stay usable, so the alignments of
    // the trays can still be looked through.
    if (!editable_ || !has_tray())
        for (int id : {front_x, front_y, back_x, back_y, print_form, reset, save})
            controls().enable(id, false);
    if (has_tray()) {
        load_tray();
    } else {
        for (int id : {tray, media_type, media_size})
            controls().enable(id, false);
    }
    for (const Tip& tip : tips)
        if (QWidget* control = controls().control(tip.id)) {
            control->setToolTip(QString::fromWCharArray(tip.text));
            if (QWidget* label = controls().control(tip.id + 1);
                label != nullptr && tip.id >= legend_defaults && tip.id <= legend_conflict)
                label->setToolTip(QString::fromWCharArray(tip.text));
        }
    // The dialog can then be left by closing its window, which goes through closeEvent and still
    // runs closing_steps.
    if (!permission_)
        controls().enable(ui::id_ok, false);
}

// Collects the trays that can be aligned, then works out the media type and size each one holds. A
// slot that is left out is left out of trays_, tray_texts_ and the tray box alike, so one index
// means the same tray in all of them and in the status list.
void CPageAlignmentDlg::build_trays() {
    std::vector<std::wstring> slot_names;
    type_.get_input_slots(slot_names, true);
    InterfacePtr<IHvPrinterConfig> config = printer_->get_config();
    for (const std::wstring& slot : slot_names) {
        if (config) {
            wchar_t text_a[256] = {}, text_b[256] = {};
            // can_align starts as true, so a slot is dropped only when the configuration says no.
            // Without a configuration every slot is kept.
            bool flag_a = false, flag_b = false, flag_c = false, flag_d = false, can_align = true;
            config->GetAlignmentInfo(slot.c_str(), text_a, 256, &flag_a, text_b, 256, &flag_b,
                                     &flag_c, &flag_d, &can_align);
            if (!can_align)
                continue;
        }
        trays_.push_back(slot);
        tray_texts_.push_back(type_.get_input_slot_text(slot));
        controls().add_item(tray, tray_texts_.back());
    }
    for (size_t i = 0; i < trays_.size(); ++i) {
        const std::wstring& slot = trays_[i];
        const int32_t index = printer_->find_slot_index(slot);
        std::wstring media = printer_->get_slot_media_type(index);
        std::wstring size = printer_->get_slot_page_size(index);
        // Whether the operator may choose the media type: yes for a manual slot and for one whose
        // media type the printer does not report. load_tray enables the media type box by this.
        bool choosable = false;
        // With no media type reported, the first one the slot accepts stands in. It stays empty
        // when the slot has no choices.
        if (media.empty()) {
            choosable = true;
            std::vector<std::wstring> choices;
            type_.get_media_types_for_slot(slot, choices);
            if (!choices.empty())
                media = choices.front();
        }
        if (is_manual_slot(slot))
            choosable = true;
        if (choosable) {
            const PageAlignment stored = printer_->get_slot_alignment(index);
            // For a choosable tray the last saved media and size win, as the operator picked them.
            // For a fixed tray the printer's own values stay, so an alignment saved for "A" while
            // the tray now holds "B" shows up as a conflict in update_status_row.
            if (stored.time_stamp != 0) {
                media = stored.media_type;
                size = stored.page_size;
            }
        }
        tray_media_.push_back(media);
        media_choosable_.push_back(choosable);
        tray_sizes_.push_back(size);
    }
}

// Sets up the columns and one row per tray. The rows are inserted before update_status_row runs,
// since that sets the cells of an existing row.
void CPageAlignmentDlg::fill_status_list() {
    images_ = std::make_unique<ui::ImageList>(16, 16);
    // update_status_row uses the number of an AlignmentImage as the picture's place in this list,
    // so the order here must follow the values of that type.
    for (AlignmentImage kind :
         {AlignmentImage::defaults, AlignmentImage::aligned, AlignmentImage::conflict})
        images_->add(status_picture(kind));
    list_->set_item_images(images_.get());
    for (int c = 0; c < int(std::size(columns)); ++c) {
        int width = ui::get_profile_int(ui::settings_section, columns[c].width_value,
                                        columns[c].default_width);
        if (width <= 20 || width >= 300)
            width = columns[c].fallback_width;
        list_->insert_column(c, get_text(columns[c].heading), ui::ColumnAlign::left, width);
    }
    for (size_t i = 0; i < trays_.size(); ++i)
        list_->insert_item(int(i), tray_texts_[i]);
    for (int i = int(trays_.size()) - 1; i >= 0; --i)
        update_status_row(i);
    // Headings and texts show whole whatever the font, a stored width aside.
    for (int c = 0; c < list_->column_count(); ++c)
        list_->widen_column_to_contents(c);
    list_->setFocus(Qt::OtherFocusReason);
    if (has_tray())
        list_->select_row(current_);
}

// Shows what the printer holds for the slot, not what is typed in the fields. The cells give the
// stored media and size, while the picture compares them with those the tray has now.
void CPageAlignmentDlg::update_status_row(int row) {
    const std::wstring& slot = trays_[size_t(row)];
    const PageAlignment stored = printer_->get_slot_alignment(printer_->find_slot_index(slot));
    list_->set_item_text(row, 0, tray_texts_[size_t(row)]);
    list_->set_item_text(row, 1, type_.get_media_type_text(stored.media_type));
    list_->set_item_text(row, 2, type_.get_page_size_text(stored.page_size));
    list_->set_item_text(row, 3, ctime_text(stored.time_stamp));
    AlignmentImage image = AlignmentImage::aligned;
    // The order of the tests decides the picture. Stamp 0 means nothing was saved, so there is
    // nothing to conflict with. Changed media or size comes before the test for default offsets,
    // so an alignment saved with default values still shows as a conflict once the media differs.
    if (stored.time_stamp == 0)
        image = AlignmentImage::defaults;
    else if (!platform::equal_no_case(stored.media_type, tray_media_[size_t(row)]) ||
             !platform::equal_no_case(stored.page_size, tray_sizes_[size_t(row)]))
        image = AlignmentImage::conflict;
    else if (stored.is_default(expanded()))
        image = AlignmentImage::defaults;
    list_->set_item_image(row, int(image));
}

// Fills the name and text lists of the row's tray, and does nothing when they are already those of
// that row. Names and texts are matched by position, so get_page_size_choices must give its texts
// in the order in which get_page_sizes_for_slot gives the names.
void CPageAlignmentDlg::load_choices(int row) {
    if (cached_ == row)
        return;
    const std::wstring& slot = trays_[size_t(row)];
    type_.get_media_types_for_slot(slot, media_names_);
    media_texts_.clear();
    for (const std::wstring& name : media_names_)
        media_texts_.push_back(type_.get_media_type_text(name));
    type_.get_page_sizes_for_slot(slot, size_names_);
    double x = 0, y = 0;
    type_.get_default_resolution(x, y);
    type_.get_page_size_choices(x, y, size_texts_, slot);
    cached_ = row;
}

// These four translate between the printer's names and the texts in the boxes, for the tray last
// given to load_choices. A value not in the lists becomes an empty text.
std::wstring CPageAlignmentDlg::media_text(const std::wstring& name) const {
    return parallel(media_names_, media_texts_, name);
}
std::wstring CPageAlignmentDlg::size_text(const std::wstring& name) const {
    return parallel(size_names_, size_texts_, name);
}
// When two names share one text, the way back gives the first of them.
std::wstring CPageAlignmentDlg::media_name(const std::wstring& text) const {
    return parallel(media_texts_, media_names_, text);
}
std::wstring CPageAlignmentDlg::size_name(const std::wstring& text) const {
    return parallel(size_texts_, size_names_, text);
}

// Shows the tray at current_. The boxes are filled before update_data selects the tray's media and
// size in them, and that must come before refresh_offsets, which reads the boxes back into the
// tray's row. Without it the former tray's texts would be stored for the new tray. The offsets
// shown in between are still the former ones, until refresh_offsets loads the right ones.
void CPageAlignmentDlg::load_tray() {
    load_choices(current_);
    const bool manual = is_manual_slot(slot());
    controls().clear_items(media_size);
    for (const std::wstring& text : size_texts_)
        controls().add_item(media_size, text);
    // The size can be chosen for a manual slot only, whereas the media type can also be chosen
    // where the printer reports none.
    controls().enable(media_size, editable_ && manual);
    controls().clear_items(media_type);
    for (const std::wstring& text : media_texts_)
        controls().add_item(media_type, text);
    controls().enable(media_type, editable_ && media_choosable_[size_t(current_)]);
    tray_text_ = tray_texts_[size_t(current_)];
    media_size_text_ = size_text(tray_sizes_[size_t(current_)]);
    media_type_text_ = media_text(tray_media_[size_t(current_)]);
    update_data(false);
    refresh_offsets(true);
}

// Moves the values between controls and members, in the direction update_data is called with. Each
// range check directly follows the exchange of its field, and front and back share the same
// limits.
void CPageAlignmentDlg::do_data_exchange(ui::DataExchange& dx) {
    dx.combo_text(tray, tray_text_);
    dx.combo_text(media_type, media_type_text_);
    dx.combo_text(media_size, media_size_text_);
    dx.text(front_x, front_x_);
    if (validate_)
        dx.range(front_x, front_x_, limits_.min_x, limits_.max_x);
    dx.text(front_y, front_y_);
    if (validate_)
        dx.range(front_y, front_y_, limits_.min_y, limits_.max_y);
    dx.text(back_x, back_x_);
    if (validate_)
        dx.range(back_x, back_x_, limits_.min_x, limits_.max_x);
    dx.text(back_y, back_y_);
    if (validate_)
        dx.range(back_y, back_y_, limits_.min_y, limits_.max_y);
}

// Reads the controls into the members and answers them as an alignment with time stamp 0, or
// nothing without trays or when update_data refuses. It also stores the chosen media and size in
// the current tray's row, which some callers want it for alone. checks set to false skips the
// range checks, for offsets that are about to be replaced.
std::optional<PageAlignment> CPageAlignmentDlg::read_fields(bool checks) {
    if (!has_tray())
        return std::nullopt;
    validate_ = checks;
    const bool read = update_data(true);
    // Put back before the result is looked at, so a failed read cannot leave the range checks off
    // for the next caller.
    validate_ = true;
    if (!read)
        return std::nullopt;
    tray_sizes_[size_t(current_)] = size_name(media_size_text_);
    tray_media_[size_t(current_)] = media_name(media_type_text_);
    return PageAlignment(slot(), tray_media_[size_t(current_)], tray_sizes_[size_t(current_)],
                         front_x_, front_y_, back_x_, back_y_, 0);
}

// Brings offsets, limits and back fields in line with the chosen media and size. With load the
// offsets come from the printer, or from the defaults when it has none for this tray, media and
// size; without it those in the fields stay. There must be a current tray.
void CPageAlignmentDlg::refresh_offsets(bool load) {
    // The result is not needed: the call is made to put the box choices into the tray's row, which
    // the next lines read.
    read_fields(false);
    const std::wstring& media = tray_media_[size_t(current_)];
    const std::wstring& size = tray_sizes_[size_t(current_)];
    const bool duplex = type_.is_duplex_allowed(slot(), media, size);
    if (load) {
        PageAlignment stored(slot(), media, size, expanded());
        if (printer_->get_page_alignment(stored)) {
            front_x_ = stored.front.first;
            front_y_ = stored.front.second;
            back_x_ = stored.back.first;
            back_y_ = stored.back.second;
        } else {
            reset_offsets();
        }
    }
    // The permitted offsets depend on the page size, so they are renewed before the next checked
    // read.
    limits_ = forms::alignment_limits(get_page_geometry(size));
    update_data(false);
    // The back side can be edited only where this tray, media and size allow duplex. The values in
    // the disabled fields are still read and saved with the rest.
    controls().enable(back_x, editable_ && duplex);
    controls().enable(back_y, editable_ && duplex);
}

// Puts the default offsets for the current page size into the fields. Nothing reaches the printer
// until a save. The unchecked read comes first so that out-of-range offsets cannot block the reset
// and the box choices survive the update_data at the end.
void CPageAlignmentDlg::reset_offsets() {
    read_fields(false);
    ArchivePair front, back;
    PageAlignment::default_offsets(has_tray() ? tray_sizes_[size_t(current_)] : std::wstring(),
                                   front, back, expanded());
    front_x_ = front.first;
    front_y_ = front.second;
    back_x_ = back.first;
    back_y_ = back.second;
    update_data(false);
}

// Gives the alignment to the printer and redraws the row. It takes a copy because the time stamp
// is set here. With ask, any answer but yes leaves the printer as it was.
void CPageAlignmentDlg::save_tray_alignment(PageAlignment alignment, bool ask) {
    if (!editable_)
        return;
    if (ask) {
        const std::wstring question =
            format_text3(save_question, tray_texts_[size_t(current_)],
                         media_text(alignment.media_type), size_text(alignment.page_size));
        if (ui::message_box(this, question, L"", {ui::Buttons::yes_no, ui::Icon::question, 0}) !=
            ui::Answer::yes)
            return;
    }
    // The printer takes a save as the slot's current alignment only when it
    // is newer than the one it holds; a second save within the same second
    // (or after the clock went back) is still the operator's latest.
    const int32_t held = printer_->get_slot_alignment(printer_->find_slot_index(slot())).time_stamp;
    // With 1000 held, a clock at 1000 or at 990 gives 1001, and a clock at 1005 gives 1005.
    alignment.time_stamp = std::max(static_cast<int32_t>(std::time(nullptr)), held + 1);
    printer_->apply_page_alignment(alignment);
    update_status_row(current_);
    // Tells closing_steps that the printer list has to be updated.
    changed_ = true;
}

// Offers to save the current tray's fields when they differ from what the slot holds. False means
// the fields could not be read and the caller should stay on this tray; an answer of no still
// gives true.
bool CPageAlignmentDlg::prompt_for_current_tray() {
    const std::optional<PageAlignment> read = read_fields(true);
    if (!read)
        return false;
    PageAlignment stored = printer_->get_slot_alignment(printer_->find_slot_index(slot()));
    // The alignment from read_fields has stamp 0, so the stored one gets it too and the time of
    // saving plays no part in the comparison.
    stored.time_stamp = 0;
    if (read->compare(stored, expanded()) == 1)
        save_tray_alignment(*read, true);
    return true;
}

// Moves from the current tray to row after offering to save. An index outside the trays, such as
// -1 for no selection, is ignored.
void CPageAlignmentDlg::change_tray(int row) {
    if (!has_tray() || row < 0 || size_t(row) >= trays_.size())
        return;
    // The tray box may already show the new tray. It goes back to the old one while the fields are
    // read, as update_data takes its text as well. If the read fails, box and list both stay on
    // the old tray. Going from 0 to 2, the box shows 0 during the question and 2 afterwards.
    controls().set_selection(tray, current_);
    if (!prompt_for_current_tray()) {
        list_->select_row(current_);
        return;
    }
    current_ = row;
    controls().set_selection(tray, current_);
    list_->select_row(current_);
    load_tray();
}

// Handles a new choice in the media type or size box. The box already shows it, but the member
// still has the former text, so the former entry is selected again and the typed offsets are read
// and offered for saving under the media they were entered for. When that read fails the former
// choice stays.
void CPageAlignmentDlg::change_media(int id, int index) {
    const std::wstring& kept = id == media_type ? media_type_text_ : media_size_text_;
    controls().set_selection(id, index_of(id == media_type ? media_texts_ : size_texts_, kept));
    const std::optional<PageAlignment> read = read_fields(true);
    if (!read)
        return;
    PageAlignment stored(read->tray, read->media_type, read->page_size, expanded());
    // With an alignment stored for this media and size the question depends on the comparison with
    // it. With none stored, offsets that equal the defaults are not worth a question.
    if (printer_->get_page_alignment(stored)) {
        stored.time_stamp = 0;
        if (read->compare(stored, expanded()) == 1)
            save_tray_alignment(*read, true);
    } else if (!read->is_default(expanded())) {
        save_tray_alignment(*read, true);
    }
    controls().set_selection(id, index);
    // A new size loads the offsets that belong to it. A new media type keeps the ones in the
    // fields and renews just the limits and the back fields.
    refresh_offsets(id == media_size);
}

void CPageAlignmentDlg::on_selection_change(int id) {
    if (!has_tray())
        return;
    const int index = controls().get_selection(id);
    if (id == tray) {
        if (index != current_)
            change_tray(index);
    } else if (id == media_type || id == media_size) {
        change_media(id, index);
    }
}

void CPageAlignmentDlg::on_command(int id) {
    switch (id) {
    case print_form:
        OnPrintForm();
        break;
    case reset:
        reset_offsets();
        break;
    case save:
        OnSave();
        break;
    default:
        ui::Dialog::on_command(id);
    }
}

// Prints with the offsets in the fields, which need not have been saved.
void CPageAlignmentDlg::OnPrintForm() {
    if (const std::optional<PageAlignment> read = read_fields(true))
        PrintAlignmentForm(*read);
}

// The operator asked for this save, so no question follows, and it is made even when nothing
// differs from the stored alignment.
void CPageAlignmentDlg::OnSave() {
    if (const std::optional<PageAlignment> read = read_fields(true))
        save_tray_alignment(*read, false);
}

// Queues the form, with the dialog's own texts for media and size. There are two ways to fail: an
// exception is logged and shown with its own text, and a plain false brings the general warning.
void CPageAlignmentDlg::PrintAlignmentForm(const PageAlignment& alignment) {
    const forms::AlignmentFormSource source{
        *printer_, [this](const std::wstring& name) { return media_text(name); },
        [this](const std::wstring& name) { return size_text(name); }};
    bool queued = false;
    try {
        queued = forms::queue_alignment_form(alignment, source);
    } catch (const osl_exception& failure) {
        // The list refused the working copy: the form is not queued.
        log_error_line(failure.what());
        ui::message_box(this, failure.what(), L"", {ui::Buttons::ok, ui::Icon::error, 0});
        return;
    }
    if (!queued)
        ui::message_box(this, get_text(form_not_printed), L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
}

// Checks the four texts without update_data, so closing_steps can find out first whether they are
// fit for a prompt. Digits alone are accepted: an empty text, "12a" and "-5" all fail, as does a
// number outside the limits of the current page size. The back fields count even while disabled.
bool CPageAlignmentDlg::offset_texts_valid() {
    const struct {
        int id;
        int32_t min, max;
    } fields[] = {{front_x, limits_.min_x, limits_.max_x},
                  {front_y, limits_.min_y, limits_.max_y},
                  {back_x, limits_.min_x, limits_.max_x},
                  {back_y, limits_.min_y, limits_.max_y}};
    for (const auto& f : fields) {
        const std::wstring text = controls().get_text(f.id);
        if (text.empty() || text.size() > size_t(offset_chars) ||
            !std::all_of(text.begin(), text.end(),
                         [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            return false;
        // A text that gives no number becomes one below the minimum and so fails the range test
        // that follows.
        const int32_t value = platform::number_of<int32_t>(text).value_or(f.min - 1);
        if (value < f.min || value > f.max)
            return false;
    }
    return true;
}

// Shared by Done and the closing of the window. The prompt comes before the test of changed_,
// because a yes there sets it. Offsets that are not valid skip the prompt and do not hold up the
// closing.
void CPageAlignmentDlg::closing_steps() {
    if (has_tray() && offset_texts_valid())
        prompt_for_current_tray();
    if (changed_)
        update_printer_list();
    ui::write_profile_int(ui::settings_section, L"NextAlign", forms::alignment_form_counter());
}

// Passes the changed printer on to the printer list. A missing list is logged and a refusal is
// logged and shown; in both cases the dialog goes on closing.
void CPageAlignmentDlg::update_printer_list() {
    PrinterList* list = get_the_printer_list();
    if (list == nullptr) {
        log_missing_list(L"Printer List");
        return;
    }
    try {
        list->update(printer_->get_id(), printer_);
    } catch (const osl_exception& failure) {
        log_error_line(failure.what());
        ui::message_box(this, failure.what(), L"", {ui::Buttons::ok, ui::Icon::error, 0});
    }
}

void CPageAlignmentDlg::on_ok() {
    if (!permission_)
        return;
    closing_steps();
    end_dialog(ui::id_ok);
}

void CPageAlignmentDlg::closeEvent(QCloseEvent* event) {
    closing_steps();
    ui::Dialog::closeEvent(event);
}

// Stores the column widths, which fill_status_list reads at the next opening, and undoes what
// on_init_dialog did to the parent.
void CPageAlignmentDlg::done(int result) {
    for (int c = 0; c < list_->column_count(); ++c)
        ui::write_profile_int(ui::settings_section, columns[c].width_value, list_->column_width(c));
    // The list was given a bare pointer to the pictures, so it has to let go of them before they
    // are destroyed.
    list_->set_item_images(nullptr);
    images_.reset();
    // The parent was moved off the screen at opening. It comes back where the dialog stands now,
    // so it follows if the operator moved the dialog.
    if (QWidget* parent = parentWidget())
        parent->move(pos());
    ui::Dialog::done(result);
}

// Returns when the dialog has closed. The dialog keeps a pointer to printer for that time. With
// editable false the alignments can be viewed but not changed.
void run_page_alignment(QWidget* parent, Printer& printer, bool editable) {
    CPageAlignmentDlg(parent, &printer, editable).do_modal();
}
