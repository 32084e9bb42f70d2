/*
 * Draws moving diagonal stripes from ready-made tiles, one per frame. The timer advances the frame
 * and repaints at once, and painting fills the inside of a one-pixel border with that frame's
 * tile. Painting also turns the timer on, so Run(false) holds only until the next paint.
 */
#include "Win/views/CBarberPole.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

CBarberPole::CBarberPole(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    make_patterns();
}

bool CBarberPole::is_light(int frame, int x, int y) {
    // The remainder can be negative, so frame_count is added: frame 10 at (0, 0) gives -10, then
    // 1, which is dark.
    const int phase = ((x + y - frame) % frame_count + frame_count) % frame_count;
    return phase >= 5 && phase <= 9;
}

QImage CBarberPole::pattern(int frame, const QPalette& palette) {
    QImage image(frame_count, frame_count, QImage::Format_RGB32);
    const QRgb dark = palette.color(QPalette::Highlight).rgb();
    const QRgb light = palette.color(QPalette::Button).rgb();
    for (int y = 0; y < frame_count; ++y)
        for (int x = 0; x < frame_count; ++x)
            image.setPixel(x, y, is_light(frame, x, y) ? light : dark);
    return image;
}

void CBarberPole::make_patterns() {
    for (int k = 0; k < frame_count; ++k)
        patterns_[k] = pattern(k, palette());
}

void CBarberPole::Run(bool on) {
    if (on == is_running())
        return;
    if (on) {
        timer_ = startTimer(frame_ms);
    } else {
        killTimer(timer_);
        timer_ = 0;
    }
}

void CBarberPole::step() {
    frame_ = (frame_ + 1) % frame_count;
    repaint();
}

void CBarberPole::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QBrush(patterns_[frame_]));
    Run(true);
}

void CBarberPole::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_)
        step();
}

void CBarberPole::changeEvent(QEvent* event) {
    // The tiles hold fixed colours, so a new palette needs them made again.
    if (event->type() == QEvent::PaletteChange)
        make_patterns();
    QWidget::changeEvent(event);
}
