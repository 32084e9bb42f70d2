/*
 * Presents a ListControl's columns and rows to Qt as a table. Insertions, removals and clearing
 * wrap the vector change in Qt's begin and end calls, which keep the view and its selection in
 * step. Colours and images are not stored here but asked of the owning control while the view
 * reads data. Inserting clamps its index, whereas remove_row, row and column need a number the
 * caller has checked.
 */
#include "Win/layer/ListModel_private.h"

#include <QBrush>

namespace ui {

Qt::Alignment qt_alignment(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Each row holds at least one text per column, so this check also covers the lookup in texts.
    if (!index.isValid() || !has_row(index.row()) || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdWString(row(index.row()).texts[static_cast<size_t>(index.column())]);
    case Qt::TextAlignmentRole:
        return static_cast<int>(qt_alignment(column(index.column()).align));
    case Qt::ForegroundRole:
        return QBrush(owner_.row_colours(index.row()).text);
    case Qt::BackgroundRole:
        return QBrush(owner_.row_colours(index.row()).background);
    case Qt::DecorationRole:
        // The item image before the label, as rows the toolkit draws show it.
        if (index.column() == 0 && owner_.item_images() != nullptr)
            if (const QPixmap* image = owner_.item_images()->image(row(index.row()).image))
                return *image;
        return {};
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return column(section).heading;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(qt_alignment(column(section).align));
    return {};
}

int ListModel::insert_column(int index, Column column) {
    index = std::clamp(index, 0, columnCount());
    beginInsertColumns({}, index, index);
    columns_.insert(columns_.begin() + index, std::move(column));
    // Every row gets an empty text at the same place, or its later texts would slip under the
    // wrong heading: a, b with a column inserted at 1 becomes a, empty, b.
    for (Row& r : rows_)
        r.texts.insert(r.texts.begin() + index, std::wstring());
    endInsertColumns();
    return index;
}

int ListModel::insert_row(int index, const std::wstring& text) {
    index = std::clamp(index, 0, rowCount());
    beginInsertRows({}, index, index);
    Row r;
    // At least one text even without columns, so that texts[0] exists for the line below.
    r.texts.resize(std::max<size_t>(columns_.size(), 1));
    r.texts[0] = text;
    rows_.insert(rows_.begin() + index, std::move(r));
    endInsertRows();
    return index;
}

void ListModel::remove_row(int row) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ListModel::clear_rows() {
    // A reset drops selection and focus without a selectionChanged signal, so the control's
    // selection handler is not told.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ListModel::row_changed(int row) {
    // Without columns there is no valid index to report.
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace ui
