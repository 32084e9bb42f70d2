/*
 * Takes a password typed twice and closes with OK when both entries match. The texts move between
 * the edits and the two members through update_data, which uses do_data_exchange in both
 * directions. After OK the password stays in its member until the caller collects it.
 */
#include "Win/dialogs/CChangePasswordDlg.h"

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "foundation/TextCatalogue.h"

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

using namespace change_password_id;

constexpr uint32_t entries_differ_text = 876;

} // namespace

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent) : ui::Dialog(parent) {
    setObjectName(QStringLiteral("dialog 539"));
    setWindowTitle(QStringLiteral("Change Password"));
    const ui::DialogTemplate layout(*this, 186, 70);
    layout.label(L"New password:", 10, 12, 68, 8);
    layout.label(L"Re-type password:", 10, 30, 68, 8);
    for (const auto& [id, top] :
         {std::pair{change_password_id::new_password, 10}, std::pair{retyped, 28}}) {
        auto* edit = new QLineEdit;
        edit->setEchoMode(QLineEdit::Password);
        add_control(id, layout.place(edit, 80, top, 96, 13));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, layout.place(ok, 36, 50, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 100, 50, 50, 14));
}

void CChangePasswordDlg::on_init_dialog() {
    controls().set_text_limit(change_password_id::new_password, max_characters);
    controls().set_text_limit(retyped, max_characters);
    // False copies from the members to the edits, so both fields start with the members' text.
    update_data(false);
    controls().focus(change_password_id::new_password);
}

void CChangePasswordDlg::do_data_exchange(ui::DataExchange& dx) {
    dx.text(change_password_id::new_password, new_password_);
    dx.text(retyped, retyped_);
}

// The members are emptied first, because update_data(false) then carries their empty text into the
// edits.
void CChangePasswordDlg::clear_entries() {
    new_password_.clear();
    retyped_.clear();
    update_data(false);
}

void CChangePasswordDlg::on_ok() {
    if (!update_data(true))
        return;
    // After a mismatch neither entry can be taken as the intended one, so both are typed again
    // from the first field.
    if (new_password_ != retyped_) {
        ui::message_box(this, get_text(entries_differ_text), L"",
                        {ui::Buttons::ok, ui::Icon::error, 0});
        clear_entries();
        controls().focus(change_password_id::new_password);
        return;
    }
    // The second copy has served its purpose with the comparison; new_password_ is kept for
    // take_password.
    retyped_.clear();
    // The edits keep no copy once the dialog has its answer.
    controls().set_text(change_password_id::new_password, L"");
    controls().set_text(retyped, L"");
    end_dialog(ui::id_ok);
}

// The exchange hands over the text and leaves an empty string, so a second call returns an empty
// password.
std::wstring CChangePasswordDlg::take_password() {
    return std::exchange(new_password_, {});
}
