#include "Win/layer/FileChooser.h"

#include "Win/layer/FileFilter.h"

#include <QFileDialog>

namespace ui {
namespace {

FileChooser& chooser() {
    static FileChooser handler;
    return handler;
}

} // namespace

void set_file_chooser(FileChooser handler) {
    chooser() = std::move(handler);
}

std::wstring choose_file(QWidget* owner, const FileQuestion& question) {
    if (chooser())
        return chooser()(owner, question);
    const QString filter = file_dialog_filter(question.filter);
    // Both dialogs of the toolkit check what the platform's flags ask for:
    // an open needs an existing file, a save asks before writing over one.
    const QString path =
        question.save ? QFileDialog::getSaveFileName(
                            owner, {}, QString::fromStdWString(question.proposed_name), filter)
                      : QFileDialog::getOpenFileName(owner, {}, {}, filter);
    return path.toStdWString();
}

} // namespace ui
