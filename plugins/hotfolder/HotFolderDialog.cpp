/*
 * Shows a modal dialog filled from the caller's settings and writes them back only once it has
 * been accepted. Until then the edits live in the widgets alone, so cancelling leaves the settings
 * as they were. OK does not close the dialog directly: it goes through a chain of checks, from an
 * empty path to a missing folder to the server's own check, and each one that fails returns with
 * the dialog still open and the typed text in place.
 */
#include "HotFolderDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace hot_folder {

namespace {

class SettingsDialog : public QDialog {
public:
    SettingsDialog(QWidget* parent, const Settings& settings, HvCheckCallback check)
        : QDialog(parent), check_(check),
          folder_(new QLineEdit(QString::fromStdWString(settings.folder))),
          keep_(new QCheckBox(
              QStringLiteral("&Keep input files (moved to the \"Processed\" folder)"))) {
        setWindowTitle(QStringLiteral("Hot Folder"));
        folder_->setObjectName(QStringLiteral("folder"));
        folder_->setMinimumWidth(320);
        keep_->setObjectName(QStringLiteral("keep"));
        // The box is the inverse of the setting: remove_input true shows it unchecked, and keep()
        // is negated again on the way back.
        keep_->setChecked(!settings.remove_input);
        auto* browse = new QPushButton(QStringLiteral("&Browse ..."));
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString chosen = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Hot Folder"), folder_->text());
            // Cancelling the chooser returns an empty string, which must not wipe the typed path.
            if (!chosen.isEmpty())
                folder_->setText(chosen);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(folder_);
        row->addWidget(browse);
        auto* label = new QLabel(QStringLiteral("&Folder:"));
        label->setBuddy(folder_);
        auto* form = new QFormLayout;
        form->addRow(label, row);
        form->addRow(keep_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Connected to on_ok rather than to accept, so that the dialog cannot close before the
        // path has passed.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { on_ok(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Installing this layout makes the widgets in it and in the nested layouts children of the
        // dialog, which deletes them; folder_ and keep_ therefore need no deletion of their own.
        auto* outer = new QVBoxLayout(this);
        outer->addLayout(form);
        outer->addWidget(buttons);
    }

    // Trimmed just as on_ok trims it, so the path stored is the one that was checked: " /jobs/in "
    // gives "/jobs/in" in both.
    std::wstring folder() const { return folder_->text().trimmed().toStdWString(); }
    bool keep() const { return keep_->isChecked(); }

private:
    void on_ok() {
        const QString path = folder_->text().trimmed();
        if (path.isEmpty()) {
            refuse(QStringLiteral("Please choose the folder to watch."));
            return;
        }
        // Comes before the server's check, which is thus asked only about a folder that exists.
        // One created here stays even if that check refuses it or the user then cancels.
        if (!QFileInfo(path).isDir() && !offer_to_make(path))
            return;
        // The server's check shows its own messages over this dialog.
        const std::wstring chosen = path.toStdWString();
        // Without a callback the path is taken as it is. The cast to QWidget* comes first because
        // the handle stands for a widget's address, as edit_settings reads its own parent.
        if (check_ != nullptr &&
            !check_(reinterpret_cast<HvWindow>(static_cast<QWidget*>(this)), chosen.c_str()))
            return;
        accept();
    }

    void refuse(const QString& problem) {
        QMessageBox::warning(this, windowTitle(), problem);
        folder_->setFocus();
    }

    // A folder that is not there yet (the proposed one, on a new server) is
    // made once the operator agrees; false when it is not made.
    bool offer_to_make(const QString& path) {
        // The caller has already ruled out a folder, so whatever exists under this name is
        // something else, such as a regular file, and nothing can be created over it.
        if (QFileInfo::exists(path)) {
            refuse(QStringLiteral("\"%1\" is not a folder.").arg(path));
            return false;
        }
        const auto answer = QMessageBox::question(
            this, windowTitle(),
            QStringLiteral("The folder \"%1\" does not exist. Do you want to create it?")
                .arg(path));
        if (answer != QMessageBox::Yes) {
            folder_->setFocus();
            return false;
        }
        std::error_code error;
        // Missing parent folders are made too. The error_code form reports a file system failure
        // here instead of throwing through Qt's event handling.
        std::filesystem::create_directories(std::filesystem::path(path.toStdWString()), error);
        if (error) {
            refuse(QStringLiteral("The folder \"%1\" could not be created: %2")
                       .arg(path, QString::fromStdString(error.message())));
            return false;
        }
        return true;
    }

    HvCheckCallback check_;
    QLineEdit* folder_;
    QCheckBox* keep_;
};

} // namespace

bool edit_settings(HvWindow parent, Settings& settings, HvCheckCallback check) {
    SettingsDialog dialog(reinterpret_cast<QWidget*>(parent), settings, check);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.folder = dialog.folder();
    settings.remove_input = !dialog.keep();
    return true;
}

} // namespace hot_folder
