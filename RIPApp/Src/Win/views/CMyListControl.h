#pragma once
// CMyListControl: the job queue's list, drawing every item itself so that a
// selected job is highlighted as far as the highlight mode says (the whole
// row, as the queue view sets it). Columns, texts, images, states and the
// selection are the report list's (Win/layer/ListControl.h); the row colours
// of the owning view are the colours an item is drawn in while it is not
// highlighted.
//
// User-interface thread only.

#include "Win/layer/ListControl.h"
#include "Win/views/ListItemLayout.h"

class CMyListControl : public ui::ListControl {
public:
    explicit CMyListControl(QWidget* parent = nullptr);

    void SetFullRowHighlight() { highlight_mode_ = static_cast<int>(HighlightMode::full_row); }
    void set_highlight_mode(int mode) { highlight_mode_ = mode; }
    int highlight_mode() const { return highlight_mode_; }

protected:
    bool draw_item(QPainter& painter, int item) const override;

private:
    int highlight_mode_ = static_cast<int>(HighlightMode::full_row);
};
