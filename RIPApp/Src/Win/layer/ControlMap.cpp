/*
 * Finds a widget by its id and lets a chain of qobject_casts decide what reading or writing means
 * for its kind. The lookup gives null for an unknown id, and a cast of null is null again, so one
 * test covers both a control that is not there and one of the wrong kind. Adding, clearing and
 * removing entries block the combo box's signals, while choose and click raise the ones that
 * connect_control in Dialog.cpp listens to. The prefix search needs only IControls, and serves
 * both choose_text here and combo_text in DataExchange.cpp.
 */
#include "Win/layer/ControlMap.h"

#include "Win/layer/ComboBox.h"
#include "Win/layer/ListBox.h"
#include "platform/Unicode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace ui {

// An empty text would begin every entry and so pick the first, hence the early -1. With the
// entries "A4" and "Letter", "le" gives 1.
int find_item_prefix(const IControls& controls, int id, const std::wstring& text) {
    if (text.empty())
        return -1;
    const int count = controls.item_count(id);
    for (int i = 0; i < count; ++i) {
        const std::wstring item = controls.item_text(id, i);
        if (item.size() >= text.size() &&
            platform::equal_no_case(std::wstring_view(item).substr(0, text.size()), text))
            return i;
    }
    return -1;
}

// Adding an id again replaces the widget it named; the earlier widget itself is left alone.
void ControlMap::add(int id, QWidget* control) {
    controls_[id] = control;
}

// The QPointer turns null when its widget is destroyed, so an id still in the map can give null
// and callers have to test for it.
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

// A drop-down list can only show one of its entries, so the text must match one exactly, case
// included. Otherwise findText gives -1 and no entry is shown. An editable combo box takes any
// text.
void ControlMap::set_text(int id, const std::wstring& text) {
    QWidget* c = control(id);
    const QString value = QString::fromStdWString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(c)) {
        // The text shows from its start, as a text set by the program does.
        edit->setText(value);
        edit->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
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

// An index outside the entries clears the choice: with three entries, 3 becomes -1.
void ControlMap::set_selection(int id, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(control(id)))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int ControlMap::item_count(int id) const {
    if (const auto* list = qobject_cast<QListWidget*>(control(id)))
        return list->count();
    const auto* combo = qobject_cast<QComboBox*>(control(id));
    return combo != nullptr ? combo->count() : 0;
}

std::wstring ControlMap::item_text(int id, int index) const {
    if (const auto* list = qobject_cast<QListWidget*>(control(id))) {
        // QListWidget gives null for an index outside its rows, so this branch needs no range test
        // of its own.
        const QListWidgetItem* entry = list->item(index);
        return entry != nullptr ? entry->text().toStdWString() : std::wstring();
    }
    const auto* combo = qobject_cast<QComboBox*>(control(id));
    if (combo == nullptr || index < 0 || index >= combo->count())
        return {};
    return combo->itemText(index).toStdWString();
}

int ControlMap::add_item(int id, const std::wstring& text) {
    auto* combo = qobject_cast<QComboBox*>(control(id));
    // Qt drops an entry added to a combo box that is already at maxCount, so the refusal is
    // reported before anything is inserted.
    if (combo == nullptr || combo->count() >= combo->maxCount())
        return -1;
    // Adding an entry chooses nothing: the toolkit would choose the first
    // entry of an empty list, which the dialog's code never asked for.
    const int chosen = combo->currentIndex();
    // Held to the end of the function, so that neither the toolkit's own choice during the
    // insertion nor the one put back below is heard by the window.
    const QSignalBlocker quiet(combo);
    int index = combo->count();
    if (auto* ours = dynamic_cast<ComboBox*>(combo))
        index = ours->add_string(text);
    else
        combo->addItem(QString::fromStdWString(text));
    // An entry inserted at or before the chosen one pushes it down by one. With "A" and "C" listed
    // and "C" chosen (1), a sorted "B" goes to 1 and the choice becomes 2; an entry appended at 2
    // leaves it at 1.
    combo->setCurrentIndex(chosen < 0 ? -1 : chosen + (index <= chosen ? 1 : 0));
    return index;
}

void ControlMap::clear_items(int id) {
    if (auto* combo = qobject_cast<QComboBox*>(control(id))) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

void ControlMap::remove_item(int id, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(control(id))) {
        const QSignalBlocker quiet(combo);
        combo->removeItem(index);
    }
}

// The tests ask isHidden and not isVisible, so a control can be driven while its window is not
// shown yet.
bool ControlMap::choose(int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(control(id));
    if (combo == nullptr || !combo->isEnabled() || combo->isHidden() || index < 0 ||
        index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    // Qt sends activated only for the user's own choice and not for setCurrentIndex, so it is
    // raised by hand; without it on_selection_change would not run. It is sent even when the entry
    // was already the chosen one.
    emit combo->activated(index);
    return true;
}

bool ControlMap::choose_text(int id, const std::wstring& text) {
    return choose(id, find_item_prefix(*this, id, text));
}

bool ControlMap::click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(control(id));
    if (button == nullptr || !button->isEnabled() || button->isHidden())
        return false;
    button->click();
    return true;
}

// Qt also cuts text that is already in the edit: ten characters under a limit of 8 keep the first
// eight.
void ControlMap::set_text_limit(int id, int characters) {
    if (auto* edit = qobject_cast<QLineEdit*>(control(id)))
        edit->setMaxLength(characters);
}

void ControlMap::focus(int id) {
    QWidget* c = control(id);
    if (c == nullptr)
        return;
    c->setFocus(Qt::OtherFocusReason);
    // Qt selects an edit's text by itself when the Tab key brings the focus, not for this focus
    // reason, so it is done here; typing then replaces the old value.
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

void ControlMap::set_tip(int id, const std::wstring& tip) {
    if (QWidget* c = control(id))
        c->setToolTip(QString::fromStdWString(tip));
}

std::wstring ControlMap::tip(int id) const {
    const QWidget* c = control(id);
    return c != nullptr ? c->toolTip().toStdWString() : std::wstring();
}

void ControlMap::show(int id, bool on) {
    if (QWidget* c = control(id))
        c->setVisible(on);
}

bool ControlMap::is_shown(int id) const {
    const QWidget* c = control(id);
    return c != nullptr && !c->isHidden();
}

bool ControlMap::has_focus(int id) const {
    // The control its window gives the keyboard to, whether or not that
    // window is the one in front.
    const QWidget* c = control(id);
    return c != nullptr && c->window()->focusWidget() == c;
}

void ControlMap::move(int id, const Rect& place) {
    if (QWidget* c = control(id))
        c->setGeometry(place.left, place.top, place.width(), place.height());
}

} // namespace ui
