#pragma once
// CStaticFilespec: a label for a file path that does not fit: with the
// path ellipsis the middle of the path gives way to "…" so that the file
// name stays; without it the end does. One line, centred vertically, over
// the button-face colour.
//
// User-interface thread only.

#include <QColor>
#include <QWidget>

class CStaticFilespec : public QWidget {
public:
    // flags: the toolkit's alignment flags added to a single line, centred
    // vertically.
    CStaticFilespec(int flags, bool path_ellipsis, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The window-text colour until set; repaints.
    void set_text_colour(const QColor& colour);
    QColor text_colour() const { return colour_; }
    // The text as it fits the control now.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const int flags_;
    const bool path_ellipsis_;
    QString text_;
    QColor colour_;
};
