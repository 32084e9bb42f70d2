/*
 * Lets the user pick a folder from a tree or type its path, with the edit box as the meeting
 * point: a tree selection writes its path into the box, the box's change signal copies it to
 * chosen_, and OK reads the box once more and validates it. Only a path that passes sets
 * accepted_, from which DoModal takes its result.
 */
#include "Win/views/CPathDialog.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/PathCheck.h"
#include "foundation/TextCatalogue.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr uint32_t text_default_title = 462;
constexpr uint32_t text_ok = 640;
constexpr uint32_t text_cancel = 641;
constexpr uint32_t text_default_caption = 642;
constexpr int max_path_characters = 260;

// Only null falls back to the catalogue; an empty text given by the caller is shown empty.
QString text_or(const wchar_t* given, uint32_t id) {
    return QString::fromStdWString(given != nullptr ? std::wstring(given) : get_text(id));
}

} // namespace

CPathDialog::CPathDialog(const wchar_t* caption, const wchar_t* title, const wchar_t* initial_path,
                         QWidget* owner)
    : QDialog(owner), model_(new QFileSystemModel(this)), tree_(new QTreeView(this)),
      edit_(new QLineEdit(this)), status_(new QLabel(this)) {
    setWindowTitle(text_or(caption, text_default_caption));
    auto* heading = new QLabel(text_or(title, text_default_title), this);
    // The limit holds for paths set from code as well: the edit cuts longer ones.
    edit_->setMaxLength(max_path_characters);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QStringLiteral("/"));
    tree_->setModel(model_);
    // Column 0 holds the folder names; the model's further columns, such as size and date, are
    // hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    status_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // An empty catalogue text leaves the button its standard label.
    if (const std::wstring ok = get_text(text_ok); !ok.empty())
        ok_->setText(QString::fromStdWString(ok));
    if (const std::wstring cancel_text = get_text(text_cancel); !cancel_text.empty())
        cancel->setText(QString::fromStdWString(cancel_text));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(status_);
    layout->addWidget(edit_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);
    resize(420, 460);

    // The tree gets its selection model from setModel, so this connection has to come after that
    // call.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { on_selection_changed(); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { on_edit_changed(); });
    connect(ok_, &QPushButton::clicked, this, [this] { on_ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QString start =
        initial_path != nullptr ? QString::fromStdWString(initial_path) : QDir::currentPath();
    // Selecting first makes the tree write its own form of the path into the box; setting the text
    // afterwards puts the caller's form back. "C:\Jobs" would otherwise read "C:/Jobs".
    select_folder(start.toStdWString());
    edit_->setText(start);
}

void CPathDialog::select_folder(const std::wstring& path) {
    const QModelIndex index = model_->index(QString::fromStdWString(path));
    // A path the model does not find leaves the selection, and with it the box, unchanged.
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

int CPathDialog::DoModal() {
    // Cleared on each run, so an earlier acceptance does not count for a later one that is
    // cancelled.
    accepted_ = false;
    exec();
    return accepted_ ? 1 : -1;
}

void CPathDialog::on_selection_changed() {
    // Without a current folder the path is empty, which disables OK and empties the box.
    const QString path = model_->filePath(tree_->currentIndex());
    ok_->setEnabled(!path.isEmpty());
    status_->setText(path);
    edit_->setText(path);
}

void CPathDialog::on_edit_changed() {
    // This follows the box even if the dialog is then cancelled, so GetPathName means an accepted
    // folder only when DoModal returned 1.
    chosen_ = edit_->text().toStdWString();
    ok_->setEnabled(!chosen_.empty());
}

void CPathDialog::on_ok() {
    chosen_ = edit_->text().toStdWString();
    // Both prompts use the dialog as their owner and run while ValidatePath waits; the second
    // returns true for Yes alone.
    const PathPrompts prompts{
        [this](const std::wstring& text) {
            ui::message_box(this, text, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
        },
        [this](const std::wstring& text) {
            return ui::message_box(this, text, L"", {ui::Buttons::yes_no, ui::Icon::warning, 0}) ==
                   ui::Answer::yes;
        }};
    if (ValidatePath(chosen_, prompts)) {
        accepted_ = true;
        accept();
    } else {
        edit_->setFocus();
    }
}
