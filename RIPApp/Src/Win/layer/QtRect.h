#pragma once
// A window layout rectangle (Rect.h) as the toolkit's rectangle.

#include "Win/layer/Rect.h"

#include <QRect>

namespace ui {

inline QRect to_qrect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace ui
