/*
 * Keeps the look of a text label in step with its state. The font's underline is the only record
 * of whether it is a link, so the methods that change the font, the hover or the visited flag call
 * refresh, which works out colour and cursor anew. The owner sets highlight directly and must then
 * call refresh itself.
 */
#include "Win/views/CSummaryLabel.h"

#include "Win/views/LinkStyle.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

CSummaryLabel::CSummaryLabel(QWidget* parent) : QLabel(parent) {
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    setFont(underlined);
    refresh();
}

void CSummaryLabel::SetText(const std::wstring& text, bool is_link) {
    setText(QString::fromStdWString(text));
    QFont changed = font();
    changed.setUnderline(is_link);
    setFont(changed);
    // Being rich text, the tip wraps at the given width; escaping keeps signs in the text from
    // being read as tags. The text goes in last, so a %1 within it stays as it is.
    setToolTip(QStringLiteral("<p style='max-width:%1px'>%2</p>")
                   .arg(tooltip_width)
                   .arg(QString::fromStdWString(text).toHtmlEscaped()));
    refresh();
}

void CSummaryLabel::SetTipText(const std::wstring& text) {
    setToolTip(QStringLiteral("<p style='max-width:%1px'>%2</p>")
                   .arg(tooltip_width)
                   .arg(QString::fromStdWString(text).toHtmlEscaped()));
}

void CSummaryLabel::SetItalic(bool on) {
    QFont changed = font();
    changed.setItalic(on);
    setFont(changed);
    refresh();
}

QColor CSummaryLabel::text_colour() const {
    return link_style::summary_colour(is_link(), isEnabled(), hovering_, highlight, visited_);
}

void CSummaryLabel::refresh() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, text_colour());
    colours.setColor(QPalette::Disabled, QPalette::WindowText, text_colour());
    setPalette(colours);
    if (is_link() && isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void CSummaryLabel::mousePressEvent(QMouseEvent* event) {
    if (parentWidget() == nullptr || event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    hovering_ = false;
    // Nothing clears this again, not even SetText with another text.
    visited_ = true;
    refresh();
    // Ignored, the press goes on to the parent in its own coordinates.
    event->ignore();
}

void CSummaryLabel::enterEvent(QEnterEvent*) {
    hovering_ = true;
    refresh();
}

void CSummaryLabel::leaveEvent(QEvent*) {
    hovering_ = false;
    refresh();
}

void CSummaryLabel::changeEvent(QEvent* event) {
    // Limited to this one change: refresh calls setPalette, whose own change event comes through
    // here and must not start refresh again.
    if (event->type() == QEvent::EnabledChange)
        refresh();
    QLabel::changeEvent(event);
}
