#pragma once
// FileDialog: the program's file dialog for opening or saving one file, in
// the toolkit's own form rather than the desktop's, so that a dialog of the
// program can add controls of its own under the file part (its panel) and
// follow what the user does:
//
//   on_init_dialog      once, before the dialog shows
//   on_command(id)      a click on a control added with an id
//   on_file_name_change while browsing: the file now chosen (empty when none);
//                       told once per change, and once more before acceptance
//                       when the name typed differs from the last one told
//   on_file_name_ok     on OK, with the chosen path; true keeps the dialog
//                       open (the choice is refused), false goes on to the
//                       standard acceptance (the overwrite question when saving)
//
// do_modal answers id_ok or id_cancel (Dialog.h). User-interface thread only.

#include "Win/layer/ControlMap.h"

#include <QFileDialog>

#include <string>

namespace ui {

class FileDialog : public QFileDialog {
public:
    enum class Mode { open, save };

    // default_extension with or without its dot (".hva"); filter as the
    // server's texts give it (FileFilter.h).
    FileDialog(QWidget* parent, Mode mode, const std::wstring& title,
               const std::wstring& default_extension, const std::wstring& filter);

    int do_modal();
    // The path chosen, after OK.
    std::wstring get_path_name() const { return path_; }
    // Proposes a file name (in the current folder) or a path.
    void set_file_name(const std::wstring& name);
    // What the user does in browsing: the file picked in the list or typed,
    // told to on_file_name_change as the dialog would.
    void choose_file(const std::wstring& path);

    ControlMap& controls() { return controls_; }
    // Where the controls of the program's own go, under the file part.
    QWidget& panel() { return *panel_; }
    // A button of the panel: its clicks become on_command(id).
    void add_control(int id, QWidget* control);

    // OK, as its button does.
    void accept() override;

protected:
    virtual void on_init_dialog() {}
    virtual void on_command(int /*id*/) {}
    virtual void on_file_name_change(const std::wstring& /*path*/) {}
    virtual bool on_file_name_ok(const std::wstring& /*path*/) { return false; }

private:
    void name_changed(const std::wstring& path);
    std::wstring typed_path() const;

    ControlMap controls_;
    QWidget* panel_;
    std::wstring told_;
    bool told_any_ = false;
    std::wstring path_;
};

} // namespace ui
