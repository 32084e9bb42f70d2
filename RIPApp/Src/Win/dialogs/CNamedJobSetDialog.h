#pragma once
// CNamedJobSetDialog: the list of the named job sets, as the manager of the
// "&Named Job Sets ..." command (New, View, Edit, Copy, Delete) and as the
// picker of "Load Job Set ...", which returns one set.
//
// The list: entry 0 the factory defaults of the preferences (no file),
// entry 1 the default job set "zelsdp.ujp", then one entry per ".ujp" file
// of the sets' folder, named by its file name without the extension, in
// alphabetical order without case. The dialog places every entry itself
// (insert_name); the list is rebuilt from the folder at each opening, which
// also writes the default set when its file is missing, and kept up to date
// by the commands while it is open.
//
// Rights: New, Edit, Copy and Delete need right 4 and are off for a picker;
// View needs nothing. Sets are edited in CTabbedJobSetDialog; what it
// returns with OK is saved to the set's file, and a saved default set is the
// server's default job settings from then on. A set that cannot be read
// opens nothing (the store logs why); one that cannot be saved or a folder
// that cannot be listed is told and logged.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"
#include "jobs/JobSettings.h"

#include <string>

namespace ui {
class ListBox;
}

namespace named_job_sets_id {
constexpr int set_list = 1000;
constexpr int view_set = 1002;
constexpr int new_set = 1341;
constexpr int edit_set = 1342;
constexpr int copy_set = 1343;
constexpr int delete_sets = 1344;
} // namespace named_job_sets_id

class CNamedJobSetDialog : public ui::Dialog {
public:
    explicit CNamedJobSetDialog(QWidget* parent);

    // Set by a picker before the modal run.
    bool pick_only = false;
    // What a picker takes after OK: the set's name in the list, its file
    // (empty for the factory defaults) and its settings.
    std::wstring picked_name;
    std::wstring picked_file;
    JobSettings picked_settings;

    void fill_list();
    // Puts name at its place from entry 2 on, unless an entry of that name
    // (without case) is there already; answers the entry's position, which
    // select makes the only one selected.
    int insert_name(const std::wstring& name, bool select);
    void update_buttons();
    // The one selected set; false with several or none selected, or when
    // its file cannot be read.
    bool load_selected(std::wstring& name, std::wstring& file, JobSettings& settings);
    // Opens the set in the editor; after OK stores what it returns under
    // file and lists it.
    void edit_job_set(const std::wstring& name, const std::wstring& file, JobSettings& settings,
                      bool new_set, bool read_only);

    ui::ListBox& list() { return *list_; }

protected:
    void on_init_dialog() override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    void on_ok() override;

private:
    void on_new_set();
    void on_view_set();
    void on_edit_set();
    void on_copy_set();
    void on_delete_sets();
    void on_double_click();
    bool may_manage() const;

    ui::ListBox* list_;
    bool single_selection_ = false;
};

// Load Job Set's picker (JobSetPicker.h): the dialog as a picker, without a
// window under it; true with the picked set's settings.
bool pick_named_job_set(QWidget* owner, JobSettings& settings);
