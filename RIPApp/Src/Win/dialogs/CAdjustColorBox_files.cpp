// The dialog's commands: the choices of its lists, the check boxes, and the
// tweak files' Save, Reset, New, Save As and Delete, and its closing.
#include "Win/dialogs/CAdjustColorBox.h"

#include "Win/dialogs/CAdjustColorBox_private.h"
#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CSinglePrompt.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/TextCatalogue.h"

#include <QApplication>

#include <algorithm>

namespace {

using namespace adjust_color_id;
namespace text = adjust_color_text;

void warn(QWidget* owner, const std::wstring& message, const std::wstring& caption) {
    ui::message_box(owner, message, caption, {ui::Buttons::ok, ui::Icon::warning, 0});
}

} // namespace

// The check boxes carry consecutive ids from first_check, so the third one, first_check + 2,
// reaches on_check as 2. Ids not handled here go on to the base dialog.
void CAdjustColorBox::on_command(int id) {
    switch (id) {
    case save:
        on_save();
        break;
    case reset:
        on_reset();
        break;
    case new_file:
        on_new_or_save_as(false);
        break;
    case save_as:
        on_new_or_save_as(true);
        break;
    case delete_button:
        on_delete();
        break;
    default:
        if (id >= first_check && id < first_check + 4)
            on_check(id - first_check);
        else
            ui::Dialog::on_command(id);
        return;
    }
    // The file commands can change what the lists show, so the lists are remembered again after
    // them, even after a cancelled one. The default branch has returned by now.
    remember_lists();
}

void CAdjustColorBox::on_selection_change(int id) {
    if (id == printer_list || id == media_list || id == target_list || id == file_list)
        on_list_chosen(id);
}

// Handles a new choice in one of the four lists in three steps: put the old choice back, ask about
// unsaved edits, then put the new choice in and refresh what depends on it. The new index is read
// first because the old choice replaces it in the control.
void CAdjustColorBox::on_list_chosen(int id) {
    const int chosen = controls().get_selection(id);
    // The edits belong to what the list showed: it shows that again while
    // they are saved, and keeps showing it when the operator cancels.
    const auto shown =
        std::find_if(shown_.begin(), shown_.end(), [id](const auto& s) { return s.first == id; });
    controls().set_selection(id, find_exact(id, shown->second, false));
    if (!ask_save_changes())
        return;
    // The question is settled, so the operator's own choice goes back in before anything below
    // reads the lists.
    controls().set_selection(id, chosen);
    if (id == file_list) {
        on_file_chosen();
    } else {
        controls_to_tweak();
        // The refills run from the changed list downwards: a new printer refills media, targets
        // and files, a new medium targets and files, and a new target the files alone.
        if (id == printer_list) {
            printer_type_ = controls().get_text(printer_list);
            fill_media_list();
        }
        if (id != target_list)
            fill_target_list();
        fill_file_list();
        tweak_to_controls();
        // Filling the controls is no edit by the operator, so the flag is cleared after the values
        // are in place.
        set_modified(false);
    }
    remember_lists();
}

// Makes the list's selection the current file, or none when nothing is selected, and shows its
// values. An empty file_text_ is how the other commands know that there is no file.
void CAdjustColorBox::on_file_chosen() {
    file_text_ = controls().get_selection(file_list) >= 0 ? controls().get_text(file_list) : L"";
    update_data(false);
    controls_to_tweak();
    // A file that cannot be read leaves the values as they are.
    tweak_.load(file_text_);
    tweak_to_controls();
    set_modified(false);
}

// Returns true when the caller may go on: nothing to save, the answer No, or Yes with a successful
// save. Cancel and a failed save return false, and the caller must then leave everything as it is.
bool CAdjustColorBox::ask_save_changes() {
    if (!modified_ || file_text_.empty())
        return true;
    const ui::Answer answer =
        ui::message_box(this, format_text1(text::save_changes, file_text_), {},
                        {ui::Buttons::yes_no_cancel, ui::Icon::warning, 0});
    if (answer == ui::Answer::cancel)
        return false;
    // No leaves modified_ set. The caller clears it once the values are really replaced, so a New
    // abandoned at the name prompt still counts the edits as unsaved.
    return answer != ui::Answer::yes || on_save();
}

// Writes the controls' values to the current file and returns whether the caller may go on. Having
// no file counts as success, since there is nothing to hold the caller back.
bool CAdjustColorBox::on_save() {
    if (file_text_.empty())
        return true;
    if (!controls_to_tweak())
        return false;
    // The target is looked up by its description. Without a match the tweak keeps the type and
    // profile it already had; with several matches the last one counts.
    for (const TargetEntry& target : targets_)
        if (target.description == target_text_) {
            tweak_.type = target.kind;
            tweak_.profile_name = target.profile_file;
            tweak_.profile_description = target_text_;
        }
    tweak_.media_name = selected_media_type();
    tweak_.printer_type_name = printer_type_;
    tweak_.channel_kind = colour_ ? ColorTweak::colour_kind : ColorTweak::grey_kind;
    if (!tweak_.save(file_text_)) {
        // The edits stay, and so does the flag that says they are not saved.
        warn(this, format_text1(text::not_saved, file_text_), {});
        return false;
    }
    controls_to_tweak();
    set_modified(false);
    return true;
}

// Goes back to the values in the file. If it cannot be loaded, the tweak's reset values are shown
// instead and the modified flag stays as it was.
void CAdjustColorBox::on_reset() {
    if (file_text_.empty())
        return;
    if (tweak_.load(file_text_))
        set_modified(false);
    else
        tweak_.reset();
    tweak_to_controls();
}

// Asks until the name is usable or the prompt is cancelled; an empty result means cancelled. A
// blank entry brings the prompt up again without a message.
std::wstring CAdjustColorBox::ask_new_name() {
    for (;;) {
        CSinglePrompt prompt(this, text::new_name_prompt);
        if (prompt.do_modal() != ui::id_ok)
            return {};
        std::wstring name = trimmed_name(prompt.GetText());
        if (name.empty())
            continue;
        // The suffix goes on before the checks, so they judge the complete file name that will be
        // used.
        name += get_text(text::file_suffix);
        if (!has_legal_name_chars(name)) {
            warn(this, get_text(text::illegal_name), get_text(text::illegal_name_caption));
            continue;
        }
        // Looking on disk is not enough: a name made by New and not yet saved exists in the list
        // alone.
        if (color_tweak_exists(name) || find_exact(file_list, name, true) >= 0) {
            warn(this, format_text1(text::name_used, name), get_text(text::name_used_caption));
            continue;
        }
        return name;
    }
}

// New and Save As share the naming and the list entry. Save As keeps the present values and writes
// them at once, while New starts from reset values and writes no file until the operator saves.
void CAdjustColorBox::on_new_or_save_as(bool save_as) {
    // A new file would drop the edits of the one shown without a word.
    if (!save_as && !ask_save_changes())
        return;
    const std::wstring name = ask_new_name();
    if (name.empty())
        return;
    controls_to_tweak();
    if (!save_as)
        tweak_.reset();
    // The controls must hold the final values before on_save runs, because it reads them back into
    // the tweak. It also writes to file_text_, which therefore changes first.
    tweak_to_controls();
    file_text_ = name;
    controls().enable(file_list, true);
    controls().set_selection(file_list, controls().add_item(file_list, name));
    controls().focus(file_list);
    if (save_as) {
        if (!on_save())
            return;
        set_modified(false);
    }
    enable_curve_controls(true);
    repaint_graph();
    update_data(false);
}

void CAdjustColorBox::on_delete() {
    if (file_text_.empty())
        return;
    if (ui::ask_yes_no(this, format_text1(text::delete_file, file_text_), {}) != ui::Answer::yes)
        return;
    std::wstring path;
    get_color_tweak_folder(path);
    if (path.empty() || path.back() != L'/')
        path += L'/';
    path += file_text_;
    // A name made by New and never saved has no file to delete.
    if (!delete_file(path) && file_exists(path)) {
        warn(this, format_text1(text::not_deleted, file_text_), {});
        return;
    }
    const int index = find_exact(file_list, file_text_, false);
    if (index < 0)
        return;
    controls().remove_item(file_list, index);
    // The edits went with their file; none are left to be saved elsewhere.
    set_modified(false);
    // With the last file gone there is no current one. The cleared file_text_ makes Save, Reset
    // and Delete do nothing until New or Save As supplies a name.
    if (controls().item_count(file_list) == 0) {
        controls().enable(file_list, false);
        file_text_.clear();
        enable_curve_controls(false);
        tweak_.reset();
        tweak_to_controls();
        set_modified(false);
        return;
    }
    // The file before the deleted one becomes current: deleting index 3 selects 2, and deleting
    // index 0 selects the new index 0.
    controls().set_selection(file_list, std::max(index - 1, 0));
    on_file_chosen();
}

// Closes with OK unless the operator cancels or a wanted save fails. Both return before the
// preferences and check states are stored, so the box stays open unchanged.
void CAdjustColorBox::close_box() {
    // A value typed into the field that has the focus is taken first.
    if (const int id = edit_id_of(QApplication::focusWidget()))
        on_edit_left(id);
    if (modified_) {
        const ui::Answer answer =
            ui::message_box(this, format_text1(text::save_changes, file_text_), {},
                            {ui::Buttons::yes_no_cancel, ui::Icon::warning, 1});
        if (answer == ui::Answer::cancel)
            return;
        if (answer == ui::Answer::yes && !on_save())
            return;
    }
    if (the_prefs != nullptr)
        the_prefs->set_last_color_tweak(file_text_);
    save_check_states();
    end_dialog(ui::id_ok);
}
