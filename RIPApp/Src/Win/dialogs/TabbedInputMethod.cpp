/*
 * Edits one input method and hands it to the input list when the dialog closes. The constructor
 * lays out the controls and gives the sheet a copy of the job settings; on_init_dialog fills the
 * text members and sets the controls by the user's rights. on_ok checks the page and the name,
 * writes the values into the method and calls check_in. Check-in, deletion and undoing the
 * check-out all pass through give_to_list, which clears held_ so that the method is handed over at
 * most once.
 */
#include "Win/dialogs/TabbedInputMethod.h"

#include "Win/dialogs/JobSetNames.h"
#include "Win/dialogs/WinRIPPropertyPage.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CStaticFilespec.h"
#include "Win/views/WinInputMethodUi.h"
#include "core/CoreLog.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace input_dialog_id;

constexpr int input_template = 548;
constexpr int32_t other_input_text = 613;
constexpr int32_t folder_input_text = 939;
constexpr int32_t spooler_input_text = 940;
constexpr int32_t delete_question = 944;
constexpr int32_t delete_caption = 945;
constexpr int32_t name_in_use = 946;
constexpr int32_t name_missing = 951;
constexpr int32_t add_failed = 953;
constexpr int32_t update_failed = 954;
constexpr int32_t delete_failed = 955;

const QColor invalid_colour(255, 0, 0);

// The input list's failure told with text, the input's name and its own
// words, in a box and in the system log.
void report_list_failure(QWidget* owner, int32_t text, const std::wstring& name,
                         const osl_exception& failure) {
    const std::wstring message = format_text2(uint32_t(text), name, failure.what());
    log_error_line(message);
    ui::message_box(owner, message, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
}

} // namespace

TabbedInputMethod::TabbedInputMethod(QWidget* parent, InputMethod& method, bool is_new)
    : WinTabbedJobDialog(input_template, 299, 351, parent, &method),
      name_edit_(new QLineEdit(this)), info_(new CStaticFilespec(0, true, this)),
      active_box_(new QCheckBox(QStringLiteral("&Active"), this)), parent_(parent), held_(&method) {
    setWindowTitle(QStringLiteral("Input Method"));
    place_group(L"Input Method Options", 7, 3, 285, 72);
    place_label(L"Name", 14, 16, 30, 8);
    place(name_label, new QLabel(this), 48, 16, 160, 8);
    place(name, name_edit_, 48, 14, 160, 12);
    place_label(L"Type", 14, 31, 30, 8);
    place(type, new QLabel(this), 48, 31, 235, 8);
    place_label(L"Info", 14, 44, 30, 8);
    place(info, info_, 48, 43, 235, 10);
    place(active, active_box_, 14, 58, 80, 10);
    place(more_options, new QPushButton(QStringLiteral("More Options"), this), 222, 56, 60, 14);
    auto* placeholder = new QWidget(this);
    place(job_dialog_id::sheet_placeholder, placeholder, 2, 80, 282, 244);
    // Stays hidden: it only marks the area kept for the sheet.
    placeholder->hide();
    place(job_dialog_id::load_job_set, new QPushButton(QStringLiteral("Load Job Set ..."), this), 7,
          330, 70, 14);
    place(delete_button, new QPushButton(QStringLiteral("Delete ..."), this), 82, 330, 50, 14);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ui::id_ok, ok, 186, 330, 50, 14);
    place(ui::id_cancel, new QPushButton(QStringLiteral("Cancel"), this), 242, 330, 50, 14);

    new_job_ = is_new;
    // The sheet starts from a copy, so the method's own settings stay as they are until on_ok
    // writes the edited ones back.
    JobSettings copy = method.get_job_settings();
    // A new hot folder's files are its own to remove; a spooler's are not.
    if (is_new)
        copy.delete_input = !is_spooler_input();
    set_job(nullptr, &copy);
    add_job_pages();
}

bool TabbedInputMethod::is_folder_input() const {
    return input_method()->get_type().has_feature(IHvInputMethodType::feature_watches_folder);
}

bool TabbedInputMethod::is_spooler_input() const {
    return input_method()->get_type().has_feature(IHvInputMethodType::feature_spooler);
}

std::wstring TabbedInputMethod::folder() const {
    std::wstring path = input_method()->get_description();
    // Removes one trailing separator of either kind: "/jobs/hot/" becomes "/jobs/hot". The length
    // test keeps a lone "/" from becoming empty.
    if (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    return path;
}

void TabbedInputMethod::do_data_exchange(ui::DataExchange& dx) {
    dx.text(name, name_);
    dx.text(name_label, name_label_);
    dx.text(type, type_);
    dx.check(active, active_);
    // The information line is output only, so it is written when the controls are filled and not
    // read back.
    if (!dx.saving())
        info_->setText(QString::fromStdWString(info_text_));
}

void TabbedInputMethod::on_init_dialog() {
    InputMethod& method = *input_method();
    // The same name feeds both the edit and the label, since either may be the one shown.
    name_ = name_label_ = method.get_name();
    if (is_folder_input()) {
        type_ = get_text(folder_input_text);
        info_text_ = folder();
        // A new hot folder without a name is offered the last part of its path, so "/jobs/hot"
        // suggests "hot". A name already given is kept.
        if (new_job_ && name_.empty())
            name_ = get_last_component(info_text_);
        // An existing input whose folder is not valid is switched off on the method itself. This
        // must come before active_ is read below, so that the check box shows it as off.
        if (!new_job_ && !method.get_instance()->IsValid()) {
            method.set_enabled(false);
            info_->set_text_colour(invalid_colour);
        }
    } else {
        type_ = get_text(is_spooler_input() ? spooler_input_text : other_input_text);
        info_text_ = method.get_description();
    }
    active_ = method.is_enabled() ? 1 : 0;

    WinTabbedJobDialog::on_init_dialog();
    shift_control(delete_button);
    const bool may_edit = has_edit_right();
    const bool editable = may_edit && !read_only_;
    // The label and the edit share one place on the dialog, so exactly one of them is shown: the
    // edit when the name may be changed, the label otherwise.
    controls().enable(name_label, !editable);
    controls().show(name_label, !editable);
    controls().enable(name, editable);
    controls().show(name, editable);
    controls().set_text_limit(name, max_name);
    // Needs both the right to edit and a method type that offers further options.
    controls().enable(more_options, may_edit && method.get_type().has_feature(
                                                    IHvInputMethodType::feature_more_options));
    // A new input is not in the list yet, so Delete is hidden for it. For an existing one the
    // button is visible, but usable only with the right to edit.
    controls().enable(delete_button, may_edit && !new_job_);
    controls().show(delete_button, !new_job_);
    controls().enable(active, may_edit);
}

void TabbedInputMethod::refuse_name() {
    controls().focus(name);
}

void TabbedInputMethod::on_ok() {
    // The open page is saved first; if it refuses, the dialog stays open and the method has not
    // been changed.
    if (WinRIPPropertyPage* page = active_page(); page != nullptr && !page->save_page())
        return;
    if (!update_data(true))
        return;
    InputMethod& method = *input_method();
    if (!read_only_) {
        // The checks and the stored name use the trimmed text, so a name of blanks alone counts as
        // missing.
        const std::wstring wanted = trimmed_name(name_);
        if (wanted.empty()) {
            ui::message_box(this, get_text(name_missing), L"",
                            {ui::Buttons::ok, ui::Icon::warning, 0});
            refuse_name();
            return;
        }
        // An unchanged name skips the checks, so an input can be confirmed under the name it
        // already has.
        if (wanted != method.get_name()) {
            // Spooler names are judged by validate_input_name, other names by the input list. The
            // method's own id goes with the question to the list.
            if (is_spooler_input()) {
                if (!validate_input_name(window_handle(this), wanted.c_str())) {
                    refuse_name();
                    return;
                }
            } else if (InputList* list = get_the_input_list();
                       list != nullptr && list->is_name_used(wanted, method.get_id())) {
                ui::message_box(this, format_text1(name_in_use, wanted), L"",
                                {ui::Buttons::ok, ui::Icon::warning, 0});
                refuse_name();
                return;
            }
            method.set_name(wanted);
        }
    }
    // The switch and the settings must be written before check_in, because that gives the method
    // away; do not use the reference after it.
    method.set_enabled(active_ != 0);
    method.set_job_settings(settings());
    check_in();
    // Reached even if the list refused the input, since give_to_list reports its osl_exception
    // without passing it on.
    end_dialog(ui::id_ok);
}

void TabbedInputMethod::give_to_list(const std::function<void(InputList&, InputMethod*&)>& step,
                                     int32_t failure_text) {
    // Makes a second hand-over do nothing, which on_delete relies on when it ends through
    // on_cancel.
    if (held_ == nullptr)
        return;
    InputList* list = get_the_input_list();
    // Without a list nothing is handed over: held_ keeps its value and holds_input still answers
    // true.
    if (list == nullptr) {
        log_missing_list(L"Input List");
        return;
    }
    // held_ is cleared before the step runs, so a step that fails is not tried again with the same
    // input. The step gets the local pointer by reference and may change it without affecting the
    // dialog.
    InputMethod* method = std::exchange(held_, nullptr);
    // Copied now because the method may no longer be usable once the step has run, and the failure
    // message still needs its name.
    const std::wstring name = method->get_name();
    try {
        step(*list, method);
    } catch (const osl_exception& failure) {
        // A text of 0 keeps the failure out of the user's sight, as when a check-out is undone; it
        // is then only logged.
        if (failure_text != 0)
            report_list_failure(this, failure_text, name, failure);
        else
            log_error_line(failure.what());
    }
}

void TabbedInputMethod::check_in() {
    give_to_list(
        [this](InputList& list, InputMethod*& method) {
            if (new_job_)
                list.add_input_method(method);
            else
                list.update_input_method(method);
            // Saving belongs to the same step, so a failure to store is told with the same add or
            // update text as a failure to take the input.
            list.store();
        },
        new_job_ ? add_failed : update_failed);
}

void TabbedInputMethod::delete_input() {
    // A new input has not joined the list, so there is nothing to remove.
    if (!new_job_)
        give_to_list(
            [](InputList& list, InputMethod*& method) { list.remove_input_method(method); },
            delete_failed);
}

void TabbedInputMethod::undo_checkout() {
    // For a new input held_ is left as it is and the method stays with the caller. For an existing
    // one the id is read from the pointer that is handed over with it.
    if (!new_job_)
        give_to_list([](InputList& list,
                        InputMethod*& method) { list.undo_checkout(method->get_id(), method); },
                     0);
}

// Undoing the check-out comes before closing, while the dialog can still hand the input over.
void TabbedInputMethod::on_cancel() {
    undo_checkout();
    end_dialog(ui::id_cancel);
}

void TabbedInputMethod::on_command(int id) {
    if (id == more_options)
        on_more_options();
    else if (id == delete_button)
        on_delete();
    else
        WinTabbedJobDialog::on_command(id);
}

void TabbedInputMethod::on_more_options() {
    if (held_ == nullptr)
        return;
    // Takes over what the user has typed so far; without this, the refresh at the end would
    // replace it with older values from the members.
    update_data(true);
    // A result other than 0 from the plug-in's dialog makes a hot folder's line be read again, as
    // its path may have changed, and its colour is set anew from whether the folder is valid now.
    if (held_->show_plugin_dialog(window_handle(this)) != 0 && is_folder_input()) {
        info_text_ = folder();
        info_->set_text_colour(held_->get_instance()->IsValid()
                                   ? QApplication::palette().color(QPalette::ButtonText)
                                   : invalid_colour);
        // Only an empty name is filled from the folder, so one the user typed is not replaced.
        if (name_.empty())
            name_ = get_last_component(info_text_);
    }
    update_data(false);
}

void TabbedInputMethod::on_delete() {
    // The question names the input by the text that belongs to the current mode: the label when
    // read-only, otherwise the edit's value.
    const std::wstring shown = read_only_ ? name_label_ : name_;
    const std::wstring question = format_text2(delete_question, type_, shown);
    // An answer other than yes leaves the dialog open and the input still held.
    if (ui::ask_yes_no(this, question, get_text(delete_caption)) != ui::Answer::yes)
        return;
    // Once delete_input has handed the input over, held_ is null, so the undo inside on_cancel
    // does nothing and the call merely closes the dialog. The caller therefore sees the cancel
    // result after a deletion too.
    delete_input();
    on_cancel();
}
