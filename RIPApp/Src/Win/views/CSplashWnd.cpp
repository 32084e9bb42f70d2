/*
 * Shows one frameless picture at start-up and takes it away by timer or at a key or button press.
 * The pointer splash stands for the window that is up: ShowSplashScreen sets it and
 * HideSplashScreen clears it. The constructor starts the timer and installs a filter on the
 * application, so a press meant for another widget reaches PreTranslateAppMessage first. The
 * switch and the two durations must be set before ShowSplashScreen, which works with their values
 * at that moment.
 */
#include "Win/views/CSplashWnd.h"

#include "Win/views/AppStrings.h"
#include "Win/views/CCreditDialog.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QThread>

namespace {

bool splash_enabled = false;
CSplashWnd* splash = nullptr;
std::chrono::milliseconds start_wait = CSplashWnd::default_start_wait;
std::chrono::milliseconds shown_time = CSplashWnd::shown_for;

bool hides_splash(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    splash_enabled = enable;
}
bool CSplashWnd::is_enabled() {
    return splash_enabled;
}
CSplashWnd* CSplashWnd::current() {
    return splash;
}
void CSplashWnd::set_start_wait(std::chrono::milliseconds wait) {
    start_wait = wait;
}
void CSplashWnd::set_shown_for(std::chrono::milliseconds shown) {
    shown_time = shown;
}

QImage CSplashWnd::splash_picture() {
    QImage picture = CCreditDialog::background_picture();
    QPainter painter(&picture);
    QFont title = painter.font();
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The margins, 20 left and 40 right and below, put the text's centre 10 pixels left of the
    // picture's and 20 above it.
    painter.drawText(picture.rect().adjusted(20, 0, -40, -40), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromWCharArray(app_text::application_name));
    return picture;
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(splash_picture()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture_.size());
    // Centred over the window it belongs to, or the screen before that shows.
    const QRect over = parent != nullptr && parent->isVisible()
                           ? parent->frameGeometry()
                           : QApplication::primaryScreen()->availableGeometry();
    move(over.center() - rect().center());
    hide_timer_.setSingleShot(true);
    connect(&hide_timer_, &QTimer::timeout, this, [] { HideSplashScreen(); });
    // The time runs from here and so includes ShowSplashScreen's sleep: with the defaults the 2000
    // ms end within the 3000 ms hold, and the timeout is delivered once the event loop runs again.
    hide_timer_.start(shown_time);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    qApp->removeEventFilter(this);
    // After HideSplashScreen the pointer is null or already names a newer splash, which must stay;
    // only a splash deleted while still up, say with its parent, is cleared here.
    if (splash == this)
        splash = nullptr;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!splash_enabled || splash != nullptr)
        return;
    auto* shown = new CSplashWnd(parent);
    splash = shown;
    shown->show();
    // Showing it may have let its time run out already: then it is going.
    if (splash != shown)
        return;
    // Painted at once, because no paint event is handled while the thread sleeps.
    shown->repaint();
    // The splash is what the user sees while the program starts.
    if (start_wait.count() > 0)
        QThread::msleep(static_cast<unsigned long>(start_wait.count()));
}

bool CSplashWnd::PreTranslateAppMessage(const QEvent& event) {
    if (splash == nullptr || !hides_splash(event.type()))
        return false;
    HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    if (splash == nullptr)
        return;
    CSplashWnd* going = splash;
    // Cleared before close, so that a call made from within it finds no splash and returns. Qt
    // deletes the window later, from the event loop, which is why going can still be used below.
    splash = nullptr;
    going->hide_timer_.stop();
    going->close();
    if (QWidget* main = going->parentWidget())
        main->update();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // A splash that is closed but not yet deleted is still installed as a filter and must take
    // nothing.
    if (splash == this && watched->isWidgetType()) {
        // A key's shortcut is asked for before the key itself: it waits for the key, which the
        // splash takes.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (PreTranslateAppMessage(*event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    // A raised bump edge around the picture.
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 2;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}
