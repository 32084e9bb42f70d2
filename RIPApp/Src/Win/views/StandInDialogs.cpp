#include "Win/views/StandInDialogs.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/AppStrings.h"
#include "foundation/TextCatalogue.h"
#include "printers/Printer.h"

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

bool run_printer_settings_stand_in(QWidget* owner, bool new_printer, Printer& printer, bool checked_out) {
    FormDialog dialog(owner, new_printer ? L"New Printer" : L"Printer Settings");
    QLineEdit* name = dialog.add_line(L"Printer name", printer.get_name(), true);
    QCheckBox* active = dialog.add_check(L"Active", printer.is_active());
    // A listed printer open here may be shared by one print pipeline.
    const bool shared = !new_printer && checked_out;
    if (shared)
        printer.set_use_limit(2);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (shared)
        printer.set_use_limit(0);
    if (!accepted)
        return false;
    printer.set_name(name->text().toStdWString());
    printer.set_active(active->isChecked());
    return true;
}

void show_dialog_not_built(QWidget* owner, const std::wstring& dialog_name) {
    ui::message_box(owner, dialog_name + L" is not available in this version of the server.", L"",
                    {ui::Buttons::ok, ui::Icon::information, 0});
}
