/*
 * Asks for a role's password and ends with OK only when the role check accepts it. The role must
 * be set before the dialog runs, since the prompt is chosen on opening, and error_shown_ follows
 * the visibility of the error text so that an edit hides it just once.
 */
#include "Win/dialogs/CEnterPasswordDlg.h"

#include "Win/layer/DialogTemplate.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace enter_password_id;

constexpr uint32_t prompt_texts[] = {874, 875};
constexpr uint32_t wrong_password_text = 877;

} // namespace

CEnterPasswordDlg::CEnterPasswordDlg(QWidget* parent)
    : ui::Dialog(parent), edit_(new QLineEdit), error_label_(new QLabel) {
    setObjectName(QStringLiteral("dialog 540"));
    setWindowTitle(QStringLiteral("Switch Roles"));
    const ui::DialogTemplate layout(*this, 186, 78);
    add_control(prompt, layout.label(L"", 10, 8, 166, 16));
    static_cast<QLabel*>(controls().control(prompt))->setWordWrap(true);
    edit_->setEchoMode(QLineEdit::Password);
    add_control(password, layout.place(edit_, 10, 26, 166, 13));
    error_label_->setWordWrap(true);
    add_control(error, layout.place(error_label_, 10, 42, 166, 10));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, layout.place(ok, 36, 58, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 100, 58, 50, 14));
    connect(edit_, &QLineEdit::textChanged, this, [this] { on_edit_changed(); });
}

void CEnterPasswordDlg::on_init_dialog() {
    QPalette palette = error_label_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    error_label_->setPalette(palette);
    controls().set_text(error, get_text(wrong_password_text));
    controls().show(error, false);
    error_shown_ = false;
    // Role 0 takes text 874; any other value takes 875, so the index stays inside the two-entry
    // table.
    controls().set_text(prompt, get_text(prompt_texts[role == 0 ? 0 : 1]));
    controls().set_text_limit(password, max_characters);
    edit_->setFocus(Qt::OtherFocusReason);
}

void CEnterPasswordDlg::on_edit_changed() {
    if (!error_shown_)
        return;
    controls().show(error, false);
    error_shown_ = false;
}

void CEnterPasswordDlg::on_ok() {
    if (get_roles().check_password(role, edit_->text().toStdWString())) {
        // Wipes the entry before closing, so the password does not stay in the edit while the
        // dialog object lives on.
        edit_->clear();
        end_dialog(ui::id_ok);
        return;
    }
    controls().show(error, true);
    error_shown_ = true;
    edit_->setFocus(Qt::OtherFocusReason);
    // Selecting does not change the text, so textChanged is not emitted and the error stays
    // visible until the user types.
    edit_->selectAll();
}

bool enter_role_password(QWidget* owner, int32_t role) {
    CEnterPasswordDlg dialog(owner);
    // Must come before do_modal, because on_init_dialog reads the role to pick the prompt.
    dialog.role = role;
    return dialog.do_modal() == ui::id_ok;
}
