/*
 * Runs a file dialog whose subclass can follow and refuse the user's choice. do_modal calls
 * on_init_dialog and then blocks in exec. Meanwhile picks in the list and typed names both go
 * through name_changed, which drops repeats by comparing with the last path told. OK arrives in
 * accept, which tells the final name, lets on_file_name_ok refuse it, and records the path before
 * the toolkit's own acceptance.
 */
#include "Win/layer/FileDialog.h"

#include "Win/layer/Dialog.h"
#include "Win/layer/FileFilter.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

namespace ui {

FileDialog::FileDialog(QWidget* parent, Mode mode, const std::wstring& title,
                       const std::wstring& default_extension, const std::wstring& filter)
    : QFileDialog(parent), panel_(new QWidget(this)) {
    // The desktop's own dialog takes no controls of ours.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode == Mode::save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(mode == Mode::save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setWindowTitle(QString::fromStdWString(title));
    QString extension = QString::fromStdWString(default_extension);
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    setDefaultSuffix(extension);
    setNameFilter(file_dialog_filter(filter));
    // The layout and the name edit searched for below belong to the toolkit's own form, so the
    // native dialog must be switched off before this point. The panel takes a new bottom row
    // across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel_, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { name_changed(path.toStdWString()); });
    // A name typed is a choice too; it is told when it names a file.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textEdited, this, [this] {
            // A half-typed name that matches no file is not told here; accept tells it if the user
            // confirms it.
            const std::wstring path = typed_path();
            if (QFileInfo(QString::fromStdWString(path)).isFile())
                name_changed(path);
        });
}

int FileDialog::do_modal() {
    on_init_dialog();
    return exec() == QDialog::Accepted ? id_ok : id_cancel;
}

void FileDialog::set_file_name(const std::wstring& name) {
    selectFile(QString::fromStdWString(name));
}

void FileDialog::choose_file(const std::wstring& path) {
    selectFile(QString::fromStdWString(path));
    // selectFile may signal the same path itself; name_changed then drops the second telling.
    name_changed(path);
}

void FileDialog::add_control(int id, QWidget* control) {
    controls_.add(id, control);
    connect_control(
        this, id, control, [this](int i) { on_command(i); }, [](int) {});
}

std::wstring FileDialog::typed_path() const {
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? std::wstring() : chosen.front().toStdWString();
}

void FileDialog::name_changed(const std::wstring& path) {
    // told_any_ keeps "nothing told yet" apart from an empty path told, so a first empty path
    // still reaches the handler.
    if (told_any_ && path == told_)
        return;
    told_any_ = true;
    told_ = path;
    on_file_name_change(path);
}

void FileDialog::accept() {
    const std::wstring path = typed_path();
    // A folder is opened, not chosen.
    if (!path.empty() && !QFileInfo(QString::fromStdWString(path)).isDir()) {
        name_changed(path);
        // Returning without the base accept leaves exec running, so the dialog stays open.
        if (on_file_name_ok(path))
            return;
    }
    // Set before the base class decides, so it can hold a folder or a file whose overwriting was
    // declined. It counts as the choice only once do_modal has answered id_ok.
    path_ = path;
    QFileDialog::accept();
}

} // namespace ui
