/*
 * Gives windows an index-based list on top of a QTreeView and the flat ListModel it owns. Setters
 * check the item or column number, write into the model's row and, where the change can be seen,
 * call row_changed so that the view repaints. Selection and focus live in Qt's selection model and
 * the other state bits in the row; item_state and set_item_state join the two. When painting,
 * drawRow offers the row to draw_item first, and otherwise the toolkit draws it with the texts,
 * colours and icons that ListModel::data gives, some of them asked back from this object.
 */
#include "Win/layer/ListControl.h"

#include "Win/layer/ItemState.h"
#include "Win/layer/ListModel_private.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

ListControl::ListControl(QWidget* parent)
    : QTreeView(parent), model_(std::make_unique<ListModel>(*this)) {
    setModel(model_.get());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view may then take one row's height for the whole list; count_per_page counts on that
    // too.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // setModel created this selection model, so the connection has to come after it. The handler
    // is looked up at each signal and may be set or replaced later.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selection_changed_)
            selection_changed_();
    });
}

// The view lets go of the model before the model goes.
ListControl::~ListControl() {
    // model_ is a member and so is destroyed before the QTreeView base, which still exists at that
    // point.
    setModel(nullptr);
}

int ListControl::insert_column(int index, const std::wstring& heading, ColumnAlign align,
                               int width) {
    // The model clamps index, so the width must go to the column it answers: with two columns,
    // index 9 becomes column 2.
    const int column = model_->insert_column(index, {QString::fromStdWString(heading), align});
    header()->resizeSection(column, width);
    return column;
}

int ListControl::column_count() const {
    return model_->columnCount();
}

int ListControl::column_width(int column) const {
    return column >= 0 && column < column_count() ? header()->sectionSize(column) : 0;
}

void ListControl::set_column_width(int column, int width) {
    if (column >= 0 && column < column_count())
        header()->resizeSection(column, width);
}

void ListControl::widen_column_to_contents(int column) {
    if (column < 0 || column >= column_count())
        return;
    // A heading that needs 80 and cells that need 120 widen a column of 100 to 120; a column of
    // 150 stays as it is.
    const int needed = std::max(header()->sectionSizeHint(column), sizeHintForColumn(column));
    if (needed > column_width(column))
        header()->resizeSection(column, needed);
}

ColumnAlign ListControl::column_align(int column) const {
    return column >= 0 && column < column_count() ? model_->column(column).align
                                                  : ColumnAlign::left;
}

int ListControl::insert_item(int index, const std::wstring& text) {
    return model_->insert_row(index, text);
}

bool ListControl::delete_item(int item) {
    // remove_row passes its number straight to erase, so the check has to be made here.
    if (!model_->has_row(item))
        return false;
    model_->remove_row(item);
    return true;
}

void ListControl::delete_all_items() {
    model_->clear_rows();
}

int ListControl::item_count() const {
    return model_->rowCount();
}

bool ListControl::set_item_text(int item, int column, const std::wstring& text) {
    // The bound is the row's own text count, not column_count(): insert_row makes at least one
    // text, so column 0 is accepted even in a list without columns.
    if (!model_->has_row(item) || column < 0 ||
        static_cast<size_t>(column) >= model_->row(item).texts.size())
        return false;
    model_->row(item).texts[static_cast<size_t>(column)] = text;
    model_->row_changed(item);
    return true;
}

std::wstring ListControl::item_text(int item, int column) const {
    if (!model_->has_row(item) || column < 0 ||
        static_cast<size_t>(column) >= model_->row(item).texts.size())
        return {};
    return model_->row(item).texts[static_cast<size_t>(column)];
}

bool ListControl::set_item_data(int item, intptr_t data) {
    if (!model_->has_row(item))
        return false;
    // Item data is not shown by any role of the model, so no row_changed is needed.
    model_->row(item).data = data;
    return true;
}

intptr_t ListControl::item_data(int item) const {
    // A missing item answers 0, the same as an item whose data was never set.
    return model_->has_row(item) ? model_->row(item).data : 0;
}

bool ListControl::set_item_image(int item, int image) {
    if (!model_->has_row(item))
        return false;
    model_->row(item).image = image;
    model_->row_changed(item);
    return true;
}

int ListControl::item_image(int item) const {
    return model_->has_row(item) ? model_->row(item).image : -1;
}

uint32_t ListControl::item_state(int item, uint32_t mask) const {
    if (!model_->has_row(item))
        return 0;
    // The stored word lacks the selection and focus bits, so they are added from the selection
    // model before the mask is applied.
    uint32_t state = model_->row(item).state;
    if (selectionModel()->isRowSelected(item, {}))
        state |= item_state::selected;
    if (currentIndex().isValid() && currentIndex().row() == item)
        state |= item_state::focused;
    return state & mask;
}

// Changes just the bits in mask. Selection and focus go to the selection model, the rest into the
// row.
bool ListControl::set_item_state(int item, uint32_t state, uint32_t mask) {
    if (!model_->has_row(item))
        return false;
    const QModelIndex index = model_->index(item, 0);
    // Rows stretches the change over the whole row, which isRowSelected and selectedRows need.
    // Without a Clear flag the other items keep their selection. The selection_changed_ handler
    // can run inside this call, before the stored bits below are written.
    if (mask & item_state::selected)
        selectionModel()->select(index,
                                 ((state & item_state::selected) ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                     QItemSelectionModel::Rows);
    // NoUpdate moves the focus without touching the selection. Focus is taken away only if this
    // item has it, or another item would lose it.
    if (mask & item_state::focused) {
        if (state & item_state::focused)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (currentIndex().row() == item)
            selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    const uint32_t kept = mask & ~(item_state::selected | item_state::focused);
    uint32_t& stored = model_->row(item).state;
    // With kept 1100, stored 0101 and state 1000 in binary, the result is 1001: the low bits stay
    // and the high ones come from state.
    stored = (stored & ~kept) | (state & kept);
    model_->row_changed(item);
    return true;
}

std::vector<int> ListControl::selected_items() const {
    std::vector<int> items;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        items.push_back(index.row());
    // selectedRows follows the order of the selection ranges, so picking item 7 and then item 2
    // needs sorting to give 2, 7.
    std::sort(items.begin(), items.end());
    return items;
}

int ListControl::selection_mark() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

bool ListControl::ensure_visible(int item) {
    if (!model_->has_row(item))
        return false;
    scrollTo(model_->index(item, 0));
    return true;
}

int ListControl::top_index() const {
    const QModelIndex top = indexAt(QPoint(0, 0));
    // An empty list answers 0 too, so the result does not prove that there is an item 0.
    return top.isValid() ? top.row() : 0;
}

int ListControl::count_per_page() const {
    // Only whole rows count: a viewport 205 high with rows of 20 gives 10. An empty list has no
    // row to measure, so the font height stands in.
    const int row_height =
        item_count() > 0 ? rowHeight(model_->index(0, 0)) : fontMetrics().height();
    return row_height > 0 ? viewport()->height() / row_height : 0;
}

void ListControl::set_redraw(bool on) {
    // This is a switch, not a counter: a single call with true ends the pause however many calls
    // with false came before.
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void ListControl::set_item_images(const ImageList* images) {
    item_images_ = images;
    viewport()->update();
}

void ListControl::set_state_images(const ImageList* images) {
    state_images_ = images;
    viewport()->update();
}

void ListControl::set_row_colours(std::function<RowColours(int)> colours) {
    colours_ = std::move(colours);
    viewport()->update();
}

RowColours ListControl::row_colours(int item) const {
    // ListModel::data asks for the text and the background colour separately, so the function runs
    // repeatedly while rows are painted.
    if (colours_)
        return colours_(item);
    return {palette().color(QPalette::Text), palette().color(QPalette::Base)};
}

// With column 0 at 0 and 200 wide, a second column of 100 and both image lists 16 wide, bounds run
// from 0 to 300, the icon from 16 to 32 and the label from 32 to 200. Right and bottom lie just
// past the last pixel.
Rect ListControl::item_rect(int item, ItemPart part) const {
    if (!model_->has_row(item) || column_count() == 0)
        return {};
    const QRect cell = visualRect(model_->index(item, 0));
    // Negative once the list is scrolled to the right, which shifts all the parts alike.
    const int left = header()->sectionViewportPosition(0);
    int right = left;
    for (int c = 0; c < column_count(); ++c)
        right += column_width(c);
    const Rect bounds{left, cell.top(), right, cell.top() + cell.height()};
    if (part == ItemPart::bounds)
        return bounds;
    const int icon_left = left + (state_images_ != nullptr ? state_images_->width() : 0);
    const int icon_right = icon_left + (item_images_ != nullptr ? item_images_->width() : 0);
    if (part == ItemPart::icon)
        return {icon_left, bounds.top, icon_right, bounds.bottom};
    // If column 0 is narrower than its images, the label becomes empty instead of ending before it
    // starts: a width of 20 with images up to 32 gives 32 to 32.
    return {icon_right, bounds.top, std::max(icon_right, left + column_width(0)), bounds.bottom};
}

Rect ListControl::client_rect() const {
    return {0, 0, viewport()->width(), viewport()->height()};
}

void ListControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // draw_item may change pen, font or clipping and still answer false; the toolkit then has to
    // start from the painter as it was.
    painter->save();
    const bool drawn = draw_item(*painter, index.row());
    painter->restore();
    if (!drawn)
        QTreeView::drawRow(painter, option, index);
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    // A double click below the last row hits no index and does not reach the handler.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && double_clicked_)
        double_clicked_(index.row());
}

} // namespace ui
