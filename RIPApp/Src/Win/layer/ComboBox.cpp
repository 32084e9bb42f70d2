#include "Win/layer/ComboBox.h"

namespace ui {

ComboBox::ComboBox(QWidget* parent, ComboStyle style) : QComboBox(parent), sorted_(style.sorted) {
    setEditable(style.editable);
    // Entries go where the dialog's code puts them, never where the user's
    // typing would.
    setInsertPolicy(QComboBox::NoInsert);
}

int ComboBox::add_string(const std::wstring& text) {
    const QString item = QString::fromStdWString(text);
    const int index = sorted_ ? sorted_position(*this, item) : count();
    insertItem(index, item);
    return index;
}

int sorted_position(const QComboBox& combo, const QString& text) {
    for (int i = 0; i < combo.count(); ++i)
        if (QString::compare(combo.itemText(i), text, Qt::CaseInsensitive) > 0)
            return i;
    return combo.count();
}

} // namespace ui
