#include "Win/layer/ListBox.h"

namespace ui {

ListBox::ListBox(QWidget* parent, bool sorted) : QListWidget(parent), sorted_(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListBox::reset_content() { clear(); }

int ListBox::add_string(const std::wstring& text) {
    const QString value = QString::fromStdWString(text);
    int at = count();
    if (sorted_) {
        // After the equal ones, so texts that compare alike keep their order.
        at = 0;
        while (at < count() && QString::compare(item(at)->text(), value, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    insertItem(at, value);
    return at;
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
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

} // namespace ui
