#include "Win/layer/ListBox.h"

#include <QScopedValueRollback>

namespace ui {

ListBox::ListBox(QWidget* parent, bool extended_selection) : QListWidget(parent) {
    setSelectionMode(extended_selection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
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

std::wstring ListBox::get_text(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry != nullptr ? entry->text().toStdWString() : std::wstring();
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
    delete takeItem(index);
    return true;
}

void ListBox::reset_content() {
    const QScopedValueRollback quiet(quiet_, true);
    clear();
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
    const QListWidgetItem* entry = item(index);
    return entry != nullptr && entry->isSelected();
}

void ListBox::set_sel(int index, bool on) {
    const QScopedValueRollback quiet(quiet_, true);
    if (index == -1) {
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(on);
    } else if (QListWidgetItem* entry = item(index)) {
        entry->setSelected(on);
    }
}

void ListBox::select_only(int index) {
    const QScopedValueRollback quiet(quiet_, true);
    clearSelection();
    if (QListWidgetItem* entry = item(index)) {
        entry->setSelected(true);
        setCurrentItem(entry, QItemSelectionModel::Current);
        scrollToItem(entry);
    }
}

bool ListBox::select_as_user(const std::vector<int>& indexes) {
    for (int index : indexes)
        if (index < 0 || index >= count())
            return false;
    {
        const QScopedValueRollback quiet(quiet_, true);
        clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
    }
    tell_selection();
    return true;
}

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
