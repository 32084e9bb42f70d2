#pragma once
// CSepsDialog: the "Separation Management" dialog, in which the operator
// chooses a spot-colour library of the libraries folder (ColorLibraryFolder.h),
// makes and deletes libraries, imports colours from a text file and exports
// the library to one, and makes, edits (CSepsEditor.h), copies and deletes
// the colours of the library.
//
// The dialog holds one library object, made by the first selection and
// emptied and loaded again by every later one. Every change is written to
// the library's file at once and the library read back from it, so the list
// shows what the file holds; closing writes nothing. A load, save, make,
// delete, import or export that fails is told in a box over the dialog.
//
// Locked PANTONE libraries whose file name holds "Bond" are listed under the
// catalogue's display names; other locked PANTONE files are not listed. A
// locked library can only be looked at; a read-only file can be looked at
// and exported. Without the role's spot-colour right the operator may choose
// libraries, export, and open a colour in the editor, which then changes
// nothing.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ColorLibrary;
class CustomColor;

namespace ui {
class ListBox;
}

namespace seps_dialog_id {
constexpr int library_list = 1052;
constexpr int new_library = 1053;
constexpr int delete_library = 1054;
constexpr int import_colors = 1055;
constexpr int export_colors = 1056;
constexpr int new_color = 1057;
constexpr int edit_color = 1058;
constexpr int copy_color = 1059;
constexpr int delete_color = 1060;
constexpr int description = 1061;
constexpr int color_list = 1065;
} // namespace seps_dialog_id

class CSepsDialog : public ui::Dialog {
public:
    // The most colours one Delete Color takes; a larger selection is told.
    static constexpr size_t most_deleted = 1000;
    // How a library file is listed.
    enum class Listing { as_is, coated, uncoated, hidden };

    explicit CSepsDialog(QWidget* parent);
    ~CSepsDialog() override;

    const std::vector<std::wstring>& library_names() const { return names_; }
    const std::wstring& current_library_name() const { return current_; }
    // Null before the first selection and after the dialog ended.
    const ColorLibrary* library() const { return library_.get(); }
    bool is_read_only() const { return read_only_; }
    const std::wstring& description_text() const { return description_; }
    ui::ListBox& colour_list() const { return *colours_; }
    // How often the colour list's filling repainted the dialog.
    int fill_repaints() const { return fill_repaints_; }

    // Whether file_name is a locked PANTONE library and which of the two.
    static Listing CheckPantoneLibrary(const std::wstring& file_name);

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void on_command(int id) override;
    void on_selection_change(int id) override;
    void on_ok() override;
    void on_cancel() override;

private:
    void lay_out();
    void FillLibraryList(const std::wstring& name_to_select);
    std::wstring GetLibraryFileName(const std::wstring& display_name) const;
    void SelectLibrary(const std::wstring& display_name);
    void UpdateButtons();
    void OnNewLibrary();
    void OnDeleteLibrary();
    void OnImportColors();
    void OnExportColors();
    void OnNewColor();
    void OnEditColor();
    void OnCopyColor();
    void OnDeleteColor();
    void OnSelchangeLibrary();
    void OnDblclkColors();
    void OpenEditor(CustomColor& color, bool is_new);
    // Writes the library to its file, tells a failure, and reads it back.
    void save_and_reselect();
    // The colour list's current entry, -1 for none.
    int current_colour() const;
    bool is_locked() const;
    void tell(const std::wstring& text);

    std::vector<std::wstring> names_;
    std::unique_ptr<ColorLibrary> library_;
    std::wstring current_;
    std::wstring coated_file_;
    std::wstring uncoated_file_;
    std::wstring description_;
    const bool editing_right_;
    bool read_only_ = false;
    int fill_repaints_ = 0;
    ui::ListBox* colours_ = nullptr;
};
