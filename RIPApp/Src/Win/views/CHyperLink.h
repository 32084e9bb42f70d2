#pragma once
// CHyperLink: a label that behaves as a web link. Its target (the label's
// text when none is given) is opened with the desktop (DesktopOpen.h) on a
// click or the Space key; the text takes the link, visited, focus and hover
// colours and the hand cursor as its style flags say (LinkStyle.h), and a
// tooltip shows the target.
//
// A press first stops the about box's credits, when that box is open. The
// press follows the link only while the queue document is there, and warns
// first that active jobs will be hindered when a job is being spooled or
// RIP'ed. A link that cannot be opened beeps and says why; it is then not
// marked visited.
//
// User-interface thread only.

#include "platform/LaunchedProcess.h"

#include <QBasicTimer>
#include <QLabel>

#include <string>

class CHalvion6Doc;

class CHyperLink : public QLabel {
public:
    explicit CHyperLink(QWidget* parent = nullptr);

    // Both set before attach: an empty target takes the text, an empty text
    // the target.
    void set_target(const std::wstring& target) { target_ = target; }
    const std::wstring& target() const { return target_; }
    // Makes the control a link: text, target, font, size, cursor and tooltip.
    void attach();
    // The queue document the press looks at; null: presses do nothing.
    void set_queue_document(const CHalvion6Doc* document) { document_ = document; }

    bool SetLinkStyle(int remove, int add, bool apply);
    int link_style() const { return flags_; }

    bool visited() const { return visited_; }
    bool hovering() const { return hovering_; }
    QColor text_colour() const;
    const LaunchedProcess& opener() const { return opener_; }
    // Opens the target now.
    void follow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void apply_font();
    void size_to_text();
    void refresh_colour();
    void report_failure(int result);

    std::wstring target_;
    int flags_;
    bool focused_ = false;
    bool hovering_ = false;
    bool visited_ = false;
    const CHalvion6Doc* document_ = nullptr;
    LaunchedProcess opener_;
    // Watches the opener for a while, so that its failure is told.
    QBasicTimer watch_;
    int watch_ticks_ = 0;
};
