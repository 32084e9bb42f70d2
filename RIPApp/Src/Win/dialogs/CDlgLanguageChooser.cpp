/*
 * Fills its list from the caller's vector only when it opens, so that vector must still exist
 * then. A double click is routed into on_ok, which stores the position and text before it ends the
 * dialog, so both can be read afterwards.
 */
#include "Win/dialogs/CDlgLanguageChooser.h"

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/ListBox.h"

#include <QPushButton>

CDlgLanguageChooser::CDlgLanguageChooser(QWidget* parent,
                                         const std::vector<std::wstring>& languages)
    : ui::Dialog(parent), list_(new ui::ListBox(nullptr, {false, false})), languages_(languages) {
    setObjectName(QStringLiteral("dialog 232"));
    setWindowTitle(QStringLiteral("Choose a Language"));
    const ui::DialogTemplate layout(*this, 150, 112);
    add_control(language_chooser_id::list, layout.place(list_, 10, 8, 130, 76));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    add_control(ui::id_ok, layout.place(ok, 18, 92, 50, 14));
    add_control(language_chooser_id::cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 82, 92, 50, 14));
    list_->set_double_clicked([this] { on_ok(); });
}

void CDlgLanguageChooser::on_init_dialog() {
    for (const std::wstring& name : languages_)
        list_->add_string(name);
    list_->set_cur_sel(0);
    list_->setFocus(Qt::OtherFocusReason);
}

void CDlgLanguageChooser::on_command(int id) {
    // This Cancel button carries the dialog's own id, so its press is turned into on_cancel here;
    // other ids go to the base class.
    if (id == language_chooser_id::cancel)
        on_cancel();
    else
        ui::Dialog::on_command(id);
}

void CDlgLanguageChooser::on_ok() {
    const int index = list_->get_cur_sel();
    // Without a selection the dialog stays open and chosen_index_ keeps its -1.
    if (index < 0)
        return;
    chosen_index_ = index;
    chosen_name_ = list_->get_text(index);
    end_dialog(ui::id_ok);
}
