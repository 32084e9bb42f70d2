#pragma once
// CPathDialog: the folder browser of the Browse buttons. A tree of the
// folders with an edit box above it in which a path can be typed; choosing a
// folder in the tree puts its path in the box. OK takes the box's path
// through ValidatePath (PathCheck.h): a bad form or a folder that cannot be
// made is refused with a warning and the box keeps the focus; a missing
// folder is made, every missing level, when the user says so. OK is enabled
// only while the box holds a path.
//
// Texts: the caption (or catalogue text 642), the title above the tree (or
// catalogue text 462), the buttons' texts 640 and 641 when not empty.
//
// User-interface thread only.

#include <QDialog>

#include <string>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class CPathDialog : public QDialog {
public:
    static constexpr int id_tree = 14145;
    static constexpr int id_edit = 14148;

    // Any of the texts may be null; without an initial path the browser
    // starts at the current folder.
    CPathDialog(const wchar_t* caption, const wchar_t* title, const wchar_t* initial_path,
                QWidget* owner);

    // 1 when a folder was accepted, -1 otherwise.
    virtual int DoModal();
    std::wstring GetPathName() const { return chosen_; }

    QLineEdit* edit_box() const { return edit_; }
    QPushButton* ok_button() const { return ok_; }
    QTreeView* tree() const { return tree_; }
    // Selects the folder in the tree as a click would.
    void select_folder(const std::wstring& path);

private:
    void on_selection_changed();
    void on_edit_changed();
    void on_ok();

    QFileSystemModel* model_;
    QTreeView* tree_;
    QLineEdit* edit_;
    QLabel* status_;
    QPushButton* ok_;
    std::wstring chosen_;
    bool accepted_ = false;
};
