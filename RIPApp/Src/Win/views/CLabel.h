#pragma once
// CLabel and CLabelEdit: a label, and an edit, whose text has a colour of its
// own over the button-face colour, in the default font that can be
// underlined. Clicking opens the text with the desktop (DesktopOpen.h), as a
// file or web address. A cursor can be given for the pointer over it.
//
// User-interface thread only.

#include "platform/LaunchedProcess.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>

#include <optional>

// What both share: the colours, the font and the opener.
class LabelLook {
public:
    void apply(QWidget& control) const;
    QColor text_colour = QColor(Qt::black);
    bool underline = false;
    std::optional<QCursor> cursor;
    LaunchedProcess opener;
};

// The two differ only in the control they are.
template <class Control>
class OpeningLabel : public Control {
public:
    explicit OpeningLabel(QWidget* parent = nullptr);

    void SetTextColor(const QColor& colour);
    void SetFontUnderline(bool on);
    void set_cursor(const QCursor& cursor);
    // The last program started to open the text.
    const LaunchedProcess& opener() const { return look_.opener; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    LabelLook look_;
};

extern template class OpeningLabel<QLabel>;
extern template class OpeningLabel<QLineEdit>;

class CLabel : public OpeningLabel<QLabel> {
public:
    using OpeningLabel::OpeningLabel;
};

class CLabelEdit : public OpeningLabel<QLineEdit> {
public:
    using OpeningLabel::OpeningLabel;
};
