/*
 * Paints a small sheet of paper and, depending on the mark, a tick or a cross over it.
 */
#include "Win/dialogs/SheetPicture.h"

#include <QPainter>

QPixmap sheet_picture(SheetMark mark) {
    QPixmap picture(16, 16);
    // A new pixmap's content is undefined, so it is cleared before painting starts.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 13);
    // The three ticks share one shape and differ only in pen colour; the strokes stay within the
    // sheet drawn from (3, 1).
    switch (mark) {
    case SheetMark::none:
        break;
    case SheetMark::green_check:
    case SheetMark::orange_check:
    case SheetMark::red_check:
        p.setPen(QPen(mark == SheetMark::green_check    ? QColor(0, 128, 0)
                      : mark == SheetMark::orange_check ? QColor(232, 142, 0)
                                                        : QColor(192, 0, 0),
                      2));
        // A short stroke down to (7, 11), then a long one up to the right.
        p.drawLine(5, 8, 7, 11);
        p.drawLine(7, 11, 11, 4);
        break;
    case SheetMark::red_cross:
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(5, 4, 11, 11);
        p.drawLine(11, 4, 5, 11);
        break;
    }
    return picture;
}
