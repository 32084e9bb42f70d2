/*
 * Wraps the toolkit's list so that changes made by code stay silent and the user's own are told.
 * Methods that change the entries or the selection hold quiet_ while they work, and the selection
 * signal is passed on only when it is clear. The two methods ending in as_user play the user's
 * part: they select under the same guard and then call the handlers themselves. Sorting is done on
 * insertion by add_string, not by the toolkit.
 */
#include "Win/layer/ListBox.h"

#include <QScopedValueRollback>

namespace ui {

ListBox::ListBox(QWidget* parent, ListBoxStyle style) : QListWidget(parent), sorted_(style.sorted) {
    setSelectionMode(style.extended_selection ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    // The toolkit's sorting would move items away from the index they were inserted at, and
    // insert_string answers that index.
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_)
            tell_selection();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (double_clicked_)
            double_clicked_();
    });
}

void ListBox::reset_content() {
    // The guard puts back the former value on every way out, so the list cannot stay silent by
    // accident.
    const QScopedValueRollback quiet(quiet_, true);
    clear();
}

int ListBox::add_string(const std::wstring& text) {
    const QString value = QString::fromStdWString(text);
    int at = count();
    // The scan stops at the first greater text: adding "BOB" to "apple", "Bob", "cat" gives index
    // 2. It relies on the entries being in order already, which insert_string does not check.
    if (sorted_) {
        // After the equal ones, so texts that compare alike keep their order.
        at = 0;
        while (at < count() && QString::compare(item(at)->text(), value, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    return insert_string(at, text);
}

int ListBox::insert_string(int index, const std::wstring& text) {
    const QScopedValueRollback quiet(quiet_, true);
    if (index < 0 || index > count())
        index = count();
    insertItem(index, QString::fromStdWString(text));
    return index;
}

bool ListBox::delete_string(int index) {
    if (index < 0 || index >= count())
        return false;
    const QScopedValueRollback quiet(quiet_, true);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete takeItem(index);
    return true;
}

std::wstring ListBox::get_text(int index) const {
    const QListWidgetItem* found = index >= 0 ? item(index) : nullptr;
    return found != nullptr ? found->text().toStdWString() : std::wstring();
}

int ListBox::get_cur_sel() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::set_cur_sel(int index) {
    const QScopedValueRollback quiet(quiet_, true);
    if (index < 0 || index >= count()) {
        clearSelection();
        // Clearing the selection leaves the current entry in place, so that is reset separately.
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int ListBox::get_sel_count() const {
    if (selectionMode() == QAbstractItemView::SingleSelection)
        return -1;
    return static_cast<int>(selected_items().size());
}

std::vector<int> ListBox::selected_items() const {
    std::vector<int> indexes;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            indexes.push_back(i);
    return indexes;
}

bool ListBox::is_selected(int index) const {
    const QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
    return entry != nullptr && entry->isSelected();
}

void ListBox::set_sel(int index, bool on) {
    const QScopedValueRollback quiet(quiet_, true);
    if (index == -1) {
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(on);
    } else if (QListWidgetItem* entry = index >= 0 ? item(index) : nullptr) {
        entry->setSelected(on);
    }
}

void ListBox::select_only(int index) {
    const QScopedValueRollback quiet(quiet_, true);
    clearSelection();
    if (QListWidgetItem* entry = index >= 0 ? item(index) : nullptr) {
        entry->setSelected(true);
        setCurrentItem(entry, QItemSelectionModel::Current);
        scrollToItem(entry);
    }
}

bool ListBox::select_as_user(const std::vector<int>& indexes) {
    // Every index is checked before anything changes, so a bad one leaves the old selection as it
    // was and tells nobody. An empty list of indexes passes, clears the selection and is still
    // told.
    for (int index : indexes)
        if (index < 0 || index >= count())
            return false;
    {
        const QScopedValueRollback quiet(quiet_, true);
        clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
        // The entry clicked last holds the focus, as after the user's clicks.
        if (!indexes.empty())
            setCurrentItem(item(indexes.back()), QItemSelectionModel::NoUpdate);
    }
    // Told once for the whole choice, however many entries changed, and even if the selection is
    // the same as before. The guard has ended by now, so the handler runs with quiet_ restored.
    tell_selection();
    return true;
}

// As with a real double click, the entry is selected first, so the selection handler runs before
// the double-click handler.
bool ListBox::double_click_as_user(int index) {
    if (!select_as_user({index}))
        return false;
    if (double_clicked_)
        double_clicked_();
    return true;
}

void ListBox::tell_selection() {
    if (selection_changed_)
        selection_changed_();
}

} // namespace ui
