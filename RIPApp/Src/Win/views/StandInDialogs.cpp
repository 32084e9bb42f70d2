#include "Win/views/StandInDialogs.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/AppStrings.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A form of rows over OK and Cancel.
class FormDialog : public QDialog {
public:
    FormDialog(QWidget* owner, const std::wstring& title) : QDialog(owner), form_(new QFormLayout) {
        setWindowTitle(QString::fromStdWString(title));
        auto* outer = new QVBoxLayout(this);
        outer->addLayout(form_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        outer->addWidget(buttons);
    }
    QLineEdit* add_line(const wchar_t* label, const std::wstring& value, bool editable) {
        auto* edit = new QLineEdit(QString::fromStdWString(value), this);
        edit->setObjectName(QString::fromWCharArray(label));
        edit->setReadOnly(!editable);
        form_->addRow(QString::fromWCharArray(label), edit);
        return edit;
    }
    QCheckBox* add_check(const wchar_t* label, bool value) {
        auto* box = new QCheckBox(QString::fromWCharArray(label), this);
        box->setChecked(value);
        form_->addRow(box);
        return box;
    }

private:
    QFormLayout* form_;
};

} // namespace

bool run_system_preferences_stand_in(QWidget* owner, bool& individual_seps) {
    FormDialog dialog(owner, L"System Preferences");
    QCheckBox* seps = dialog.add_check(L"Print separations individually", individual_seps);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    individual_seps = seps->isChecked();
    return true;
}

bool ask_role_password(QWidget* owner, int32_t role) {
    FormDialog dialog(owner, get_role_name(role));
    QLineEdit* password = dialog.add_line(L"Password", L"", true);
    password->setEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (get_roles().check_password(role, password->text().toStdWString()))
        return true;
    ui::message_box(owner, L"The password is not correct.", L"", {ui::Buttons::ok, ui::Icon::warning, 0});
    return false;
}

void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name) {
    ui::message_box(owner, dialog_name + L" is not available in this version of the server.", L"",
                    {ui::Buttons::ok, ui::Icon::information, 0});
}
