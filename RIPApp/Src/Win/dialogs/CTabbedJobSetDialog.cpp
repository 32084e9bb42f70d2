/*
 * Builds the frame for editing a named job set and leaves the pages and the settings copy to
 * WinTabbedJobDialog. The constructor places the controls, sets the mode flags, hands over the
 * settings and then adds the pages; on_ok saves the page in front and closes.
 */
#include "Win/dialogs/CTabbedJobSetDialog.h"

#include "Win/dialogs/WinRIPPropertyPage.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int job_set_template = 238;

} // namespace

CTabbedJobSetDialog::CTabbedJobSetDialog(QWidget* parent, const JobSettings& settings, bool new_set,
                                         bool read_only)
    : WinTabbedJobDialog(job_set_template, 299, 269, parent, nullptr) {
    setWindowTitle(QStringLiteral("Named Job Set"));
    place_label(L"Job Set:", 7, 7, 36, 8);
    place(job_set_dialog_id::set_name, new QLabel(this), 45, 7, 245, 8);
    auto* placeholder = new QWidget(this);
    place(job_dialog_id::sheet_placeholder, placeholder, 7, 21, 285, 219);
    placeholder->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ui::id_ok, ok, 186, 248, 50, 14);
    place(ui::id_cancel, new QPushButton(QStringLiteral("Cancel"), this), 242, 248, 50, 14);

    new_job_ = new_set;
    read_only_ = read_only;
    // There is no job behind a set, hence the null; the settings alone feed the pages.
    set_job(nullptr, &settings);
    add_job_pages();
}

void CTabbedJobSetDialog::do_data_exchange(ui::DataExchange& dx) {
    dx.text(job_set_dialog_id::set_name, set_name);
}

void CTabbedJobSetDialog::on_init_dialog() {
    WinTabbedJobDialog::on_init_dialog();
    if (read_only_)
        controls().enable(ui::id_ok, false);
}

void CTabbedJobSetDialog::on_ok() {
    // A page that refuses to save keeps the dialog open; having no active page does not prevent
    // closing.
    if (WinRIPPropertyPage* page = active_page(); page != nullptr && !page->save_page())
        return;
    end_dialog(ui::id_ok);
}
