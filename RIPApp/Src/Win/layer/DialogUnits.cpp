/*
 * Measures a font and turns dialog units into pixels in integer arithmetic, rounding halves away
 * from zero.
 */
#include "Win/layer/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

namespace ui {

BaseUnits base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average of the 52 letters: 338 pixels give 13, and (13 + 1) /
    // 2 is 7.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int dialog_x(int units, BaseUnits base) {
    // Doubling makes the half a whole 4: 7 units at width 6 give (84 + 4) / 8 = 11.
    return (units * base.width * 2 + (units >= 0 ? 4 : -4)) / 8;
}

int dialog_y(int units, BaseUnits base) {
    return (units * base.height * 2 + (units >= 0 ? 8 : -8)) / 16;
}

Rect dialog_rect(int left, int top, int width, int height, BaseUnits base) {
    const int x = dialog_x(left, base);
    const int y = dialog_y(top, base);
    // The far edges are converted, not the size, so rectangles that touch in dialog units also
    // touch in pixels.
    return {x, y, dialog_x(left + width, base), dialog_y(top + height, base)};
}

} // namespace ui
