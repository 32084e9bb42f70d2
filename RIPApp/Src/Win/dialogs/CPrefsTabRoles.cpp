/*
 * Edits a copy of the program's roles and writes it back only when the page is applied. init_page
 * takes the copy, the combo boxes use the role number as their index, and a new password goes into
 * the copy alone until apply_page transfers the verifiers. Switching roles on asks for
 * confirmation first. check_page has to run before apply_page so that the mode and start role
 * members hold what the controls show.
 */
#include "Win/dialogs/CPrefsTabRoles.h"

#include "Win/dialogs/CChangePasswordDlg.h"
#include "Win/dialogs/CPasswordWarningDlg.h"
#include "Win/layer/ComboBox.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace prefs_roles_id;

constexpr int page_template = 541;
constexpr int guest_role = 2;
constexpr int operator_role = 1;

} // namespace

CPrefsTabRoles::CPrefsTabRoles() : PrefsPage(page_template, L"Roles", 276, 150) {
    group(L"Roles", 7, 6, 262, 40);
    place(always_administrator, new QRadioButton(QStringLiteral("Always run as Administrator")), 14,
          18, 200, 10);
    place(enable_roles, new QRadioButton(QStringLiteral("Enable Roles")), 14, 30, 200, 10);
    label(L"Start the server as:", 14, 60, 80, 8);
    place(start_role, new ui::ComboBox, 96, 58, 100, 12);
    label(L"Password for:", 14, 80, 80, 8);
    place(password_role, new ui::ComboBox, 96, 78, 100, 12);
    place(change_password, new QPushButton(QStringLiteral("Change Password ...")), 96, 96, 100, 14);
}

void CPrefsTabRoles::init_page() {
    edited_ = get_roles();
    roles_mode_ = edited_.get_passwords_enabled() ? 1 : 0;
    start_role_ = edited_.get_default_role();
    password_role_ = operator_role;
    ui::ControlMap& c = controls();
    for (int32_t role = 0; role < 3; ++role)
        c.add_item(start_role, get_role_name(role));
    // Role 2 can be chosen as the start role but has no entry here, as this page sets passwords
    // for roles 0 and 1 only.
    for (int32_t role = 0; role < 2; ++role)
        c.add_item(password_role, get_role_name(role));
    update_data(false);
    enable_role_controls(roles_mode_ == 1);
}

void CPrefsTabRoles::do_data_exchange(ui::DataExchange& dx) {
    dx.radio({always_administrator, enable_roles}, roles_mode_);
    dx.selection(start_role, start_role_);
    dx.selection(password_role, password_role_);
}

void CPrefsTabRoles::enable_role_controls(bool on) {
    ui::ControlMap& c = controls();
    for (int id : {start_role, password_role, change_password})
        c.enable(id, on);
    // A negative index means nothing is selected; a default is put in so that the next exchange
    // reads a real role number.
    if (c.get_selection(start_role) < 0)
        c.set_selection(start_role, guest_role);
    if (c.get_selection(password_role) < 0)
        c.set_selection(password_role, operator_role);
}

void CPrefsTabRoles::on_command(int id) {
    ui::ControlMap& c = controls();
    if (id == enable_roles) {
        // roles_mode_ still holds the value of the last exchange, not of this click, so the
        // warning comes up only when going from off to on. The dialog is the last operand and
        // opens only if the first two conditions hold.
        if (roles_mode_ == 0 && c.get_check(enable_roles) == 1 &&
            CPasswordWarningDlg(this).do_modal() != ui::id_ok) {
            enable_role_controls(false);
            // Checking one radio button of the pair clears the other.
            c.set_check(always_administrator, 1);
            c.set_check(enable_roles, 0);
            c.focus(always_administrator);
            return;
        }
        enable_role_controls(true);
    } else if (id == always_administrator) {
        enable_role_controls(false);
    } else if (id == change_password) {
        // Brings password_role_ up to date, as it decides below whose password is set.
        if (!update_data(true))
            return;
        CChangePasswordDlg dialog(nullptr);
        if (dialog.do_modal() == ui::id_ok) {
            // Making the verifier takes a moment on purpose.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            edited_.set_password(password_role_, dialog.take_password());
            QApplication::restoreOverrideCursor();
        }
        c.focus(password_role);
    }
}

bool CPrefsTabRoles::check_page() {
    return !was_shown() || update_data(true);
}

void CPrefsTabRoles::apply_page() {
    if (!was_shown())
        return;
    CRoles& roles = get_roles();
    roles.set_passwords_enabled(roles_mode_ == 1);
    roles.set_default_role(start_role_);
    // Both verifiers are copied, changed or not; an untouched one is the value init_page took.
    for (int32_t role = 0; role < 2; ++role)
        roles.set_password_verifier(role, edited_.get_password_verifier(role));
}
