#pragma once
// DialogTemplate: lays a window's controls out as its dialog template
// places them, in dialog units of the window's font (DialogUnits.h): the
// window gets the template's size, and each control, label or group box
// its rectangle. The controls become the window's children.
//
// User-interface thread only.

#include "Win/layer/DialogUnits.h"

class QWidget;

namespace ui {

class DialogTemplate {
public:
    // Sizes window to width x height dialog units.
    DialogTemplate(QWidget& window, int width, int height);

    // The control at its template rectangle; answers the control.
    QWidget* place(QWidget* control, int left, int top, int width, int height) const;
    QWidget* label(const wchar_t* text, int left, int top, int width, int height) const;
    QWidget* group(const wchar_t* text, int left, int top, int width, int height) const;

    BaseUnits units() const { return units_; }

private:
    QWidget& window_;
    BaseUnits units_;
};

} // namespace ui
