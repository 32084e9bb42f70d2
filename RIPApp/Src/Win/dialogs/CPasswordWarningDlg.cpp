/*
 * Lays out a read-only text box and two buttons, and fills the box from the text catalogue only
 * when the dialog is initialised.
 */
#include "Win/dialogs/CPasswordWarningDlg.h"

#include "Win/layer/DialogTemplate.h"
#include "foundation/TextCatalogue.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr uint32_t warning_text = 878;

} // namespace

CPasswordWarningDlg::CPasswordWarningDlg(QWidget* parent) : ui::Dialog(parent) {
    setObjectName(QStringLiteral("dialog 569"));
    setWindowTitle(QStringLiteral("Password Warning"));
    const ui::DialogTemplate layout(*this, 220, 112);
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    add_control(password_warning_id::warning, layout.place(text, 10, 8, 200, 72));
    auto* proceed = new QPushButton(QStringLiteral("Continue"));
    proceed->setDefault(true);
    // The roles page goes on with enabling roles only when do_modal returns id_ok, so Continue has
    // to carry that id and Cancel a different one.
    add_control(ui::id_ok, layout.place(proceed, 50, 90, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 120, 90, 50, 14));
}

void CPasswordWarningDlg::on_init_dialog() {
    controls().set_text(password_warning_id::warning, get_text(warning_text));
}
