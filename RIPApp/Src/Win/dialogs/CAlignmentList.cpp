/*
 * Reports the rows a user picks through a handler and carries one remembered row across focus
 * changes. A click is reported without touching the selection, so the row shows selected once the
 * handler's owner calls select_row. A key goes through the base list first and is reported if the
 * selection then differs from the remembered row.
 */
#include "Win/dialogs/CAlignmentList.h"

#include "Win/layer/ItemState.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr uint32_t shown = ui::item_state::selected | ui::item_state::focused;

} // namespace

CAlignmentList::CAlignmentList(QWidget* parent) : ui::ListControl(parent) {}

int CAlignmentList::selected_row() const {
    const std::vector<int> selected = selected_items();
    return selected.empty() ? -1 : selected.front();
}

void CAlignmentList::select_row(int row) {
    const int selected = selected_row();
    // Keys can move the selection without updating remembered_, so it is brought into line first;
    // the state below is then cleared on the row that really has it.
    if (selected >= 0) {
        remembered_ = selected;
        if (selected == row)
            return;
    } else if (row == -1) {
        return;
    }
    // With row -1 the state is cleared but remembered_ stays. If row 3 was selected, losing the
    // focus clears it, and focusInEvent selects 3 again.
    set_item_state(remembered_, 0, shown);
    if (row >= 0) {
        remembered_ = row;
        set_item_state(row, shown, shown);
    }
}

void CAlignmentList::mousePressEvent(QMouseEvent* event) {
    // Only a left click on a row means anything, and then only to the dialog.
    if (event->button() != Qt::LeftButton || item_count() == 0)
        return;
    const QPoint at = event->position().toPoint();
    const ui::Rect first = item_rect(0, ui::ItemPart::bounds);
    const ui::Rect last = item_rect(item_count() - 1, ui::ItemPart::bounds);
    if (at.y() < first.top || at.y() >= last.bottom)
        return;
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return;
    setFocus(Qt::MouseFocusReason);
    if (row_chosen_)
        row_chosen_(index.row());
}

// The toolkit would select on a release or a drag as well.
void CAlignmentList::mouseReleaseEvent(QMouseEvent*) {}
void CAlignmentList::mouseMoveEvent(QMouseEvent*) {}

void CAlignmentList::keyPressEvent(QKeyEvent* event) {
    ui::ListControl::keyPressEvent(event);
    const int selected = selected_row();
    // remembered_ still names the row from before the key, so a key that moves nothing is not
    // reported.
    if (selected >= 0 && selected != remembered_ && row_chosen_)
        row_chosen_(selected);
}

void CAlignmentList::focusInEvent(QFocusEvent* event) {
    ui::ListControl::focusInEvent(event);
    select_row(remembered_);
}

void CAlignmentList::focusOutEvent(QFocusEvent* event) {
    ui::ListControl::focusOutEvent(event);
    select_row(-1);
}
