#include "Win/layer/FixedSplitter.h"

#include <QSplitter>

namespace ui {

QSplitter* make_fixed_splitter(QWidget* top, QWidget* bottom, int top_height, QWidget* parent) {
    auto* splitter = new QSplitter(Qt::Vertical, parent);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({top_height, 1});
    // A disabled handle neither drags nor shows a resizing cursor.
    splitter->handle(1)->setEnabled(false);
    splitter->handle(1)->setCursor(Qt::ArrowCursor);
    return splitter;
}

} // namespace ui
