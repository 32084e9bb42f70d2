/*
 * Shows the installed CID fonts and lets Start run another dialog over this one through the
 * replaceable run_download. The list is rebuilt when that call returns, so run_download must block
 * until its work is done.
 */
#include "Win/dialogs/CDownloadCIDFontDlg.h"

#include "Win/dialogs/CCIDProcessDlg.h"
#include "Win/dialogs/CidFontFolder.h"
#include "Win/layer/ListBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CDownloadCIDFontDlg::CDownloadCIDFontDlg(QWidget* parent)
    : ui::Dialog(parent), fonts_(new ui::ListBox(this)) {
    setWindowTitle(QStringLiteral("Download CID Font"));
    // Set in the constructor so that a caller can put another function in its place before Start
    // is pressed.
    run_download = [](QWidget* owner) { CCIDProcessDlg(owner).do_modal(); };

    auto* heading = new QLabel(QStringLiteral("Installed CID Fonts:"), this);
    auto* hint = new QLabel(QStringLiteral("To add or remove a CID \n Font, press 'start'"), this);
    auto* start = new QPushButton(QStringLiteral("Start"), this);
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    start->setDefault(true);
    start->setAutoDefault(true);
    fonts_->setMinimumSize(220, 160);
    add_control(id_fonts, fonts_);
    add_control(id_start, start);
    add_control(id_close, close);

    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0);
    layout->addWidget(fonts_, 1, 0, 4, 1);
    layout->addWidget(hint, 1, 1);
    layout->addWidget(start, 2, 1);
    layout->addWidget(close, 3, 1);
    layout->setRowStretch(4, 1);
}

void CDownloadCIDFontDlg::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    fill_font_list();
}

void CDownloadCIDFontDlg::fill_font_list() {
    // Emptied first because this runs again after each download; otherwise the names already
    // listed would appear twice.
    fonts_->reset_content();
    for (const std::wstring& name : installed_cid_fonts())
        fonts_->add_string(name);
    if (fonts_->get_count() > 0)
        fonts_->set_cur_sel(0);
    fonts_->repaint();
}

void CDownloadCIDFontDlg::on_command(int id) {
    switch (id) {
    case id_start:
        // The refill relies on this call being modal: a function that returned early would leave
        // the old fonts on show.
        run_download(this);
        fill_font_list();
        break;
    case id_close:
        end_dialog(ui::id_ok);
        break;
    default:
        ui::Dialog::on_command(id);
    }
}
