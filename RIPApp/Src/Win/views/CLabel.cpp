/*
 * Gives a label and a line edit one shared look and opens their text on a left click. Each setter
 * changes one field of look_ and applies the whole look again, so the setters can be called in any
 * order.
 */
#include "Win/views/CLabel.h"

#include "Win/views/DesktopOpen.h"

#include <QApplication>
#include <QMouseEvent>

// Starts from the application's font, so a font set on the control itself is lost at the next
// apply. The face colour goes into both Window and Base to cover labels and edits alike.
void LabelLook::apply(QWidget& control) const {
    QPalette palette = control.palette();
    const QColor face = QApplication::palette().color(QPalette::Button);
    palette.setColor(QPalette::WindowText, text_colour);
    palette.setColor(QPalette::Text, text_colour);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Base, face);
    control.setPalette(palette);
    control.setAutoFillBackground(true);
    QFont font = QApplication::font();
    font.setUnderline(underline);
    control.setFont(font);
    if (cursor)
        control.setCursor(*cursor);
    else
        control.unsetCursor();
    control.update();
}

template <class Control>
OpeningLabel<Control>::OpeningLabel(QWidget* parent) : Control(parent) {
    look_.text_colour = QApplication::palette().color(QPalette::WindowText);
    look_.apply(*this);
}

template <class Control>
void OpeningLabel<Control>::SetTextColor(const QColor& colour) {
    look_.text_colour = colour;
    look_.apply(*this);
    this->repaint();
}

template <class Control>
void OpeningLabel<Control>::SetFontUnderline(bool on) {
    look_.underline = on;
    look_.apply(*this);
}

template <class Control>
void OpeningLabel<Control>::set_cursor(const QCursor& cursor) {
    look_.cursor = cursor;
    look_.apply(*this);
}

template <class Control>
void OpeningLabel<Control>::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        desktop_open::start(this->text().toStdWString(), look_.opener);
    Control::mousePressEvent(event);
}

// The template bodies exist only in this file and the header declares these instances extern, so
// another control type needs its own line here.
template class OpeningLabel<QLabel>;
template class OpeningLabel<QLineEdit>;
