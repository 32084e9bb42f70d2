/*
 * Runs the install from inside a dialog and shows its report there. The first showEvent puts up a
 * provisional text, calls install_fix and replaces the text with the report; worked_ and refused_
 * then tell the caller, through installed(), whether the install ran.
 */
#include "InstallDialog.h"

#include "FileMoves.h"

#include "platform/Unicode.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mendrel {

InstallDialog::InstallDialog(std::string install_folder, bool redorudar_build,
                             const InstallerServices& services, QWidget* parent)
    : ui::Dialog(parent), install_folder_(std::move(install_folder)),
      redorudar_build_(redorudar_build), services_(services), edit_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Mendrel 3.1.1"));
    edit_->setReadOnly(true);
    edit_->setFrameShape(QFrame::StyledPanel);
    edit_->setMinimumSize(500, 210);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    add_control(id_report, edit_);
    add_control(id_ok_button, ok);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
}

void InstallDialog::on_command(int id) {
    if (id == id_ok_button)
        end_dialog(ui::id_ok);
    else
        ui::Dialog::on_command(id);
}

// The report's lines end in CR LF; the edit takes LF alone.
void InstallDialog::show_report(const std::string& text) {
    std::string lines;
    for (char c : text)
        if (c != '\r')
            lines += c;
    controls().set_text(id_report, platform::from_utf8(lines));
    // Draws the text at once. The install blocks the event loop, so a queued update would not
    // appear until the work was over.
    edit_->repaint();
}

void InstallDialog::showEvent(QShowEvent* event) {
    ui::Dialog::showEvent(event);
    if (worked_)
        return;
    // Set before the work starts, so a further show event cannot begin a second install.
    worked_ = true;
    show_report(moving_files_text);
    // report_ keeps the text as returned; show_report drops the CRs from its own copy only.
    report_ = install_fix(install_folder_, redorudar_build_, services_, &refused_);
    show_report(report_);
}

} // namespace mendrel
