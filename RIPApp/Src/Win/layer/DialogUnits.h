#pragma once
// Dialog units: the measure the dialog templates place their controls in,
// a quarter of the font's average character width across and an eighth of
// its height down, so that a template keeps its proportions in any font.
// The arithmetic is plain; base_units reads a font's measures.
//
// User-interface thread only (base_units).

#include "Win/layer/Rect.h"

class QFont;

namespace ui {

struct BaseUnits {
    // The font's average character width and its height, in pixels.
    int width = 6;
    int height = 13;
};

// The average width over the 52 letters, rounded half up, and the height.
BaseUnits base_units(const QFont& font);

// Rounded to the nearest pixel.
int dialog_x(int units, BaseUnits base);
int dialog_y(int units, BaseUnits base);
// A template rectangle (left, top, width, height in dialog units) in pixels.
Rect dialog_rect(int left, int top, int width, int height, BaseUnits base);

} // namespace ui
