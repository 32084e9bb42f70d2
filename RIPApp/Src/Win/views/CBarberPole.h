#pragma once
// CBarberPole: a busy indicator in the shape of a progress bar, a pattern of
// diagonal stripes that moves by one row every 25 ms while it runs. Frame k
// (0..10) of the 11 x 11 pattern is light where (x + y - k) mod 11 is 5 to 9
// and dark elsewhere; dark is the highlight colour and light the button
// face, taken again when the palette changes. Painting a stopped pole starts
// it again: a pole that is drawn keeps moving until it is stopped.
//
// User-interface thread only.

#include <QImage>
#include <QWidget>

class CBarberPole final : public QWidget {
public:
    static constexpr int frame_count = 11;
    static constexpr int timer_id = 200;
    static constexpr int frame_ms = 25;

    explicit CBarberPole(QWidget* parent = nullptr);

    // Starts or stops the stripes; asking for the current state does nothing.
    void Run(bool on);
    bool is_running() const { return timer_ != 0; }
    int frame() const { return frame_; }
    // The next frame, as the timer shows it.
    void step();

    // Whether a pixel of a frame's pattern is light.
    static bool is_light(int frame, int x, int y);
    // The 11 x 11 pattern of a frame in the colours of palette.
    static QImage pattern(int frame, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void make_patterns();

    int frame_ = 0;
    int timer_ = 0;
    QImage patterns_[frame_count];
};
