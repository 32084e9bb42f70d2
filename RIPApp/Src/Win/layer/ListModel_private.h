#pragma once
// The rows behind a ListControl: a flat table of texts with each row's item
// data, image and the state bits the selection does not keep.

#include "Win/layer/ListControl.h"

#include <QAbstractTableModel>

namespace ui {

class ListModel final : public QAbstractTableModel {
public:
    struct Column {
        QString heading;
        ColumnAlign align = ColumnAlign::left;
    };
    struct Row {
        std::vector<std::wstring> texts; // one per column, at least
        intptr_t data = 0;
        int image = -1;
        uint32_t state = 0; // without the selection and focus bits
    };

    explicit ListModel(const ListControl& owner) : owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool has_row(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
    Row& row(int row) { return rows_[static_cast<size_t>(row)]; }
    const Row& row(int row) const { return rows_[static_cast<size_t>(row)]; }
    const Column& column(int column) const { return columns_[static_cast<size_t>(column)]; }

    int insert_column(int index, Column column);
    int insert_row(int index, const std::wstring& text);
    void remove_row(int row);
    void clear_rows();
    void row_changed(int row);

private:
    const ListControl& owner_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

Qt::Alignment qt_alignment(ColumnAlign align);

} // namespace ui
