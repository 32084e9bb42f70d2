/*
 * Draws one line of text by hand and shortens it at each paint, so text_ keeps the whole path and
 * a change of width needs no further call.
 */
#include "Win/views/CStaticFilespec.h"

#include <QApplication>
#include <QPainter>

// The text colour is copied once here, while paintEvent reads the background from the palette each
// time.
CStaticFilespec::CStaticFilespec(int flags, bool path_ellipsis, QWidget* parent)
    : QWidget(parent), flags_(flags | Qt::TextSingleLine | Qt::AlignVCenter),
      path_ellipsis_(path_ellipsis), colour_(QApplication::palette().color(QPalette::WindowText)) {}

void CStaticFilespec::set_text_colour(const QColor& colour) {
    colour_ = colour;
    update();
}

void CStaticFilespec::setText(const QString& text) {
    text_ = text;
    update();
}

QString CStaticFilespec::shown_text() const {
    return fontMetrics().elidedText(text_, path_ellipsis_ ? Qt::ElideMiddle : Qt::ElideRight,
                                    width());
}

void CStaticFilespec::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QApplication::palette().color(QPalette::Button));
    painter.setPen(colour_);
    painter.drawText(rect(), flags_, shown_text());
}
