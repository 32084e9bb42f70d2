/*
 * Holds a set of job-settings pages on one tab sheet, all working on the dialog's own settings
 * copy through one option model. Two tables translate between tab positions and page kinds, and
 * every lookup goes through them. Opening settles the settings first, then makes the pages, fits
 * the sheet into the layout and reports what the model changed. Loading a job set or changing the
 * colour mode alters the copy under live pages, so those paths stop stale controls from being
 * saved and rebuild or reload what is shown.
 */
#include "Win/dialogs/WinTabbedJobDialog.h"

#include "Win/dialogs/JobPageMakers.h"
#include "Win/dialogs/JobSetPicker.h"
#include "Win/dialogs/SheetPlacement.h"
#include "Win/dialogs/WinRIPPropertyPage.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/PropertySheet.h"
#include "Win/layer/QtRect.h"
#include "core/CRoles.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/Job.h"

#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int32_t edit_job_parameters = 33;
// An input method's type answers this feature for a spooler input.
constexpr int32_t spooler_input_feature = 4;
// The title of the report after a job set was loaded.
constexpr int32_t report_after_job_set = 342;
// The titles of the report at open: a read-only dialog, an editable one.
constexpr int32_t report_read_only = 339;
constexpr int32_t report_editable = 340;

// The pages of every job-settings dialog, in their tab order; the colour
// page's place is taken by the form the colour mode asks for.
constexpr int page_order[] = {proof_page::printer,  proof_page::any_colour, proof_page::output,
                              proof_page::pdf,      proof_page::preview,    proof_page::archive,
                              proof_page::tracking, proof_page::summary};

// go_to_control's two colour targets.
constexpr int focus_target = -999;
// As a target this means the mode button of whichever colour form is registered; focus_colour_mode
// turns it into 1243 on the advanced form.
constexpr int focus_mode = 1242;
constexpr int basic_mode_button = 1242;
constexpr int advanced_mode_button = 1243;
// Tried in this order.
constexpr int colour_target_controls[] = {1200, 1223, 1224};

ui::Rect rect_of(const QWidget& w) {
    return ui::Rect::from_size(w.x(), w.y(), w.width(), w.height());
}

} // namespace

// Both tables start at -1 because 0 is a real display index. The units are taken from the font
// once, so the dialog's size and everything placed later share one scale.
WinTabbedJobDialog::WinTabbedJobDialog(int template_id, int width_units, int height_units,
                                       QWidget* parent, InputMethod* input_method)
    : ui::Dialog(parent), sheet_(new ui::PageTabs(this)), input_method_(input_method),
      units_(ui::base_units(font())) {
    setObjectName(QStringLiteral("dialog %1").arg(template_id));
    kind_at_.fill(-1);
    index_of_.fill(-1);
    const ui::Rect size = ui::dialog_rect(0, 0, width_units, height_units, units_);
    setFixedSize(size.width(), size.height());
    sheet_->hide();
}

// This body runs before pages_ deletes the page objects, and the sheet, a child widget, goes later
// still with the base class.
WinTabbedJobDialog::~WinTabbedJobDialog() {
    // The pages leave the sheet before they go, unasked.
    sheet_->remove_pages_from(0);
}

bool WinTabbedJobDialog::has_edit_right() {
    return has_permission(edit_job_parameters, get_roles().get_current_role());
}

// The copy is filled before the model is bound and its states computed; null settings keep the
// copy as it stands. The computed states depend on the read-only and fast-reprint flags, hence the
// need to set those first.
void WinTabbedJobDialog::set_job(Job* job, const JobSettings* settings) {
    job_ = job;
    if (settings != nullptr)
        settings_ = *settings;
    model_.bind(job_, &settings_);
    model_.compute_states(read_only_, fast_reprint_);
    model_.refresh_texts();
    if (input_method_ != nullptr &&
        input_method_->get_type().get_feature(spooler_input_feature) != 0) {
        // A spooler's jobs come as they are printed: one copy, full size.
        settings_.copies = 1;
        settings_.scale = 1.0;
        settings_.scale_to_fit = false;
        settings_.set_pdf_password(L"");
        // Added on top of the states computed above; a state other than 0 is what lets
        // enable_for_state look up a reason and lock the control.
        for (int32_t kind : {setting_kind::copies, setting_kind::scale, setting_kind::scale_to_fit,
                             setting_kind::pdf_password})
            model_.add_state(kind, OptionState::held_by_source);
    }
    // Pages made before this call hold the earlier job pointer, so they are bound again; usually
    // none exists yet.
    for (const auto& page : pages_)
        if (page)
            attach(*page);
}

void WinTabbedJobDialog::attach(WinRIPPropertyPage& page) {
    page.attach(this, &settings_, &model_, job_, input_method_, new_job_, read_only_, fast_reprint_,
                from_log_);
}

bool WinTabbedJobDialog::add_page_kind(int kind) {
    if (sheet_created_ || page_count_ >= proof_page::max_pages || kind < proof_page::first_kind ||
        kind > proof_page::last_kind || index_of_[size_t(kind)] >= 0)
        return false;
    // The two colour forms share one tab position, so a second one is refused even though its own
    // kind is still free.
    if ((kind == proof_page::advanced_colour || kind == proof_page::basic_colour) &&
        colour_page_index() >= 0)
        return false;
    // The tables must stay inverse to each other: kind 4 registered third gives kind_at_[2] = 4
    // and index_of_[4] = 2.
    kind_at_[size_t(page_count_)] = kind;
    index_of_[size_t(kind)] = page_count_;
    ++page_count_;
    return true;
}

// Makes each kind's page at most once and binds it at once. If the maker gives nothing, the slot
// stays empty, the result is null and the next call tries again.
WinRIPPropertyPage* WinTabbedJobDialog::make_page(int kind) {
    std::unique_ptr<WinRIPPropertyPage>& slot = pages_[size_t(kind)];
    if (!slot) {
        slot = make_job_page(kind);
        if (slot)
            attach(*slot);
    }
    return slot.get();
}

void WinTabbedJobDialog::create_pages() {
    for (int index = 0; index < page_count_; ++index)
        make_page(kind_at_[size_t(index)]);
    add_pages(0, -1);
    // From here on the kinds are fixed, and switch_colour_page also rebuilds the sheet instead of
    // changing only the tables.
    sheet_created_ = true;
    sheet_->show();
    sheet_->setFocusPolicy(Qt::TabFocus);
    const int summary = index_of_kind(proof_page::summary);
    if (summary >= 0)
        activate_page(summary);
    else
        activate_page(sheet_->active_index());
}

void WinTabbedJobDialog::add_pages(int first, int last) {
    if (last < 0)
        last = page_count_ - 1;
    for (int index = first; index <= last && is_valid_index(index); ++index) {
        WinRIPPropertyPage* page = page_of_kind(kind_at_[size_t(index)]);
        if (page == nullptr)
            continue;
        // Comes before the page can be shown, so that its first load fills every list, also when a
        // page returns to the sheet after a colour switch.
        page->on_window_created();
        sheet_->add_page(page);
    }
    // place_sheet reads the sheet's width and height, so they must match the pages by then.
    sheet_->resize(sheet_->sizeHint());
}

WinRIPPropertyPage* WinTabbedJobDialog::page_of_kind(int kind) const {
    return kind >= proof_page::first_kind && kind <= proof_page::last_kind
               ? pages_[size_t(kind)].get()
               : nullptr;
}

WinRIPPropertyPage* WinTabbedJobDialog::page_at(int index) const {
    return is_valid_index(index) ? page_of_kind(kind_at_[size_t(index)]) : nullptr;
}

WinRIPPropertyPage* WinTabbedJobDialog::active_page() const {
    return page_at(active_index());
}

int WinTabbedJobDialog::active_index() const {
    return sheet_->active_index();
}

int WinTabbedJobDialog::kind_at(int index) const {
    return is_valid_index(index) ? kind_at_[size_t(index)] : -1;
}

// The collective colour kind is first replaced by the registered form. With no colour page that
// gives -1, which the range check turns into the result -1.
int WinTabbedJobDialog::index_of_kind(int kind) const {
    if (kind == proof_page::any_colour)
        kind = colour_page_kind();
    if (kind < proof_page::first_kind || kind > proof_page::last_kind)
        return -1;
    return index_of_[size_t(kind)];
}

// At most one of the two forms is registered, so looking at the advanced one first gives it no
// real precedence.
int WinTabbedJobDialog::colour_page_index() const {
    const int advanced = index_of_[proof_page::advanced_colour];
    return advanced >= 0 ? advanced : index_of_[proof_page::basic_colour];
}

int WinTabbedJobDialog::colour_page_kind() const {
    return kind_at(colour_page_index());
}

int WinTabbedJobDialog::colour_page_type() const {
    if (index_of_[proof_page::advanced_colour] >= 0)
        return colour_page_type::advanced;
    if (index_of_[proof_page::basic_colour] >= 0)
        return colour_page_type::basic;
    return colour_page_type::none;
}

// Two modes share the basic form, so the mode cannot be recovered from the page kind.
int WinTabbedJobDialog::colour_kind_for_mode(int colour_mode) {
    switch (colour_mode) {
    case 1:
    case basic_colour_mode:
        return proof_page::basic_colour;
    case advanced_colour_mode:
        return proof_page::advanced_colour;
    default:
        return -1;
    }
}

bool WinTabbedJobDialog::activate_page(int index) {
    if (!is_valid_index(index))
        return false;
    const bool accepted = sheet_->set_active_page(index);
    update();
    return accepted;
}

void WinTabbedJobDialog::switch_colour_page(int type) {
    const int current = colour_page_type();
    if (current == colour_page_type::none || current == type)
        return;
    // Stored before the new form is made and loaded, so that the page reads the new mode from the
    // copy.
    settings_.colour_mode = type;
    const int index = colour_page_index();
    if (type == colour_page_type::basic) {
        // The new form takes over the old one's position and the old kind is unregistered, which
        // keeps the tables inverse. With the advanced form at index 1, kind_at_[1] becomes the
        // basic kind, index_of_ gives 1 for it and -1 for the advanced kind.
        kind_at_[size_t(index)] = proof_page::basic_colour;
        index_of_[proof_page::basic_colour] = index;
        index_of_[proof_page::advanced_colour] = -1;
    } else if (type == colour_page_type::advanced) {
        kind_at_[size_t(index)] = proof_page::advanced_colour;
        index_of_[proof_page::advanced_colour] = index;
        index_of_[proof_page::basic_colour] = -1;
    }
    if (!sheet_created_)
        return;
    // Painting is held back so that the half-emptied sheet does not show.
    setUpdatesEnabled(false);
    if (type == colour_page_type::basic || type == colour_page_type::advanced)
        make_page(kind_at_[size_t(index)]);
    // The later tabs come off too and are added again in order, which keeps the tab order: with
    // the colour page at 1 of 8, tabs 1 to 7 are removed and put back. The old form's object stays
    // in pages_ and is used again on switching back.
    sheet_->remove_pages_from(index);
    add_pages(index, -1);
    setUpdatesEnabled(true);
    update();
    activate_page(index);
    if (WinRIPPropertyPage* page = page_at(index))
        page->update();
}

void WinTabbedJobDialog::show_page_after_load(int index) {
    if (!is_valid_index(index))
        index = active_index();
    // Must come before the switch and the activation below: leaving the front page would otherwise
    // save its old controls over the settings just loaded.
    if (WinRIPPropertyPage* active = active_page())
        active->set_discard_on_leave(true);
    switch_colour_page(settings_.colour_mode);
    if (index == colour_page_index())
        return;
    // The page already in front would keep showing what it showed before
    // the load: it is shown anew.
    if (index == active_index() && active_page() != nullptr)
        active_page()->on_set_active();
    else
        activate_page(index);
}

// Does nothing for a kind that is not registered; the collective colour kind is accepted, as
// index_of_kind resolves it.
void WinTabbedJobDialog::go_to_control(int kind, int control_id) {
    const int index = index_of_kind(kind);
    if (index < 0)
        return;
    activate_page(index);
    WinRIPPropertyPage* page = active_page();
    if (page == nullptr)
        return;
    // The special targets are tested before plain ids because 1242 is also the basic button's real
    // id; taken literally, it would miss the advanced form's button.
    if (control_id == focus_target) {
        focus_colour_target(*page);
    } else if (control_id == focus_mode) {
        focus_colour_mode(*page);
    } else if (page->controls().has_control(control_id)) {
        // An edit's text is selected whole, its caret in view.
        page->controls().focus(control_id);
    }
}

// With 1200 disabled and 1223 enabled, 1223 gets the focus; with none usable, the focus stays
// where it is.
void WinTabbedJobDialog::focus_colour_target(WinRIPPropertyPage& page) {
    for (int id : colour_target_controls)
        if (page.controls().has_control(id) && page.controls().is_enabled(id)) {
            page.controls().focus(id);
            return;
        }
}

void WinTabbedJobDialog::focus_colour_mode(WinRIPPropertyPage& page) {
    const int id = colour_page_kind() == proof_page::advanced_colour ? advanced_mode_button
                                                                     : basic_mode_button;
    if (page.controls().has_control(id) && page.controls().is_enabled(id))
        page.controls().focus(id);
}

// Needs the sheet's final size, so it runs after create_pages. Without a placeholder the extra
// sizes stay 0 and shift_control then moves nothing.
void WinTabbedJobDialog::place_sheet() {
    const QWidget* placeholder = controls().control(job_dialog_id::sheet_placeholder);
    if (placeholder == nullptr)
        return;
    const SheetPlacement placed =
        place_sheet_in(width(), rect_of(*placeholder), sheet_->width(), sheet_->height());
    sheet_->move(placed.sheet.left, placed.sheet.top);
    extra_height_ = placed.extra_height;
    extra_width_ = placed.extra_width;
}

// Works from the present geometry, so each call moves the control again; call it once per control.
// With 40 extra in height and 12 in width, OK goes down 40 and right 12, while the job-set button
// only goes down 40.
void WinTabbedJobDialog::shift_control(int id) {
    if (extra_height_ == 0 && extra_width_ == 0)
        return;
    if (id == 0) {
        const ui::Rect r =
            grown(ui::Rect::from_size(0, 0, width(), height()), extra_height_, extra_width_);
        setFixedSize(r.width(), r.height());
        return;
    }
    // OK and Cancel keep to the right edge; the others to the left.
    const bool at_right = id == ui::id_ok || id == ui::id_cancel;
    if (QWidget* control = controls().control(id))
        control->setGeometry(
            ui::to_qrect(shifted(rect_of(*control), extra_height_, at_right ? extra_width_ : 0)));
}

void WinTabbedJobDialog::on_init_dialog() {
    // The model settles the settings before any page loads them, so the pages open with the final
    // values; the changes it records are what the report at the end lists.
    model_.on_setting_changed(true);
    ui::Dialog::on_init_dialog();
    create_pages();
    place_sheet();
    for (int id :
         {0, job_dialog_id::load_job_set, job_dialog_id::not_implemented, ui::id_ok, ui::id_cancel})
        shift_control(id);
    const bool editable = has_edit_right() && !read_only_;
    // Cancel is not in this list, so a read-only dialog can still be closed with it.
    for (int id : {job_dialog_id::load_job_set, job_dialog_id::not_implemented, ui::id_ok})
        controls().enable(id, editable);
    if (!model_.changes().empty() && should_report_changes())
        show_change_report();
}

void WinTabbedJobDialog::on_command(int id) {
    if (id == job_dialog_id::load_job_set)
        load_job_set();
    else if (id == job_dialog_id::not_implemented)
        on_not_implemented();
    else
        ui::Dialog::on_command(id);
}

// A read-only dialog goes on with any change, an editable one only with at least one unflagged
// change. After that, a new job stays silent unless its data has fixed settings or it comes from
// the log.
bool WinTabbedJobDialog::should_report_changes() {
    const bool raster = job_ != nullptr && job_->rip_data && job_->rip_data->HasFixedSettings();
    if (!read_only_ && model_.changes().count_unflagged() == 0)
        return false;
    return !(new_job_ && !raster && !from_log_);
}

void WinTabbedJobDialog::show_change_report() {
    std::wstring text;
    model_.changes().format(text, -1, true);
    report(text, true);
}

// Registration order becomes tab order, and a kind without a maker takes no index, so the
// following pages move up.
void WinTabbedJobDialog::add_job_pages() {
    for (int kind : page_order) {
        if (kind == proof_page::any_colour)
            kind = colour_kind_for_mode(settings_.colour_mode);
        if (has_job_page_maker(kind))
            add_page_kind(kind);
    }
}

void WinTabbedJobDialog::show_titled_change_report() {
    std::wstring text;
    if (read_only_)
        model_.changes().format(text, report_read_only, false);
    else
        model_.changes().format(text, report_editable, true);
    report(text, true);
}

void WinTabbedJobDialog::report(const std::wstring& text, bool warning) {
    ui::message_box(this, text, L"",
                    {ui::Buttons::ok, warning ? ui::Icon::warning : ui::Icon::information, 0});
}

// Cancelling the picker leaves the copy and the pages untouched.
void WinTabbedJobDialog::load_job_set() {
    JobSettings picked;
    if (!pick_job_set(this, picked))
        return;
    // Emptied before the load, so the report covers only what this job set brought about.
    model_.clear_changes();
    model_.load_settings(picked);
    model_.refresh_texts();
    // Runs after the load so that dependent settings are adjusted to the new values. Its result is
    // not needed, as the page is shown again below in any case.
    model_.on_setting_changed(false);
    if (!model_.changes().empty()) {
        std::wstring text;
        model_.changes().format(text, report_after_job_set, true);
        report(text, false);
    }
    // Comes last, when the copy is final. Without a summary page the index is -1, and the page in
    // front is shown instead.
    show_page_after_load(index_of_kind(proof_page::summary));
}

void WinTabbedJobDialog::on_not_implemented() {
    ui::message_box(this, L"(Not implemented)", L"", {ui::Buttons::ok, ui::Icon::none, 0});
}

void WinTabbedJobDialog::place(int id, QWidget* control, int left, int top, int width, int height) {
    control->setParent(this);
    control->setGeometry(ui::to_qrect(ui::dialog_rect(left, top, width, height, units_)));
    add_control(id, control);
}

QWidget* WinTabbedJobDialog::place_label(const wchar_t* text, int left, int top, int width,
                                         int height) {
    auto* label = new QLabel(QString::fromWCharArray(text), this);
    label->setGeometry(ui::to_qrect(ui::dialog_rect(left, top, width, height, units_)));
    return label;
}

QWidget* WinTabbedJobDialog::place_group(const wchar_t* text, int left, int top, int width,
                                         int height) {
    auto* group = new QGroupBox(QString::fromWCharArray(text), this);
    group->setGeometry(ui::to_qrect(ui::dialog_rect(left, top, width, height, units_)));
    // Puts the box beneath its siblings, so controls placed before it are not covered and still
    // get the mouse.
    group->lower();
    return group;
}
