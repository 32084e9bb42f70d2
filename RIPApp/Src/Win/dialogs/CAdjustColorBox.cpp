// The dialog's controls, its lists and the exchange of its values with the
// working tweak; its commands are in CAdjustColorBox_files.cpp.
#include "Win/dialogs/CAdjustColorBox.h"

#include "Win/dialogs/CAdjustColorBox_private.h"
#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/views/CMaskedNumEdit.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/PrinterTypeAccess.h"
#include "platform/Unicode.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using namespace adjust_color_id;

constexpr int channels = 4;
// Index of K in the per-channel arrays; the one channel the grayscale form edits.
constexpr int black = 3;
constexpr int point_max_chars = 5;
constexpr int density_max_chars = 3;
constexpr const wchar_t* check_state_names[channels] = {L"CheckboxStateC", L"CheckboxStateM",
                                                        L"CheckboxStateY", L"CheckboxStateK"};

// Channel 2, point 3 gives 706 + 5 * 2 + 3 = 719. The twenty ids run from 706 to 725 without a
// gap, which the loops over all point edits rely on; 726 is already the New button.
int point_id(int channel, int point) {
    return first_point + adjust_curve::point_count * channel + point;
}

QLabel* right_aligned(QWidget* label) {
    auto* l = static_cast<QLabel*>(label);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The device links (kind 2) and destination profiles (kind 3) of a media.
std::vector<CAdjustColorBox::TargetEntry> list_targets(const RIPProfiles& profiles,
                                                       const std::wstring& media) {
    // Links go in before destination profiles. The stable sort in fill_target_list keeps that
    // order for equal descriptions, and lookups by description take the first match there.
    std::vector<CAdjustColorBox::TargetEntry> targets;
    std::vector<RIPProfileEntry> links, destinations;
    profiles.list_device_links(links, media);
    profiles.list_destination_profiles(destinations, media);
    for (const RIPProfileEntry& e : links)
        targets.push_back({ColorTweak::tied_to_device_link, e.path, e.description});
    for (const RIPProfileEntry& e : destinations)
        targets.push_back({ColorTweak::tied_to_paper_profile, e.path, e.description});
    return targets;
}

} // namespace

CAdjustColorBox::CAdjustColorBox(QWidget* parent, bool colour)
    : ui::Dialog(parent), colour_(colour), profiles_(std::make_unique<RIPProfiles>()) {
    setObjectName(QStringLiteral("dialog 154"));
    // Holds for both forms at first; on_init_dialog replaces it for the grayscale form.
    setWindowTitle(QString::fromWCharArray(adjust_color_text::colour_title));
    tweak_.reset();
    lay_out();
}

CAdjustColorBox::~CAdjustColorBox() = default;

void CAdjustColorBox::lay_out() {
    const ui::DialogTemplate t(*this, 245, 298);
    const ui::ComboStyle sorted_list{true, false};
    t.group(L"Selection", 7, 3, 231, 80);
    const struct {
        const wchar_t* label;
        int id, top;
    } lists[] = {{L"Printer:", printer_list, 13},
                 {L"Media:", media_list, 30},
                 {L"Target:", target_list, 47},
                 {L"File:", file_list, 64}};
    for (const auto& list : lists) {
        right_aligned(t.label(list.label, 12, list.top + 2, 48, 8));
        add_control(list.id,
                    t.place(new ui::ComboBox(nullptr, sorted_list), 65, list.top, 163, 13));
    }
    // Lies over the printer list's place; fill_printer_list shows one of the two and hides the
    // other.
    add_control(printer_label, t.label(L"Static", 65, 15, 163, 8));

    t.group(L"Graph", 7, 86, 231, 66);
    right_aligned(t.label(L"+12%", 24, 96, 36, 8));
    right_aligned(t.label(L"0%", 24, 118, 36, 8));
    right_aligned(t.label(L"-12%", 24, 140, 36, 8));
    // Stays hidden and serves only as a placeholder: on_init_dialog reads its position and size to
    // place the graph.
    QWidget* marker = t.label(L"\n\nThis is the graph -- text area is invisible", 65, 100, 163, 44);
    static_cast<QLabel*>(marker)->setAlignment(Qt::AlignCenter);
    marker->hide();
    add_control(graph_area, marker);
    // The graph keeps a reference to curves_, so a change there shows at the next paint without
    // being handed over. The handlers lead its mouse actions back into this dialog.
    graph_ = new AdjustCurveGraph(this, curves_,
                                  {[this](int c, int p, int8_t v) { on_point_pressed(c, p, v); },
                                   [this](int c, int p, int8_t v) { on_point_dragged(c, p, v); }});

    t.group(L"Settings", 7, 156, 231, 96);
    const wchar_t* heads[] = {L"6%", L"25%", L"50%", L"75%", L"100%"};
    for (int p = 0; p < adjust_curve::point_count; ++p)
        static_cast<QLabel*>(t.label(heads[p], 64 + 33 * p, 166, 32, 8))
            ->setAlignment(Qt::AlignCenter);
    const wchar_t* names[channels] = {L"&Cyan", L"&Magenta", L"&Yellow", L"Blac&k"};
    const wchar_t* tips[channels] = {adjust_color_text::cyan_tip, adjust_color_text::magenta_tip,
                                     adjust_color_text::yellow_tip, adjust_color_text::black_tip};
    for (int c = 0; c < channels; ++c) {
        auto* check = new QCheckBox(QString::fromWCharArray(names[c]));
        check->setToolTip(QString::fromWCharArray(tips[c]));
        add_control(first_check + c, t.place(check, 16, 176 + 13 * c, 46, 10));
        for (int p = 0; p < adjust_curve::point_count; ++p) {
            auto* edit = new CMaskedNumEdit;
            // Lets eventFilter see the field lose the focus, which is the moment a typed value is
            // taken.
            edit->installEventFilter(this);
            add_control(point_id(c, p), t.place(edit, 64 + 33 * p, 175 + 13 * c, 32, 12));
        }
    }
    right_aligned(t.label(L"Density Adjustment:", 100, 234, 92, 8));
    auto* density_field = new CMaskedNumEdit;
    density_field->installEventFilter(this);
    add_control(density_edit, t.place(density_field, 196, 232, 32, 12));

    const struct {
        int id;
        const wchar_t* text;
        const wchar_t* tip;
    } buttons[] = {{new_file, L"&New", adjust_color_text::new_tip},
                   {save, L"&Save", adjust_color_text::save_tip},
                   {save_as, L"Save &As", nullptr},
                   {reset, L"&Reset", adjust_color_text::reset_tip},
                   {delete_button, L"&Delete", nullptr},
                   {ui::id_ok, L"Done", nullptr}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(QString::fromWCharArray(buttons[i].text));
        if (buttons[i].tip != nullptr)
            button->setToolTip(QString::fromWCharArray(buttons[i].tip));
        add_control(buttons[i].id, t.place(button, 8 + 39 * int(i), 270, 34, 14));
    }
    auto* done = static_cast<QPushButton*>(controls().control(ui::id_ok));
    done->setDefault(true);
}

// The order matters: the show flags are loaded before the check boxes are set from them, the graph
// gets its area before the first repaint, and the lists are filled before the tweak they load is
// shown. remember_lists comes last so that it records the finished state.
void CAdjustColorBox::on_init_dialog() {
    if (!colour_) {
        setWindowTitle(QString::fromStdWString(get_text(adjust_color_text::grayscale_title)));
        for (int id : {printer_list, media_list, target_list})
            controls().enable(id, false);
    }
    // Set directly, because set_modified(false) returns early while the flag is already false and
    // would leave both buttons as created.
    controls().enable(save, modified_);
    controls().enable(reset, modified_);
    for (int c = 0; c < channels; ++c)
        for (int p = 0; p < adjust_curve::point_count; ++p)
            controls().set_text_limit(point_id(c, p), point_max_chars);
    controls().set_text_limit(density_edit, density_max_chars);
    load_check_states();
    if (!colour_) {
        // With black as the one shown curve, single_channel gives 3 and the handles are available
        // whenever there is a file.
        curves_.shown = {false, false, false, true};
        for (int c = 0; c < channels; ++c) {
            controls().enable(first_check + c, false);
            // Needed here although enable_curve_controls has the same rule: curve_controls_ starts
            // as true, so its first call with true returns without touching the fields.
            if (c != black)
                for (int p = 0; p < adjust_curve::point_count; ++p)
                    controls().enable(point_id(c, p), false);
        }
    }
    for (int c = 0; c < channels; ++c)
        controls().set_check(first_check + c, curves_.shown[size_t(c)] ? 1 : 0);
    graph_->set_area(ui::Rect::from_size(
        controls().control(graph_area)->x(), controls().control(graph_area)->y(),
        controls().control(graph_area)->width(), controls().control(graph_area)->height()));
    fill_lists();
    // fill_file_list has loaded tweak_ but not copied its points to curves_; this brings them to
    // the fields and the graph.
    tweak_to_controls();
    const bool files = controls().item_count(file_list) > 0;
    controls().enable(save_as, files);
    controls().enable(delete_button, files);
    remember_lists();
}

// Serves both directions: update_data(true) reads the controls into the members,
// update_data(false) writes them back. The point values pass through a percent conversion, in
// which the first point of each channel is marked as the 6% one.
void CAdjustColorBox::do_data_exchange(ui::DataExchange& dx) {
    dx.combo_text(target_list, target_text_);
    dx.combo_text(file_list, file_text_);
    dx.text(density_edit, density_);
    dx.text(printer_label, printer_label_);
    for (int c = 0; c < channels; ++c)
        for (int p = 0; p < adjust_curve::point_count; ++p)
            exchange_point_value(dx, point_id(c, p), curves_.values[size_t(c)][size_t(p)], p == 0);
    curves_.has_file = !file_text_.empty();
}

void CAdjustColorBox::exchange_point_value(ui::DataExchange& dx, int id, int8_t& value,
                                           bool six_percent) {
    if (!dx.saving()) {
        float percent = adjust_curve::point_value_percent(value);
        dx.text(id, percent);
        return;
    }
    std::wstring text;
    dx.text(id, text);
    // An empty field counts as 0 and skips the number conversion, so clearing the text is a valid
    // way to set a point to zero.
    if (trimmed_name(text).empty()) {
        value = 0;
        return;
    }
    float percent = 0;
    dx.text(id, percent);
    value = adjust_curve::point_value_from_percent(percent, six_percent);
}

// Each step needs the results of those before it. The printer type comes first, the last tweak may
// then replace it and name a media and a target to prefer, and the media, target and file lists
// follow from these. When the target list fails, the file list is left unfilled.
void CAdjustColorBox::fill_lists() {
    fill_printer_list();
    apply_last_tweak();
    fill_media_list();
    if (!fill_target_list()) {
        ui::message_box(this, adjust_color_text::no_targets, {},
                        {ui::Buttons::ok, ui::Icon::none, 0});
        // The plain close: nothing of the closing is done, and the dialog
        // goes as soon as its loop runs.
        QMetaObject::invokeMethod(
            this, [this] { end_dialog(ui::id_cancel); }, Qt::QueuedConnection);
        return;
    }
    fill_file_list();
}

void CAdjustColorBox::fill_printer_list() {
    std::vector<std::wstring> names;
    list_printer_type_names(names);
    // With no printer type registered there is none to be current.
    printer_type_ = names.empty() ? std::wstring() : names.front();
    // One type is shown as a label, several as a list. With none the list stays visible but
    // disabled.
    if (colour_) {
        if (names.size() == 1) {
            printer_label_ = names.front();
        } else {
            controls().clear_items(printer_list);
            for (const std::wstring& name : names)
                controls().add_item(printer_list, name);
            select_or_first(printer_list, printer_type_);
        }
        if (names.empty())
            controls().enable(printer_list, false);
    }
    controls().show(printer_list, names.size() != 1);
    controls().show(printer_label, names.size() == 1);
}

// Takes over as much of the last file's origin as still exists. The type must be registered, then
// loaded, then have the media, and the target must be among that media's targets. Where the chain
// breaks, the choices made so far stand and the rest keep their earlier values. The file itself is
// picked later, in fill_file_list.
void CAdjustColorBox::apply_last_tweak() {
    const std::wstring last =
        the_prefs != nullptr ? the_prefs->get_last_color_tweak() : std::wstring();
    if (!last.empty() && color_tweak_exists(last)) {
        const ColorTweak tweak(last);
        std::vector<std::wstring> names;
        list_printer_type_names(names);
        IPrinterTypeAccess* type = nullptr;
        if (std::find(names.begin(), names.end(), tweak.printer_type_name) != names.end()) {
            printer_type_ = tweak.printer_type_name;
            type = find_loaded_printer_type(printer_type_);
        }
        std::vector<std::wstring> media;
        if (type != nullptr)
            type->get_media_types(media);
        if (type != nullptr &&
            std::find(media.begin(), media.end(), tweak.media_name) != media.end()) {
            // Kept as display text instead of the type name, because fill_media_list looks it up
            // among the displayed entries.
            remembered_media_ = type->get_media_type_text(tweak.media_name);
            for (const TargetEntry& target : list_targets(*profiles_, tweak.media_name))
                if (target.description == tweak.profile_description)
                    remembered_target_ = target.description;
        }
    }
    // The list was filled with the first type selected, so the selection has to follow a
    // printer_type_ changed above.
    if (controls().is_shown(printer_list))
        select_or_first(printer_list, printer_type_);
}

// Shows the display text of each media and keeps it paired with the type name, so that
// selected_media_type can find the way back. The grayscale form and a type that is not loaded
// leave the list without entries.
void CAdjustColorBox::fill_media_list() {
    if (!colour_)
        return;
    media_pairs_.clear();
    controls().clear_items(media_list);
    IPrinterTypeAccess* type = find_loaded_printer_type(printer_type_);
    if (type == nullptr)
        return;
    std::vector<std::wstring> names;
    type->get_media_types(names);
    for (const std::wstring& name : names) {
        const std::wstring text = type->get_media_type_text(name);
        controls().add_item(media_list, text);
        media_pairs_.emplace_back(name, text);
    }
    if (!names.empty())
        select_or_first(media_list, remembered_media_);
}

// Two media with the same display text give the name of the first. A text without a pair is
// returned as it stands, and no selection gives an empty string.
std::wstring CAdjustColorBox::selected_media_type() {
    const std::wstring text =
        controls().get_selection(media_list) >= 0 ? controls().get_text(media_list) : L"";
    for (const auto& [name, shown] : media_pairs_)
        if (shown == text)
            return name;
    return text;
}

bool CAdjustColorBox::fill_target_list() {
    if (!colour_)
        return true;
    targets_.clear();
    const std::wstring media = selected_media_type();
    controls().clear_items(target_list);
    if (profiles_ == nullptr)
        return false;
    targets_ = list_targets(*profiles_, media);
    // Compares UTF-16 units, so the order does not depend on the width of wchar_t. U+1F600, for
    // example, starts with the unit D83D and sorts before U+FF21, though its code point is larger.
    std::stable_sort(
        targets_.begin(), targets_.end(), [](const TargetEntry& a, const TargetEntry& b) {
            return platform::to_utf16(a.description) < platform::to_utf16(b.description);
        });
    for (const TargetEntry& target : targets_)
        controls().add_item(target_list, target.description);
    controls().enable(target_list, !targets_.empty());
    if (!targets_.empty())
        select_or_first(target_list, remembered_target_);
    // Read from the list at once, because fill_file_list looks the profile up by this text before
    // any data exchange runs.
    target_text_ =
        controls().get_selection(target_list) >= 0 ? controls().get_text(target_list) : L"";
    return true;
}

// Lists the tweaks that fit the form, selects one and loads it into tweak_. It does not copy the
// points into curves_, so tweak_to_controls has to follow before the fields and the graph show the
// loaded file.
void CAdjustColorBox::fill_file_list() {
    std::vector<std::wstring> names, ignored;
    if (colour_) {
        if (target_text_.empty()) {
            controls().enable(file_list, false);
            enable_curve_controls(false);
            return;
        }
        std::wstring profile;
        // Equal descriptions are settled by list order: the first match supplies the profile file.
        for (const TargetEntry& target : targets_)
            if (target.description == target_text_) {
                profile = target.profile_file;
                break;
            }
        list_color_tweaks(profile, selected_media_type(), names, ignored, ColorTweak::not_tied,
                          ColorTweak::colour_kind);
    } else {
        // Grayscale tweaks belong to no profile or media, hence the two empty names.
        list_color_tweaks(L"", L"", names, ignored, ColorTweak::not_tied, ColorTweak::grey_kind);
    }
    // The lister leaves one or two names in the folder's order.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return platform::to_utf16(a) < platform::to_utf16(b);
    });
    controls().clear_items(file_list);
    if (!names.empty()) {
        controls().enable(file_list, true);
        enable_curve_controls(true);
        for (const std::wstring& name : names)
            controls().add_item(file_list, name);
        const std::wstring last =
            trimmed_name(the_prefs != nullptr ? the_prefs->get_last_color_tweak() : L"");
        // The remembered name is matched without regard to case, but file_text_ takes the spelling
        // of the list entry. That is why the exact search for the selection below finds it. A
        // remembered name that is not listed falls back to the first file.
        const int found = find_exact(file_list, last, true);
        file_text_ = found >= 0 ? controls().item_text(file_list, found) : names.front();
        controls().set_selection(file_list, find_exact(file_list, file_text_, false));
        tweak_.load(file_text_);
    } else {
        enable_curve_controls(false);
        // The empty text is what tells the exchange below that there is no file, so the graph
        // draws no curve.
        file_text_.clear();
        tweak_.reset();
        controls().enable(file_list, false);
    }
    update_data(false);
}

// The grayscale form shows C, M and Y as zero whatever the file holds. The exchange runs before
// the repaint, so fields and curve agree when it returns.
void CAdjustColorBox::tweak_to_controls() {
    for (int c = 0; c < channels; ++c)
        if (colour_ || c == black)
            curves_.values[size_t(c)] = tweak_.control_points[size_t(c)];
        else
            curves_.values[size_t(c)] = {};
    density_ = tweak_.density;
    update_data(false);
    repaint_graph();
}

// The way back from tweak_to_controls. If the fields do not read, it returns before tweak_ is
// touched. The grayscale form writes zero curves for C, M and Y.
bool CAdjustColorBox::controls_to_tweak() {
    if (!update_data(true))
        return false;
    for (int c = 0; c < channels; ++c)
        if (colour_ || c == black)
            tweak_.control_points[size_t(c)] = curves_.values[size_t(c)];
        else
            tweak_.control_points[size_t(c)] = {};
    // The file keeps the density's low byte only.
    tweak_.density = adjust_curve::clamp_density(density_);
    // Without a match the tweak keeps its kind and description. That is the case in the grayscale
    // form, whose target list is not filled.
    for (const TargetEntry& target : targets_)
        if (target.description == target_text_) {
            tweak_.type = target.kind;
            tweak_.profile_description = target_text_;
            break;
        }
    if (controls().is_enabled(media_list) && controls().get_selection(media_list) >= 0) {
        tweak_.media_name = controls().get_text(media_list);
        remembered_media_ = tweak_.media_name;
    }
    // A disabled list or one without a selection leaves the tweak's printer type as it was.
    if (controls().is_enabled(printer_list) && controls().get_selection(printer_list) >= 0)
        tweak_.printer_type_name = controls().get_text(printer_list);
    return true;
}

void CAdjustColorBox::set_modified(bool modified) {
    // Done before the early return, since the number of files can change while the flag does not,
    // as when a file is deleted without pending edits.
    const bool files = controls().item_count(file_list) > 0;
    controls().enable(save_as, files);
    controls().enable(delete_button, files);
    if (modified == modified_)
        return;
    modified_ = modified;
    controls().enable(save, modified);
    controls().enable(reset, modified);
    // Clears the fields' own edit marks too. Otherwise leaving a field typed in before a save
    // would make on_edit_left set the flag again.
    if (!modified)
        for (int id = first_point; id <= point_id(black, adjust_curve::point_count - 1); ++id)
            if (auto* edit = qobject_cast<QLineEdit*>(controls().control(id)))
                edit->setModified(false);
    if (!modified)
        if (auto* edit = qobject_cast<QLineEdit*>(controls().control(density_edit)))
            edit->setModified(false);
}

// Returns early when nothing changes. The density field follows the argument in both forms, while
// the point fields also depend on the form.
void CAdjustColorBox::enable_curve_controls(bool enable) {
    if (enable == curve_controls_)
        return;
    curve_controls_ = enable;
    for (int c = 0; c < channels; ++c) {
        const bool on = enable && (colour_ || c == black);
        // The grayscale form never lets its black curve be hidden.
        controls().enable(first_check + c, on && colour_);
        for (int p = 0; p < adjust_curve::point_count; ++p)
            controls().enable(point_id(c, p), on);
    }
    controls().enable(density_edit, enable);
}

// A curve without a stored setting starts hidden, because the default passed is 0. The grayscale
// form neither reads nor writes these settings, so its fixed black-only view does not overwrite
// the colour form's choice.
void CAdjustColorBox::load_check_states() {
    if (!colour_)
        return;
    for (int c = 0; c < channels; ++c)
        curves_.shown[size_t(c)] =
            ui::get_profile_int(ui::settings_section, check_state_names[c], 0) != 0;
}

void CAdjustColorBox::save_check_states() {
    if (!colour_)
        return;
    for (int c = 0; c < channels; ++c)
        ui::write_profile_int(ui::settings_section, check_state_names[c],
                              curves_.shown[size_t(c)] ? 1 : 0);
}

// Returns 0 for an object that is neither the density field nor a point field; eventFilter takes
// that as nothing to do.
int CAdjustColorBox::edit_id_of(QObject* watched) {
    if (controls().control(density_edit) == watched)
        return density_edit;
    for (int id = first_point; id <= point_id(black, adjust_curve::point_count - 1); ++id)
        if (controls().control(id) == watched)
            return id;
    return 0;
}

bool CAdjustColorBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A box or another window taking the focus is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (const int id = edit_id_of(watched))
                on_edit_left(id);
    }
    // The event is passed on in every case, so the field still handles its loss of focus.
    return ui::Dialog::eventFilter(watched, event);
}

void CAdjustColorBox::on_edit_left(int id) {
    auto* edit = qobject_cast<QLineEdit*>(controls().control(id));
    // isModified is true only after typing, so tabbing through the fields changes nothing.
    // in_edit_handler_ stops a second entry should the exchange itself move the focus.
    if (edit == nullptr || !edit->isModified() || in_edit_handler_)
        return;
    in_edit_handler_ = true;
    // The density is clamped and written back to its field, and reaches tweak_ with the next
    // controls_to_tweak. No repaint is needed, as the curves do not depend on it.
    if (id == density_edit) {
        if (update_data(true)) {
            density_ = adjust_curve::clamp_density(density_);
            update_data(false);
            set_modified(true);
        }
    } else if (controls_to_tweak()) {
        // Sending the points back shows the value as it was stored, not as typed, and redraws the
        // curve.
        tweak_to_controls();
        set_modified(true);
    }
    in_edit_handler_ = false;
}

// Changes curves_ only; tweak_ gets the points through controls_to_tweak. The 6% point has a lower
// bound of its own, applied whichever point was pressed, and it is applied before the repaint so
// that the bounded value is what gets drawn.
void CAdjustColorBox::on_point_pressed(int channel, int point, int8_t value) {
    adjust_curve::PointValues& values = curves_.values[size_t(channel)];
    values[size_t(point)] = value;
    set_modified(true);
    values[0] = std::max<int8_t>(values[0], adjust_curve::lowest_first_value);
    repaint_graph();
    update_data(false);
}

void CAdjustColorBox::on_point_dragged(int channel, int point, int8_t value) {
    // Values typed but not taken yet count before the drag moves on.
    if (!update_data(true))
        return;
    // Assigned after the fields were read, since reading them later would put the old text's value
    // back. The modified flag is not set here because the press that began the drag has set it.
    adjust_curve::PointValues& values = curves_.values[size_t(channel)];
    values[size_t(point)] = value;
    values[0] = std::max<int8_t>(values[0], adjust_curve::lowest_first_value);
    repaint_graph();
    update_data(false);
}

// Which curves are shown is not part of the file, so the modified flag stays as it is.
void CAdjustColorBox::on_check(int channel) {
    curves_.shown[size_t(channel)] = controls().get_check(first_check + channel) != 0;
    repaint_graph();
}

void CAdjustColorBox::repaint_graph() {
    // Refreshed here too, because file_text_ can change without a data exchange in between.
    curves_.has_file = !file_text_.empty();
    graph_->repaint_now();
}

// Gives the index of the first match, or -1.
int CAdjustColorBox::find_exact(int id, const std::wstring& text, bool ignore_case) {
    for (int i = 0; i < controls().item_count(id); ++i) {
        const std::wstring item = controls().item_text(id, i);
        if (ignore_case ? platform::equal_no_case(item, text) : item == text)
            return i;
    }
    return -1;
}

bool CAdjustColorBox::select_or_first(int id, const std::wstring& text) {
    if (controls().item_count(id) == 0)
        return false;
    // An unknown text gives -1, which max raises to 0, the first entry; a match at 2 stays 2.
    controls().set_selection(id, std::max(find_exact(id, text, false), 0));
    return true;
}

// A list without a selection is remembered with an empty text. The ids must stay as many as shown_
// has places, because the loop runs over the latter.
void CAdjustColorBox::remember_lists() {
    const int ids[] = {printer_list, media_list, target_list, file_list};
    for (size_t i = 0; i < shown_.size(); ++i)
        shown_[i] = {ids[i],
                     controls().get_selection(ids[i]) >= 0 ? controls().get_text(ids[i]) : L""};
}
