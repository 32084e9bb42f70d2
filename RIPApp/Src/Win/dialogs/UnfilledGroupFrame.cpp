#include "Win/dialogs/UnfilledGroupFrame.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

namespace {

class UnfilledGroupStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The frame's top runs through the middle of the title, as the
        // style's own frame does.
        const QRect frame = option->rect.adjusted(0, option->fontMetrics.height() / 2, 0, 0);
        qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
    }
};

} // namespace

void use_unfilled_frame(QWidget* group_box) {
    // One for the process: widgets do not own their style, and it must
    // outlive every box that uses it.
    static auto* style = new UnfilledGroupStyle;
    group_box->setStyle(style);
}
