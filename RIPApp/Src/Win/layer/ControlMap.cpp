#include "Win/layer/ControlMap.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

void ControlMap::add(int id, QWidget* control) {
    controls_[id] = control;
}

QWidget* ControlMap::control(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second.data() : nullptr;
}

std::wstring ControlMap::get_text(int id) const {
    QWidget* c = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->text().toStdWString();
    if (auto* text = qobject_cast<QPlainTextEdit*>(c))
        return text->toPlainText().toStdWString();
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text().toStdWString();
    if (auto* button = qobject_cast<QAbstractButton*>(c))
        return button->text().toStdWString();
    if (auto* combo = qobject_cast<QComboBox*>(c))
        return combo->currentText().toStdWString();
    return {};
}

void ControlMap::set_text(int id, const std::wstring& text) {
    QWidget* c = control(id);
    const QString value = QString::fromStdWString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setText(value);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
        plain->setPlainText(value);
    else if (auto* label = qobject_cast<QLabel*>(c))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(c))
        button->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(c); combo != nullptr && combo->isEditable())
        combo->setEditText(value);
    else if (combo != nullptr)
        combo->setCurrentIndex(combo->findText(value));
}

int ControlMap::get_check(int id) const {
    const auto* button = qobject_cast<QAbstractButton*>(control(id));
    return button != nullptr && button->isChecked() ? 1 : 0;
}

void ControlMap::set_check(int id, int state) {
    if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
        button->setChecked(state != 0);
}

int ControlMap::get_selection(int id) const {
    const auto* combo = qobject_cast<QComboBox*>(control(id));
    return combo != nullptr ? combo->currentIndex() : -1;
}

void ControlMap::set_selection(int id, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(control(id)))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void ControlMap::set_text_limit(int id, int characters) {
    if (auto* edit = qobject_cast<QLineEdit*>(control(id)))
        edit->setMaxLength(characters);
}

void ControlMap::focus(int id) {
    QWidget* c = control(id);
    if (c == nullptr)
        return;
    c->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->selectAll();
}

void ControlMap::enable(int id, bool on) {
    if (QWidget* c = control(id))
        c->setEnabled(on);
}

bool ControlMap::is_enabled(int id) const {
    const QWidget* c = control(id);
    return c != nullptr && c->isEnabled();
}

void ControlMap::show(int id, bool on) {
    if (QWidget* c = control(id))
        c->setVisible(on);
}

void ControlMap::move(int id, const Rect& place) {
    if (QWidget* c = control(id))
        c->setGeometry(place.left, place.top, place.width(), place.height());
}

} // namespace ui
