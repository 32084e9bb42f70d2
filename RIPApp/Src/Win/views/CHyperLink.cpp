/*
 * Turns a label into a link that opens its target through desktop_open. A left press, its release
 * or the Space key leads to follow, which starts the opener and then polls it by timer, because an
 * opener that started can still end with a failure. The hover, focus and visited flags are shared
 * state: each handler that changes one calls refresh_colour, which puts the colour from
 * text_colour into the palette. The text and target should be in place before attach, which works
 * out size and tooltip from them.
 */
#include "Win/views/CHyperLink.h"

#include "Win/layer/MessageBox.h"
#include "Win/views/CCreditDialog.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/ControlStrings.h"
#include "Win/views/DesktopOpen.h"
#include "Win/views/LinkStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// How often, and how many times, the opener is looked at for a failure.
constexpr int watch_interval_ms = 100;
// With a look every 100 ms, 100 looks watch the opener for about ten seconds. One still running
// after that is taken to have worked.
constexpr int watch_count = 100;

void stop_about_box_credits() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* about = dynamic_cast<CCreditDialog*>(window);
            about != nullptr &&
            about->windowTitle() == QString::fromStdWString(app_text::about_caption))
            about->stop_credits();
}

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent), flags_(link_style::defaults) {
    setFocusPolicy(Qt::ClickFocus);
}

// The order matters: target and text first fill in for each other, then the font is set, and only
// then is the size measured, since it depends on both.
void CHyperLink::attach() {
    if (target_.empty())
        target_ = text().toStdWString();
    if (text().isEmpty())
        setText(QString::fromStdWString(target_));
    apply_font();
    size_to_text();
    if (!(flags_ & link_style::no_hand_cursor))
        setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromStdWString(target_));
    refresh_colour();
}

// False means that link_style::change reported no change, and nothing is redrawn. With apply false
// the new flags are stored but the look stays as it was.
bool CHyperLink::SetLinkStyle(int remove, int add, bool apply) {
    if (!link_style::change(flags_, remove, add))
        return false;
    if (!apply)
        return true;
    if ((remove | add) & link_style::underline) {
        hide();
        apply_font();
        size_to_text();
        show();
    }
    if (add & link_style::size_to_text)
        size_to_text();
    if (remove & link_style::hover_colour)
        refresh_colour();
    return true;
}

QColor CHyperLink::text_colour() const {
    return link_style::hyperlink_colour(flags_, hovering_, focused_, visited_);
}

void CHyperLink::apply_font() {
    QFont link_font = font();
    link_font.setUnderline((flags_ & link_style::underline) != 0);
    setFont(link_font);
}

// Fits the label to its text while keeping the edge or centre that its alignment holds. A
// right-aligned label at left 10 and 100 wide has right() 109; shrunk to 60 it moves to left 109 +
// 1 - 60 = 50, so its right edge stays at 109.
void CHyperLink::size_to_text() {
    if (!(flags_ & link_style::size_to_text))
        return;
    const QSize text_size = fontMetrics().size(Qt::TextSingleLine, text());
    const int margins = 2 * frameWidth() + contentsMargins().left() + contentsMargins().right();
    const int width = text_size.width() + margins;
    const int height = text_size.height() + 2 * frameWidth();
    QRect place = geometry();
    const Qt::Alignment align = alignment();
    const int top = (align & Qt::AlignVCenter) ? place.center().y() - height / 2 : place.top();
    int left = place.left();
    if (align & Qt::AlignHCenter)
        left = place.center().x() - width / 2;
    else if (align & Qt::AlignRight)
        left = place.right() + 1 - width;
    setGeometry(left, top, width, height);
}

void CHyperLink::refresh_colour() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, text_colour());
    setPalette(colours);
    update();
}

void CHyperLink::follow() {
    const int result = desktop_open::start(target_, opener_);
    // Values up to 32 are failures, as with ShellExecute. The visited mark is then left as it was
    // and no watch starts.
    if (result <= 32) {
        report_failure(result);
        return;
    }
    // The link counts as visited as soon as the opener starts; timerEvent takes the mark back if
    // the opener exits with a non-zero status.
    visited_ = true;
    refresh_colour();
    // Starting again from zero gives a second follow the full watching time, even while an earlier
    // watch is still running.
    watch_ticks_ = 0;
    watch_.start(watch_interval_ms, this);
}

void CHyperLink::timerEvent(QTimerEvent* event) {
    if (event->timerId() != watch_.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    if (opener_.running()) {
        if (++watch_ticks_ >= watch_count)
            watch_.stop();
        return;
    }
    watch_.stop();
    if (const int status = opener_.exit_status(); status != 0) {
        visited_ = false;
        refresh_colour();
        report_failure(desktop_open::failure_of_exit_status(status));
    }
}

void CHyperLink::report_failure(int result) {
    QApplication::beep();
    ui::message_box(this, app_text::cannot_open_link + desktop_open::shell_error_text(result), L"",
                    {ui::Buttons::ok, ui::Icon::warning, 0});
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // This comes before the document check, so a left press stops the credits even when no queue
    // document is set.
    stop_about_box_credits();
    if (document_ == nullptr)
        return;
    if (document_->AnyRowActive())
        ui::message_box(this, app_text::jobs_hindered, L"", {ui::Buttons::ok, ui::Icon::none, 0});
    if (flags_ & link_style::take_focus)
        setFocus(Qt::MouseFocusReason);
    if (flags_ & link_style::follow_on_press)
        follow();
    // Set even when take_focus is off, because mouseReleaseEvent follows the link only while
    // focused_ is true.
    focused_ = true;
    refresh_colour();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && focused_ && !(flags_ & link_style::follow_on_press))
        follow();
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::enterEvent(QEnterEvent*) {
    hovering_ = true;
    refresh_colour();
}

void CHyperLink::leaveEvent(QEvent*) {
    hovering_ = false;
    refresh_colour();
}

void CHyperLink::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    refresh_colour();
    QLabel::focusInEvent(event);
}

// Losing the focus also ends the hover state, so the link goes back to its resting colour until
// the pointer enters again.
void CHyperLink::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    hovering_ = false;
    refresh_colour();
    QLabel::focusOutEvent(event);
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space)
        follow();
    else
        QLabel::keyPressEvent(event);
}
