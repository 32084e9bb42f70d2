#pragma once
// ListControl: the report-style list of the program's windows: columns with
// a heading, an alignment and a width; items in rows, each with a text per
// column, an integer of the window's own (item data), an image and a state
// word (ItemState.h). The selection and the focused item are the user's; the
// window code reads and sets them through the state word as well.
//
// Drawing: by default each row is drawn by the toolkit in the colours the
// row-colour function gives (text on background). An owner-drawn list
// (a subclass whose draw_item answers true) paints whole rows itself; the
// row colours are then its starting colours.
//
// Geometry is in the list's viewport coordinates: column 0 holds the state
// image (when there is a state image list), then the item image (when there
// is an item image list), then the label.
//
// The image lists are not owned. User-interface thread only.

#include "Win/layer/ImageList.h"
#include "Win/layer/Rect.h"

#include <QColor>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum class ColumnAlign { left, right, center };
enum class ItemPart { bounds, icon, label };

struct RowColours {
    QColor text;
    QColor background;
};

class ListModel;

class ListControl : public QTreeView {
public:
    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    // Columns. insert_column answers the new column's index.
    int insert_column(int index, const std::wstring& heading, ColumnAlign align, int width);
    int column_count() const;
    int column_width(int column) const;
    void set_column_width(int column, int width);
    // Widens the column, never narrows it, so that its heading and every
    // item's text in it show whole.
    void widen_column_to_contents(int column);
    ColumnAlign column_align(int column) const;

    // Items. insert_item answers the new item's index (at most the count).
    int insert_item(int index, const std::wstring& text);
    bool delete_item(int item);
    void delete_all_items();
    int item_count() const;
    bool set_item_text(int item, int column, const std::wstring& text);
    std::wstring item_text(int item, int column) const;
    bool set_item_data(int item, intptr_t data);
    intptr_t item_data(int item) const;
    bool set_item_image(int item, int image);
    // -1 for none.
    int item_image(int item) const;
    uint32_t item_state(int item, uint32_t mask) const;
    bool set_item_state(int item, uint32_t state, uint32_t mask);

    // The selected items in list order.
    std::vector<int> selected_items() const;
    // The item the keyboard focus is on, -1 for none.
    int selection_mark() const;
    bool ensure_visible(int item);
    int top_index() const;
    int count_per_page() const;
    // Off while many items change, so the list is drawn once afterwards.
    void set_redraw(bool on);

    void set_show_selection_always(bool on) { show_selection_always_ = on; }
    bool show_selection_always() const { return show_selection_always_; }
    void set_item_images(const ImageList* images);
    void set_state_images(const ImageList* images);
    const ImageList* item_images() const { return item_images_; }
    const ImageList* state_images() const { return state_images_; }

    void set_row_colours(std::function<RowColours(int item)> colours);
    RowColours row_colours(int item) const;
    void set_selection_changed(std::function<void()> handler) {
        selection_changed_ = std::move(handler);
    }
    void set_double_clicked(std::function<void(int item)> handler) {
        double_clicked_ = std::move(handler);
    }

    Rect item_rect(int item, ItemPart part) const;
    Rect client_rect() const;

protected:
    // Paints the whole row of item; false leaves it to the toolkit.
    virtual bool draw_item(QPainter& /*painter*/, int /*item*/) const { return false; }

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<ListModel> model_;
    const ImageList* item_images_ = nullptr;
    const ImageList* state_images_ = nullptr;
    bool show_selection_always_ = false;
    std::function<RowColours(int)> colours_;
    std::function<void()> selection_changed_;
    std::function<void(int)> double_clicked_;
};

} // namespace ui
