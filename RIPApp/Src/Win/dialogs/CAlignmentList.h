#pragma once
// CAlignmentList: the status list of the page alignment dialog, one row per
// tray. The list never changes its selection on its own: a click on a row
// only tells the dialog the row chosen, and the dialog decides (it may ask
// to save first, or stay on the tray). Keys move the selection as in any
// list; a row reached that way is told to the dialog too.
//
// The remembered row is the one shown selected while the list has the focus;
// without the focus no row shows selected, and it comes back with the focus.
//
// User-interface thread only.

#include "Win/layer/ListControl.h"

#include <functional>

class CAlignmentList : public ui::ListControl {
public:
    explicit CAlignmentList(QWidget* parent = nullptr);

    // What the dialog hears: the row the user chose.
    void set_row_chosen(std::function<void(int row)> handler) { row_chosen_ = std::move(handler); }

    // Shows row selected and focused (-1 none), the one before losing that
    // state; remembers it.
    void select_row(int row);
    int remembered_row() const { return remembered_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int selected_row() const;

    int remembered_ = 0;
    std::function<void(int)> row_chosen_;
};
