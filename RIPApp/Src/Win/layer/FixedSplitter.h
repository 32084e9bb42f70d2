#pragma once
// Two panes one above the other with a bar between them that cannot be
// moved: the top pane keeps its height, the bottom one takes the rest.

class QSplitter;
class QWidget;

namespace ui {

// The splitter owns both panes.
QSplitter* make_fixed_splitter(QWidget* top, QWidget* bottom, int top_height,
                               QWidget* parent = nullptr);

} // namespace ui
