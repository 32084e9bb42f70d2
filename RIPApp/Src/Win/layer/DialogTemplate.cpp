/*
 * Places a window's controls from template rectangles given in dialog units. The constructor
 * measures the window's font once and later placements scale by that stored measure, so the font
 * must be set before a DialogTemplate is made.
 */
#include "Win/layer/DialogTemplate.h"

#include "Win/layer/QtRect.h"

#include <QGroupBox>
#include <QLabel>

namespace ui {

DialogTemplate::DialogTemplate(QWidget& window, int width, int height)
    : window_(window), units_(base_units(window.font())) {
    const Rect size = dialog_rect(0, 0, width, height, units_);
    window_.setFixedSize(size.width(), size.height());
}

QWidget* DialogTemplate::place(QWidget* control, int left, int top, int width, int height) const {
    control->setParent(&window_);
    control->setGeometry(to_qrect(dialog_rect(left, top, width, height, units_)));
    return control;
}

QWidget* DialogTemplate::label(const wchar_t* text, int left, int top, int width,
                               int height) const {
    return place(new QLabel(QString::fromWCharArray(text)), left, top, width, height);
}

QWidget* DialogTemplate::group(const wchar_t* text, int left, int top, int width,
                               int height) const {
    QWidget* box = place(new QGroupBox(QString::fromWCharArray(text)), left, top, width, height);
    // Siblings made later stack on top, so a group box placed after the controls it frames would
    // cover them.
    box->lower();
    return box;
}

} // namespace ui
