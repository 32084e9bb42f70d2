/*
 * Lists the named job sets and lets the user make, view, edit, copy and delete them, or, with
 * pick_only set, just view and choose one. The first two entries are fixed; each later one stands
 * for the file named by its text plus the extension, so list text and file names must stay in
 * step. load_selected turns the selection into a name, a file and settings, and edit_job_set runs
 * the editor on them and saves. pick_only must be set before the dialog runs, since on_init_dialog
 * shapes the buttons by it.
 */
#include "Win/dialogs/CNamedJobSetDialog.h"

#include "Win/dialogs/CJobSetNameDlg.h"
#include "Win/dialogs/CTabbedJobSetDialog.h"
#include "Win/dialogs/JobSetNames.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/ListBox.h"
#include "Win/layer/MessageBox.h"
#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"

#include <QPushButton>

#include <algorithm>
#include <cwchar>

namespace {

using namespace named_job_sets_id;

constexpr int32_t manage_job_sets = 4;
constexpr int32_t done_caption = 209;
constexpr int32_t delete_several_text = 431;
constexpr int32_t delete_one_text = 432;
constexpr int32_t delete_caption = 433;

// List positions, not ids: the code tells the two fixed entries from real sets by index alone, so
// nothing may be inserted above first_set_entry except these two.
constexpr int factory_defaults_entry = 0;
constexpr int default_set_entry = 1;
constexpr int first_set_entry = 2;

// The set's name in the list when file is one of the folder's sets, else
// empty: the default set and files whose name does not end in its one
// ".ujp" are not listed.
std::wstring listed_name(const std::wstring& file) {
    // The default set is shown through its own fixed entry and would otherwise appear twice.
    if (file == NamedJobSet::default_set_file)
        return {};
    // The first match must also be the end of the name: "draft.ujp" gives 5 + 4 = 9, its full
    // length, and is listed as "draft", while "a.ujp.ujp" stops at 1 + 4 = 5 of 9 and is left out.
    // The match is case-sensitive, and a bare ".ujp" gives an empty name, which also means not
    // listed.
    const size_t at = file.find(job_set_extension);
    if (at == std::wstring::npos || at + std::wcslen(job_set_extension) != file.size())
        return {};
    return file.substr(0, at);
}

} // namespace

CNamedJobSetDialog::CNamedJobSetDialog(QWidget* parent)
    : ui::Dialog(parent), list_(new ui::ListBox(nullptr, {false, true})) {
    setObjectName(QStringLiteral("dialog 239"));
    setWindowTitle(QStringLiteral("Named Job Sets"));
    const ui::DialogTemplate layout(*this, 214, 174);
    add_control(set_list, layout.place(list_, 7, 7, 143, 160));
    const struct {
        int id;
        const char* text;
        int top;
    } buttons[] = {{new_set, "New ...", 7},       {view_set, "View ...", 25},
                   {edit_set, "Edit ...", 43},    {copy_set, "Copy ...", 61},
                   {delete_sets, "Delete", 79},   {ui::id_ok, "OK", 135},
                   {ui::id_cancel, "Cancel", 153}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text));
        add_control(b.id, layout.place(button, 157, b.top, 50, 14));
    }
    qobject_cast<QPushButton*>(controls().control(ui::id_ok))->setDefault(true);
    list_->set_double_clicked([this] { on_double_click(); });
}

bool CNamedJobSetDialog::may_manage() const {
    return !pick_only && has_permission(manage_job_sets, get_roles().get_current_role());
}

void CNamedJobSetDialog::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    single_selection_ = list_->get_sel_count() == -1;
    // Outside pick mode each edit or deletion takes effect at once, so Cancel would have nothing
    // to take back; it is hidden and OK gets another caption.
    if (!pick_only) {
        controls().set_text(ui::id_ok, get_text(done_caption));
        controls().show(ui::id_cancel, false);
    }
    fill_list();
    update_buttons();
}

void CNamedJobSetDialog::fill_list() {
    list_->reset_content();
    list_->insert_string(factory_defaults_entry, get_text(factory_defaults_text));
    list_->insert_string(default_set_entry, get_text(default_job_set_text));
    // The list still opens with its two fixed entries when the folder fails.
    keep_default_job_set(this);
    std::vector<std::wstring> files;
    list_job_set_files(this, files);
    const std::wstring last =
        the_prefs != nullptr ? the_prefs->get_last_user_job_set() : std::wstring();
    bool selected = false;
    for (const std::wstring& file : files) {
        const std::wstring name = listed_name(file);
        if (name.empty())
            continue;
        const int index = insert_name(name, false);
        // The set used last is matched by its file name with the extension, not by its list text.
        if (!last.empty() && last == file) {
            list_->set_sel(index, true);
            selected = true;
        }
    }
    // Reached when no last set is known or its file is no longer listed, so the dialog opens with
    // an entry selected.
    if (!selected)
        list_->set_sel(default_set_entry, true);
}

// Returns the index of the entry with this name, compared without case, and adds one only when
// there is none. With the fixed entries, "alpha" and "gamma" at 0 to 3, "Beta" stops at "gamma"
// and goes in at 3, while "ALPHA" returns 2 and leaves the old spelling. The match covers the
// fixed entries too, so saving the default set selects its own entry instead of adding a line.
int CNamedJobSetDialog::insert_name(const std::wstring& name, bool select) {
    const std::wstring folded = platform::fold_case(name);
    int position = list_->get_count();
    bool found = false;
    for (int i = 0; i < list_->get_count() && !found; ++i) {
        const std::wstring entry = platform::fold_case(list_->get_text(i));
        found = entry == folded;
        // position equals the count until a place is found, so only the first greater entry sets
        // it. The loop still runs on, because an equal name may come later.
        if (found || (i >= first_set_entry && entry > folded && position == list_->get_count()))
            position = i;
    }
    if (!found)
        position = list_->insert_string(std::max(position, first_set_entry), name);
    if (select)
        list_->select_only(position);
    return position;
}

// Viewing needs one entry but no permission. The factory defaults can be copied but neither edited
// nor deleted; the default set can be edited but not deleted. One fixed entry in a multiple
// selection is enough to turn Delete off.
void CNamedJobSetDialog::update_buttons() {
    const bool manage = may_manage();
    const std::vector<int> selected = list_->selected_items();
    const bool one = selected.size() == 1;
    const auto has = [&](int entry) {
        return std::find(selected.begin(), selected.end(), entry) != selected.end();
    };
    controls().enable(new_set, manage);
    controls().enable(view_set, one);
    controls().enable(edit_set, manage && one && !has(factory_defaults_entry));
    controls().enable(copy_set, manage && one);
    controls().enable(delete_sets, manage && !selected.empty() && !has(factory_defaults_entry) &&
                                       !has(default_set_entry));
    if (pick_only)
        controls().enable(ui::id_ok, one);
}

// True only when exactly one entry is selected and its settings were obtained. An empty file marks
// the factory defaults, which have no file. After a failed load name and file are already filled
// in, so callers must go by the result.
bool CNamedJobSetDialog::load_selected(std::wstring& name, std::wstring& file,
                                       JobSettings& settings) {
    const std::vector<int> selected = list_->selected_items();
    if (selected.size() != 1)
        return false;
    const int entry = selected.front();
    name = list_->get_text(entry);
    file.clear();
    if (entry == factory_defaults_entry) {
        apply_factory_defaults(settings);
        return true;
    }
    file = entry == default_set_entry ? std::wstring(NamedJobSet::default_set_file)
                                      : name + job_set_extension;
    return NamedJobSet::load(file, settings);
}

// The list is touched only after the save succeeded, so a cancelled editor or a failed save adds
// no entry without a file. A new set therefore exists nowhere until the editor ends with OK.
void CNamedJobSetDialog::edit_job_set(const std::wstring& name, const std::wstring& file,
                                      JobSettings& settings, bool new_set, bool read_only) {
    CTabbedJobSetDialog editor(this, settings, new_set, read_only);
    editor.set_name = name;
    if (editor.do_modal() != ui::id_ok)
        return;
    settings = editor.settings();
    if (!save_job_set(this, file, settings))
        return;
    insert_name(name, true);
    // By its file, not its place in the list: a set whose name reads like
    // the default set's entry is a set of its own.
    if (file == NamedJobSet::default_set_file)
        set_default_job_settings(settings);
    update_buttons();
}

void CNamedJobSetDialog::on_new_set() {
    CJobSetNameDlg ask(this);
    if (ask.do_modal() != ui::id_ok)
        return;
    JobSettings settings;
    // A new set starts from the default set's settings, with the factory defaults standing in when
    // those cannot be loaded.
    if (!NamedJobSet::load(NamedJobSet::default_set_file, settings))
        apply_factory_defaults(settings);
    edit_job_set(ask.name, ask.name + job_set_extension, settings, true, false);
}

void CNamedJobSetDialog::on_view_set() {
    std::wstring name, file;
    JobSettings settings;
    if (load_selected(name, file, settings))
        edit_job_set(name, file, settings, false, true);
}

void CNamedJobSetDialog::on_edit_set() {
    std::wstring name, file;
    JobSettings settings;
    // The permission is tested again because a double click comes here whatever the state of the
    // Edit button. Without it, or for the factory defaults with their empty file, the editor opens
    // read-only.
    if (load_selected(name, file, settings))
        edit_job_set(name, file, settings, false, !may_manage() || file.empty());
}

void CNamedJobSetDialog::on_copy_set() {
    std::wstring name, file;
    JobSettings settings;
    if (!load_selected(name, file, settings))
        return;
    CJobSetNameDlg ask(this);
    // The old name is only a starting point, as the name dialog refuses names in use. No file is
    // copied: the loaded settings go through the editor and are saved under the new name.
    ask.name = name;
    if (ask.do_modal() != ui::id_ok)
        return;
    edit_job_set(ask.name, ask.name + job_set_extension, settings, true, false);
}

void CNamedJobSetDialog::on_delete_sets() {
    const std::vector<int> selected = list_->selected_items();
    if (selected.empty())
        return;
    const std::wstring question = selected.size() == 1
                                      ? format_text1(delete_one_text, list_->get_text(selected[0]))
                                      : get_text(delete_several_text);
    if (ui::ask_yes_no(this, question, get_text(delete_caption)) != ui::Answer::yes)
        return;
    // Going backwards keeps the remaining indexes right: with 2 and 4 selected, deleting 2 first
    // would move the other set to 3. This counts on selected_items giving rising indexes. An entry
    // whose file could not be removed stays in the list.
    for (auto at = selected.rbegin(); at != selected.rend(); ++at)
        if (*at >= first_set_entry && NamedJobSet::remove(list_->get_text(*at) + job_set_extension))
            list_->delete_string(*at);
    // Selects the entry above the first one chosen for deletion: for 2 and 4 that is 1, the
    // default set.
    list_->select_only(std::max(selected.front() - 1, factory_defaults_entry));
    update_buttons();
}

void CNamedJobSetDialog::on_double_click() {
    if (list_->selected_items().size() != 1)
        return;
    // In pick mode a double click is the same as OK; otherwise it edits.
    if (pick_only)
        on_ok();
    else
        on_edit_set();
}

void CNamedJobSetDialog::on_command(int id) {
    switch (id) {
    case new_set:
        on_new_set();
        break;
    case view_set:
        on_view_set();
        break;
    case edit_set:
        on_edit_set();
        break;
    case copy_set:
        on_copy_set();
        break;
    case delete_sets:
        on_delete_sets();
        break;
    default:
        ui::Dialog::on_command(id);
    }
}

void CNamedJobSetDialog::on_selection_change(int id) {
    if (id == set_list)
        update_buttons();
}

void CNamedJobSetDialog::on_ok() {
    if (!pick_only) {
        end_dialog(ui::id_ok);
        return;
    }
    // The settings are loaded before the dialog closes, because the caller reads the picked
    // members afterwards. A set that cannot be loaded ends the dialog as cancelled, so those
    // members count only after OK.
    end_dialog(load_selected(picked_name, picked_file, picked_settings) ? ui::id_ok
                                                                        : ui::id_cancel);
}

// The caller's settings are overwritten only on true; after a cancel or a failed load they are as
// they were.
bool pick_named_job_set(QWidget*, JobSettings& settings) {
    CNamedJobSetDialog picker(nullptr);
    picker.pick_only = true;
    if (picker.do_modal() != ui::id_ok)
        return false;
    settings = picker.picked_settings;
    return true;
}
