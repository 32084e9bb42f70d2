#include "Win/views/CLabel.h"

#include "Win/views/DesktopOpen.h"

#include <QApplication>
#include <QMouseEvent>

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

CLabel::CLabel(QWidget* parent) : QLabel(parent) {
    look_.text_colour = QApplication::palette().color(QPalette::WindowText);
    look_.apply(*this);
}

void CLabel::SetTextColor(const QColor& colour) {
    look_.text_colour = colour;
    look_.apply(*this);
    repaint();
}

void CLabel::SetFontUnderline(bool on) {
    look_.underline = on;
    look_.apply(*this);
}

void CLabel::set_cursor(const QCursor& cursor) {
    look_.cursor = cursor;
    look_.apply(*this);
}

void CLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        desktop_open::start(text().toStdWString(), look_.opener);
    QLabel::mousePressEvent(event);
}

CLabelEdit::CLabelEdit(QWidget* parent) : QLineEdit(parent) {
    look_.text_colour = QApplication::palette().color(QPalette::WindowText);
    look_.apply(*this);
}

void CLabelEdit::SetTextColor(const QColor& colour) {
    look_.text_colour = colour;
    look_.apply(*this);
    repaint();
}

void CLabelEdit::SetFontUnderline(bool on) {
    look_.underline = on;
    look_.apply(*this);
}

void CLabelEdit::set_cursor(const QCursor& cursor) {
    look_.cursor = cursor;
    look_.apply(*this);
}

void CLabelEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        desktop_open::start(text().toStdWString(), look_.opener);
    QLineEdit::mousePressEvent(event);
}
