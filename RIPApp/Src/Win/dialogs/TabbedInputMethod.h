#pragma once
// TabbedInputMethod: the job-settings dialog of one input method (a hot
// folder or a spooler). Above the sheet: the input's name (editable with
// the right to edit job parameters), its type, its information (a hot
// folder's folder, red while the folder is not there), "&Active" and "More
// Options", the plug-in's own dialog. The sheet edits the settings the
// input's jobs get.
//
// The input and the input list: an existing input arrives checked out of
// the list and leaves it through OK (renamed when the name changed, its
// settings and switch stored, checked back in and the list saved), Delete
// (closed and removed) or Cancel (its check-out undone); a new input joins
// the list only through OK and otherwise stays the caller's. The input
// list's failures are shown and logged and do not keep the dialog open; a
// refused name does (empty, text 951; taken, text 946; a spooler's name as
// its check says).
//
// User-interface thread only.

#include "Win/dialogs/WinTabbedJobDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class CStaticFilespec;
class InputList;
class QCheckBox;
class QLineEdit;

namespace input_dialog_id {
constexpr int active = 1023;
constexpr int name_label = 1025;
constexpr int type = 1332;
constexpr int more_options = 1333;
constexpr int info = 1334;
constexpr int delete_button = 1335;
constexpr int name = 1379;
} // namespace input_dialog_id

class TabbedInputMethod : public WinTabbedJobDialog {
public:
    static constexpr int max_name = 64;

    TabbedInputMethod(QWidget* parent, InputMethod& method, bool is_new);

    void check_in();
    void delete_input();
    void undo_checkout();
    void show_change_report() override { show_titled_change_report(); }

    // The information line: its text as set and its colour.
    CStaticFilespec& info_line() { return *info_; }
    // Whether the dialog still holds the input (not yet given to the list).
    bool holds_input() const { return held_ != nullptr; }

protected:
    void on_init_dialog() override;
    void on_ok() override;
    void on_cancel() override;
    void on_command(int id) override;
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    void on_more_options();
    void on_delete();
    bool is_folder_input() const;
    bool is_spooler_input() const;
    // The folder of a folder input, without its trailing separator.
    std::wstring folder() const;
    // Focuses the name edit with its text selected.
    void refuse_name();
    // Hands the input to the list through step, once; the list's failure
    // told with failure_text (0: only logged).
    void give_to_list(const std::function<void(InputList&, InputMethod*&)>& step,
                      int32_t failure_text);

    QLineEdit* name_edit_;
    CStaticFilespec* info_;
    QCheckBox* active_box_;
    std::wstring name_;
    std::wstring name_label_;
    std::wstring type_;
    std::wstring info_text_;
    int active_ = 0;
    QWidget* parent_;
    InputMethod* held_;
};
