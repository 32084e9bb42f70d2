/*
 * Builds a prompt with one field in code and binds that field by control id. The constructor
 * registers the field and both buttons with the base dialog; do_data_exchange then uses the same
 * id to link the field with text_, which GetText returns. The title is set in on_init_dialog and
 * the focus in showEvent, each after the base has done its part.
 */
#include "Win/views/CSinglePrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets have this dialog as parent, so Qt deletes them with it and edit_ needs no delete.
CSinglePrompt::CSinglePrompt(QWidget* parent, std::wstring caption)
    : ui::Dialog(parent), caption_(std::move(caption)), edit_(new QLineEdit(this)) {
    // The question stands over the field too: a title bar may cut it, and it
    // names the field for screen readers.
    auto* label = new QLabel(QString::fromStdWString(caption_), this);
    label->setWordWrap(true);
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    add_control(id_text, edit_);
    add_control(ui::id_ok, ok);
    add_control(ui::id_cancel, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    edit_->setMinimumWidth(240);
}

void CSinglePrompt::on_init_dialog() {
    ui::Dialog::on_init_dialog();
    setWindowTitle(QString::fromStdWString(caption_));
}

void CSinglePrompt::do_data_exchange(ui::DataExchange& dx) {
    dx.text(id_text, text_);
    dx.max_chars(id_text, text_, max_characters);
}

void CSinglePrompt::showEvent(QShowEvent* event) {
    ui::Dialog::showEvent(event);
    controls().focus(id_text);
}
