/*
 * Edits one printer's name, timeout, active state and the media of each tray. The tray boxes show
 * one tray at a time: read_tray saves them into per-tray arrays, ShowTray fills them from there,
 * and ApplySettings compares or writes the whole set to the printer. Resetting the count acts on
 * the printer at once, while a deletion is only marked and carried out after the dialog ends.
 * DoModal must be used to run it, because it also gives a checked-out printer back to the list.
 */
#include "Win/dialogs/CGenericPrinterDlg.h"

#include "Win/dialogs/CPageAlignmentDlg.h"
#include "Win/dialogs/CalibrationRun.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CHalvion6View.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobList.h"
#include "jobs/PageAlignment.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

using namespace printer_dialog_id;

constexpr int32_t printers_right = 34;

constexpr int32_t delete_caption = 111;
constexpr int32_t delete_question = 112;
constexpr int32_t reset_caption = 113;
constexpr int32_t reset_question = 114;
constexpr int32_t no_count_text = 115;
constexpr int32_t apply_before_alignment = 116;
constexpr int32_t not_available_text = 576;
constexpr int32_t unexpected_error = 594;
constexpr int32_t no_media = 615;
constexpr int32_t printer_in_use_text = 118;

// These features are asked of the printer type, and an answer of 0 or less disables the matching
// button; the two count features below are asked of the plug-in instead.
constexpr int32_t feature_more_options = 1;
constexpr int32_t feature_calibration = 10;
constexpr int32_t feature_aligned = 18;
constexpr int32_t feature_cmyk_count = 1000;
constexpr int32_t feature_gray_count = 1001;

constexpr int max_name = 31;
constexpr int32_t fallback_timeout = 120;

// The dialog's own fixed texts.
constexpr const wchar_t* null_printer = L"PrinterSettingsDlg:  Null printer object specified.";
constexpr const wchar_t* no_trays = L"The PPD for the selected device does not define any trays.";
constexpr const wchar_t* tray_count_differs =
    L"The PPD for the selected device does not match the currently defined number of trays.";
constexpr const wchar_t* init_failed =
    L"System initialization failed.  The exception message was: \r\n";

struct Tip {
    int id;
    const wchar_t* text;
};
constexpr Tip tips[] = {
    {delete_printer, L"Press this button to delete this printer."},
    {reset_count, L"Press this button to reset the print count to 0."},
    {ui::id_ok, L"Press this button to install these printer selections."},
    {ui::id_cancel, L"Press this button to exit without saving selections."},
    {more_options, L"Link Linearization files to media combinations."},
    {page_alignment, L"Press this button to adjust page alignment"},
};

// A page count as the plug-in answers it: a count, or one of its two
// answers without one.
std::wstring count_text(int32_t count) {
    if (count >= 0)
        return std::to_wstring(count);
    if (count == -2)
        return get_text(not_available_text);
    if (count == -1)
        return get_text(no_count_text);
    // Any other negative answer leaves the field blank.
    return {};
}

// Gives the position of the first match, or -1 when there is none; with two equal texts the later
// one is never found.
int index_of(const std::vector<std::wstring>& list, const std::wstring& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void warn(QWidget* owner, const std::wstring& text, const std::wstring& caption = {}) {
    ui::message_box(owner, text, caption, {ui::Buttons::ok, ui::Icon::warning, 0});
}

} // namespace

// Pairs of timeout value and text id. The order matters: the combo box is filled in this order and
// ApplySettings uses the selected position as an index into this same table.
const std::vector<CGenericPrinterDlg::TimeoutChoice>& CGenericPrinterDlg::timeout_choices() {
    static const std::vector<TimeoutChoice> choices = {
        {0, 174}, {30, 175}, {120, 176}, {600, 177}, {1800, 178}, {3600, 179}, {-1, 180}};
    return choices;
}

// The right to change printers is read once here, so a role switched while the dialog is open has
// no effect on it. A null printer is accepted at this point and only rejected in on_init_dialog.
CGenericPrinterDlg::CGenericPrinterDlg(QWidget* parent, CHalvion6Doc* document, bool new_printer,
                                       Printer* printer, bool editable)
    : ui::Dialog(parent), document_(document), new_printer_(new_printer), editable_(editable),
      printer_(printer),
      permission_(has_permission(printers_right, get_roles().get_current_role())),
      no_media_text_(get_text(no_media)) {
    setObjectName(QStringLiteral("dialog 156"));
    setWindowTitle(QStringLiteral("Printer Settings"));
    const ui::DialogTemplate t(*this, 239, 317);

    t.group(L"Printer Info", 7, 5, 225, 66);
    t.label(L"Name:", 14, 20, 42, 8);
    add_control(name_label, t.place(new QLabel, 58, 20, 167, 8));
    add_control(name_edit, t.place(new QLineEdit, 58, 18, 167, 12));
    t.label(L"Type:", 14, 34, 42, 8);
    add_control(type, t.place(new QLabel, 58, 34, 167, 8));
    t.label(L"Connection:", 14, 48, 42, 8);
    auto* connection_text = new QLabel;
    connection_text->setWordWrap(true);
    connection_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    add_control(connection, t.place(connection_text, 58, 48, 167, 18));

    t.group(L"Printer Options", 7, 75, 225, 106);
    add_control(active, t.place(new QCheckBox(QStringLiteral("&Active")), 14, 88, 90, 10));
    const struct {
        int id;
        const char* text;
        int top;
    } buttons[] = {{more_options, "&More Options ...", 86},
                   {calibration, "&Calibration ...  >>", 104},
                   {page_alignment, "&Page Alignment ...", 122},
                   {reset_count, "&Reset Print Count ...", 140}};
    for (const auto& b : buttons)
        add_control(b.id,
                    t.place(new QPushButton(QString::fromLatin1(b.text)), 122, b.top, 103, 14));
    const struct {
        int id;
        const wchar_t* label;
        int top;
    } counts[] = {{cmyk_count, L"CMYK Count:", 105},
                  {gray_count, L"Gray Count:", 123},
                  {print_count, L"Print Count:", 141}};
    for (const auto& c : counts) {
        t.label(c.label, 14, c.top + 2, 50, 8);
        auto* value = new QLabel;
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add_control(c.id, t.place(value, 66, c.top, 48, 12));
    }
    t.label(L"Print Job Timeout:", 14, 162, 70, 8);
    // Left unsorted, since the selected position must equal the position in timeout_choices.
    add_control(timeout, t.place(new ui::ComboBox(nullptr, {false, false}), 86, 160, 139, 13));

    t.group(L"Media Settings", 7, 185, 225, 100);
    const struct {
        int id;
        const wchar_t* label;
        int top;
        // Contents stays unsorted because its position is the tray index. The media boxes are
        // sorted, so their positions say nothing about the keyword lists and entries must be
        // matched by text.
        bool sorted;
    } lists[] = {{contents, L"Contents of:", 199, false},
                 {media_type, L"Media Type:", 217, true},
                 {media_size, L"Media Size:", 235, true}};
    for (const auto& l : lists) {
        t.label(l.label, 14, l.top + 2, 50, 8);
        add_control(l.id,
                    t.place(new ui::ComboBox(nullptr, {l.sorted, false}), 66, l.top, 159, 13));
    }
    add_control(delete_printer,
                t.place(new QPushButton(QStringLiteral("Delete ...")), 165, 261, 60, 14));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, t.place(ok, 122, 294, 50, 14));
    add_control(ui::id_cancel,
                t.place(new QPushButton(QStringLiteral("Cancel")), 182, 294, 50, 14));
}

CGenericPrinterDlg::~CGenericPrinterDlg() = default;

// Runs the dialog, then does the closing work that hands the printer back; calling do_modal
// directly would skip that. Any result other than OK, including a deletion, is reported as Cancel.
int CGenericPrinterDlg::DoModal() {
    const int result = do_modal();
    PostNcDestroy();
    return result == ui::id_ok ? ui::id_ok : ui::id_cancel;
}

void CGenericPrinterDlg::on_init_dialog() {
    // Thrown outside the try block, so a null printer reaches the caller as an exception instead
    // of being shown as a failed initialization.
    if (printer_ == nullptr)
        throw osl_runtime_error(null_printer);
    try {
        init_controls();
    } catch (const osl_exception& failure) {
        report_open_failure(init_failed + failure.what());
    } catch (const std::exception& failure) {
        report_open_failure(init_failed + widen(failure.what()));
    } catch (...) {
        report_open_failure(
            format_text2(unexpected_error, widen(__FILE__), std::to_wstring(__LINE__)));
    }
}

void CGenericPrinterDlg::report_open_failure(const std::wstring& text) {
    log_error_line(text);
    warn(this, text);
    // Ends as by Cancel once the dialog runs.
    QMetaObject::invokeMethod(
        this, [this] { end_dialog(ui::id_cancel); }, Qt::QueuedConnection);
}

// Fills every control from the printer. The order counts: the trays are built before they are
// checked, the per-tray arrays are filled before ShowTray reads them, and the controls are
// disabled last. A throw is caught by on_init_dialog, which reports it and closes the dialog.
void CGenericPrinterDlg::init_controls() {
    // Set before anything else, since build_trays and ShowTray work through this pointer.
    type_ = &printer_->get_printer_type();
    if (new_printer_) {
        // The label and the edit occupy the same place, so one of them is hidden: a new printer
        // gets an editable name, starting as its plug-in type, and an existing one a fixed name.
        controls().show(name_label, false);
        controls().set_text_limit(name_edit, max_name);
        controls().set_text(name_edit, printer_->get_plugin_type());
        controls().show(delete_printer, false);
        controls().enable(calibration, false);
        controls().enable(page_alignment, false);
    } else {
        controls().show(name_edit, false);
        controls().set_text(name_label, printer_->get_name());
        if (editable_)
            printer_->set_use_limit(2);
    }
    build_trays();

    controls().set_text(type, printer_->get_plugin_type());
    const std::wstring plugin_name = printer_->get_plugin_name();
    controls().set_text(connection,
                        plugin_name.empty() ? get_text(not_available_text) : plugin_name);
    controls().set_check(active, printer_->is_active() ? 1 : 0);
    controls().set_text(print_count, std::to_wstring(printer_->get_print_count()));
    show_counts();

    // Looks for the stored timeout and remembers where 120 stands as a substitute. A stored value
    // of 45 matches no entry, so chosen stays -1 and position 2, the entry for 120, is selected;
    // OK then writes 120 to the printer.
    int chosen = -1;
    int fallback = 0;
    for (const TimeoutChoice& choice : timeout_choices()) {
        const int index = controls().add_item(timeout, get_text(choice.text));
        if (choice.value == printer_->get_timeout())
            chosen = index;
        if (choice.value == fallback_timeout)
            fallback = index;
    }
    controls().set_selection(timeout, chosen >= 0 ? chosen : fallback);

    // ShowTray indexes the tray list without a check, so an empty one has to be stopped here.
    if (tray_keywords_.empty())
        throw osl_runtime_error(no_trays);
    // Only too many trays are refused: 3 trays against 2 slots fail, while 2 trays against 3 slots
    // pass and leave a slot without an entry.
    if (static_cast<int32_t>(tray_keywords_.size()) > printer_->get_slot_count())
        throw osl_runtime_error(tray_count_differs);
    for (const std::wstring& text : tray_texts_)
        controls().add_item(contents, text);
    controls().set_selection(contents, 0);
    current_tray_ = 0;
    // Fills two arrays that run parallel to tray_keywords_. The media type is held as its display
    // text, with the no-media text for an empty one, but the page size as its keyword; read_tray
    // and ApplySettings depend on this difference.
    for (const std::wstring& tray : tray_keywords_) {
        const int32_t slot = printer_->find_slot_index(tray);
        const std::wstring media = printer_->get_slot_media_type(slot);
        tray_media_texts_.push_back(media.empty() ? no_media_text_
                                                  : type_->get_media_type_text(media));
        tray_sizes_.push_back(printer_->get_slot_page_size(slot));
    }

    ShowTray();
    if (printer_->get_print_count() <= 0)
        controls().enable(reset_count, false);
    if (!editable_)
        for (int id : {active, reset_count, contents, media_type, media_size, delete_printer})
            controls().enable(id, false);
    if (type_->get_feature(feature_more_options) <= 0)
        controls().enable(more_options, false);
    if (type_->get_feature(feature_calibration) <= 0)
        controls().enable(calibration, false);
    if (type_->get_feature(feature_aligned) <= 0)
        controls().enable(page_alignment, false);

    for (const Tip& tip : tips)
        if (QWidget* control = controls().control(tip.id))
            control->setToolTip(QString::fromWCharArray(tip.text));
    OnSelchangeMediaType();
    // Runs after everything that may enable a control, so nothing can turn these on again. Cancel
    // is left out, so a user without the right can still leave the dialog.
    if (!permission_)
        for (int id : {media_type, media_size, active, more_options, calibration, page_alignment,
                       reset_count, delete_printer, static_cast<int>(ui::id_ok)})
            controls().enable(id, false);
}

// Reads the tray keywords and, in the same order, their display texts. The media and size lists
// loaded for the first tray are replaced by ShowTray with those of the current tray.
void CGenericPrinterDlg::build_trays() {
    type_->get_input_slots(tray_keywords_, false);
    tray_texts_.clear();
    for (const std::wstring& tray : tray_keywords_)
        tray_texts_.push_back(type_->get_input_slot_text(tray));
    const std::wstring first = tray_keywords_.empty() ? std::wstring() : tray_keywords_.front();
    type_->get_media_types_for_slot(first, media_keywords_);
    type_->get_page_sizes_for_slot(first, size_keywords_);
}

void CGenericPrinterDlg::show_counts() {
    const InterfacePtr<IHvPrinter> plugin = printer_->get_plugin();
    controls().set_text(gray_count, count_text(plugin->GetFeature(feature_gray_count)));
    controls().set_text(cmyk_count, count_text(plugin->GetFeature(feature_cmyk_count)));
}

// Rebuilds the media boxes for the current tray and selects its pending values. Needs
// current_tray_ to be a valid index and both per-tray arrays to be filled; what the boxes held
// before is lost unless read_tray has saved it.
void CGenericPrinterDlg::ShowTray() {
    const std::wstring& tray = tray_keywords_[size_t(current_tray_)];
    type_->get_media_types_for_slot(tray, media_keywords_);
    media_texts_.clear();
    for (const std::wstring& media : media_keywords_)
        media_texts_.push_back(type_->get_media_type_text(media));
    type_->get_page_sizes_for_slot(tray, size_keywords_);
    double x = 0;
    double y = 0;
    type_->get_default_resolution(x, y);
    // The size texts are paired with size_keywords_ by position, here and in read_tray, so both
    // lists must be loaded for the same tray; the range checks cover lists of different length.
    type_->get_page_size_choices(x, y, size_texts_, tray);

    controls().clear_items(media_size);
    for (const std::wstring& text : size_texts_)
        controls().add_item(media_size, text);
    controls().clear_items(media_type);
    controls().add_item(media_type, no_media_text_);
    for (const std::wstring& text : media_texts_)
        controls().add_item(media_type, text);

    // Searches by text because the boxes are sorted. If nothing matches, found stays -1 and the
    // box is left without a selection.
    const auto select_text = [this](int id, const std::wstring& text) {
        int found = -1;
        for (int i = 0; i < controls().item_count(id) && found < 0; ++i)
            if (controls().item_text(id, i) == text)
                found = i;
        controls().set_selection(id, found);
    };
    const std::wstring& media = tray_media_texts_[size_t(current_tray_)];
    // A media type the tray no longer allows shows nothing.
    select_text(media_type, media == no_media_text_ || index_of(media_texts_, media) >= 0
                                ? media
                                : std::wstring());
    const int size = index_of(size_keywords_, tray_sizes_[size_t(current_tray_)]);
    select_text(media_size, size >= 0 && size_t(size) < size_texts_.size()
                                ? size_texts_[size_t(size)]
                                : std::wstring());
}

// Saves what the boxes show into the arrays at current_tray_. A box without a selection is stored
// as an empty string. The size text is turned back into its keyword by position: a text found at 3
// in size_texts_ gives size_keywords_[3].
void CGenericPrinterDlg::read_tray() {
    const std::wstring media =
        controls().get_selection(media_type) >= 0 ? controls().get_text(media_type) : L"";
    tray_media_texts_[size_t(current_tray_)] = media;
    const std::wstring size_text = controls().get_selection(media_size) >= 0
                                       ? controls().get_text(media_size)
                                       : std::wstring();
    const int size = index_of(size_texts_, size_text);
    tray_sizes_[size_t(current_tray_)] = size >= 0 && size_t(size) < size_keywords_.size()
                                             ? size_keywords_[size_t(size)]
                                             : std::wstring();
}

void CGenericPrinterDlg::OnSelchangeContents() {
    // Must run before current_tray_ changes, since the boxes still show the previous tray and its
    // values would otherwise be saved under the new one.
    read_tray();
    const int chosen = controls().get_selection(contents);
    if (chosen >= 0 && size_t(chosen) < tray_keywords_.size())
        current_tray_ = chosen;
    ShowTray();
    // ShowTray may have selected another media type, so whether the size box is enabled has to be
    // decided again.
    OnSelchangeMediaType();
}

// A page size can be chosen only together with a real media type; no selection and the no-media
// entry both disable the size box.
void CGenericPrinterDlg::OnSelchangeMediaType() {
    const bool chosen = controls().get_selection(media_type) >= 0 &&
                        controls().get_text(media_type) != no_media_text_;
    controls().enable(media_size, editing_allowed() && chosen);
}

// Compares the controls with the printer and returns whether anything differs; with commit it also
// writes the values. Even a pure comparison calls read_tray, so the boxes are saved into the
// arrays either way. Without the right or without trays it does nothing and returns false. The
// name is not covered here; on_ok sets it.
bool CGenericPrinterDlg::ApplySettings(bool commit) {
    if (!permission_ || tray_keywords_.empty())
        return false;
    bool differs = false;
    const int chosen = controls().get_selection(timeout);
    if (chosen >= 0 && size_t(chosen) < timeout_choices().size()) {
        const int32_t value = timeout_choices()[size_t(chosen)].value;
        if (value != printer_->get_timeout()) {
            differs = true;
            if (commit)
                printer_->set_timeout(value);
        }
    }
    read_tray();
    const bool is_active = controls().get_check(active) != 0;
    if (is_active != printer_->is_active()) {
        differs = true;
        if (commit)
            printer_->set_active(is_active);
    }
    // Every media type of the PPD, so that any tray's text turns back into its keyword.
    std::vector<std::wstring> all_media;
    type_->get_media_types(all_media);
    std::vector<std::wstring> all_texts;
    for (const std::wstring& media : all_media)
        all_texts.push_back(type_->get_media_type_text(media));
    for (size_t i = 0; i < tray_keywords_.size(); ++i) {
        const std::wstring& tray = tray_keywords_[i];
        // The no-media text and a text not found both give -1 and so an empty keyword, the same
        // form in which init_controls receives a slot without media.
        const int text =
            tray_media_texts_[i] == no_media_text_ ? -1 : index_of(all_texts, tray_media_texts_[i]);
        const std::wstring media = text >= 0 ? all_media[size_t(text)] : std::wstring();
        const int32_t slot = printer_->find_slot_index(tray);
        // Worked out before the setters below, which would make the printer equal to the new
        // values and hide the change.
        const bool changed = media != printer_->get_slot_media_type(slot) ||
                             tray_sizes_[i] != printer_->get_slot_page_size(slot);
        differs = differs || changed;
        // A comparison goes on to the remaining trays but leaves the printer untouched.
        if (!commit)
            continue;
        printer_->set_slot_media_type(tray, media);
        printer_->set_slot_page_size(tray, tray_sizes_[i]);
        if (changed) {
            PageAlignment alignment(tray, media, tray_sizes_[i], type_->is_expanded());
            // The lookup works on a copy. If the printer has an alignment for this tray, media and
            // size, that one is applied; if not, the newly built one is applied unchanged.
            PageAlignment stored = alignment;
            if (printer_->get_page_alignment(stored))
                alignment = stored;
            printer_->apply_page_alignment(alignment);
        }
    }
    return differs;
}

void CGenericPrinterDlg::on_command(int id) {
    switch (id) {
    case reset_count:
        OnResetPrintCount();
        break;
    case more_options:
        OnMoreOptions();
        break;
    case delete_printer:
        OnDelete();
        break;
    case calibration:
        OnCalibration();
        break;
    case page_alignment:
        OnPageAlignment();
        break;
    default:
        ui::Dialog::on_command(id);
    }
}

// The other boxes need no action when they change, because ApplySettings and read_tray read them
// when their values are needed.
void CGenericPrinterDlg::on_selection_change(int id) {
    if (id == contents)
        OnSelchangeContents();
    else if (id == media_type)
        OnSelchangeMediaType();
}

void CGenericPrinterDlg::on_ok() {
    if (!permission_)
        return;
    ApplySettings(true);
    // Only a new printer shows the name edit; an existing one keeps its name.
    if (new_printer_) {
        printer_->set_name(controls().get_text(name_edit));
    }
    end_dialog(ui::id_ok);
}

void CGenericPrinterDlg::OnResetPrintCount() {
    if (!permission_)
        return;
    if (ui::ask_yes_no(this, get_text(reset_question), get_text(reset_caption)) != ui::Answer::yes)
        return;
    // Adds the negative of the current count, so 250 becomes 250 - 250 = 0. This changes the
    // printer at once and does not wait for OK.
    printer_->add_print_count(-printer_->get_print_count());
    controls().set_text(print_count, L"0");
}

void CGenericPrinterDlg::OnMoreOptions() {
    if (!permission_)
        return;
    type_->get_feature(feature_more_options);
    update_data(false);
}

void CGenericPrinterDlg::OnDelete() {
    if (!permission_)
        return;
    // The press goes with its alignments and calibration set-up: one Enter must not do it.
    if (ui::ask_yes_no(this, get_text(delete_question), get_text(delete_caption)) !=
        ui::Answer::yes)
        return;
    // Only marks the printer. The removal happens in PostNcDestroy, once the dialog has ended;
    // ending as Cancel keeps on_ok from applying the settings first.
    deleted_ = true;
    end_dialog(ui::id_cancel);
}

void CGenericPrinterDlg::OnPageAlignment() {
    if (!permission_)
        return;
    // The conditions run from left to right, so the question appears only for an editable printer
    // whose controls differ from it. After No, the alignment runs with the printer's present
    // settings, and the edits remain pending in the dialog.
    if (editable_ && ApplySettings(false) &&
        ui::message_box(this, get_text(apply_before_alignment), L"",
                        {ui::Buttons::yes_no, ui::Icon::question, 0}) == ui::Answer::yes) {
        ApplySettings(true);
        if (PrinterList* list = get_the_printer_list())
            list->update(printer_->get_id(), printer_);
        else
            log_missing_list(L"Printer List");
    }
    run_page_alignment(this, *printer_, editable_);
    if (!editable_)
        return;
    if (JobList* jobs = get_the_job_list(); jobs != nullptr) {
        // Once the printer has aligned jobs, Delete is disabled for as long as this dialog stays
        // open.
        if (jobs->has_aligned_jobs_for_printer(printer_->get_id()))
            controls().enable(delete_printer, false);
    } else {
        log_missing_list(L"Job List");
    }
}

// Also false when no calibration object exists.
bool CGenericPrinterDlg::calibration_running() const {
    return calibration_ && calibration_->active();
}

// Ends the calibration and returns a checked-out printer to the list, or removes it if deletion
// was confirmed. New and non-editable printers are not checked out here, so they are left alone.
void CGenericPrinterDlg::PostNcDestroy() {
    // A program still running is no longer heard: printing stays as it is.
    calibration_.reset();
    set_wait_cursor(false);
    if (new_printer_ || !editable_ || printer_ == nullptr)
        return;
    printer_->set_use_limit(0);
    PrinterList* list = get_the_printer_list();
    if (list == nullptr) {
        log_missing_list(L"Printer List");
        return;
    }
    // Takes the pointer out of the member, so a second call finds null and returns early instead
    // of handing the same printer back twice.
    Printer* copy = std::exchange(printer_, nullptr);
    // The id and name are read while the copy is still held, because the removal below may take it
    // away.
    const int32_t id = copy->get_id();
    const std::wstring name = copy->get_name();
    try {
        if (deleted_ && !list->remove_checkout(id, copy)) {
            // Still printing an alignment form: deleted it would be freed under that job.
            deleted_ = false;
            // Owned by the parent window, since this dialog has already closed.
            warn(parentWidget(), format_text1(printer_in_use_text, name));
        }
        // Skipped only when remove_checkout has set copy to null; after a refused removal the
        // printer goes back to the list like any other.
        if (copy != nullptr)
            list->return_checkout(id, copy);
        list->save();
    } catch (const osl_exception& failure) {
        // Logged rather than passed on, so a failure to return or save does not replace the
        // dialog's result.
        log_error_line(failure.what());
    }
}

// A new printer is editable even though it is not checked out. A checked-out one is given back to
// the printer list inside DoModal, so the caller must not return it a second time. A confirmed
// deletion gives false, just as Cancel does.
bool run_printer_settings(QWidget* owner, CHalvion6Doc* document, bool new_printer,
                          Printer& printer, bool checked_out) {
    CGenericPrinterDlg dialog(owner, document, new_printer, &printer, new_printer || checked_out);
    return dialog.DoModal() == ui::id_ok;
}
