#pragma once
// CCreditStatic: the about box's credits, scrolling up line by line over a
// background picture (CreditScroll.h says which line rises and how far), in
// four text styles and with pictures between the lines. Still texts from the
// catalogue stand over the picture: three info lines (504 to 506, at 508,
// 507), one more text (521 at 522, 523) and a lower-right text. The scroll
// column is centred, moved left by value 503, and runs from value 501 below
// the top to value 502 above the bottom.
//
// The credits are drawn into a picture of their own (transparent where
// nothing is drawn) that moves up a pixel a step and is laid over the
// background.
//
// Scrolling starts on the first paint and with start_scrolling; the owner
// stops it. User-interface thread only.

#include "Win/views/CreditScroll.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class CCreditStatic : public QWidget {
public:
    static constexpr int timer_id = 150;
    // The text colours of the four styles, and the colour where there is
    // no picture.
    static const std::array<QColor, CreditScroll::style_count> colours;

    explicit CCreditStatic(QWidget* parent = nullptr);

    void set_lines(const std::wstring& text, wchar_t separator);
    void set_speed(int index, int value) { scroll_.set_speed(index, value); }
    void set_background(const QImage& picture) { background_ = picture; }
    void set_lower_right_text(const std::wstring& text) {
        lower_right_ = QString::fromStdWString(text);
    }
    // Where the pictures that lines name ("name^") come from; none by default.
    void set_pictures(std::function<QImage(const std::wstring& name)> pictures) {
        pictures_ = std::move(pictures);
    }
    bool start_scrolling();
    void stop_scrolling();
    bool scrolling() const { return timer_.isActive(); }

    // One timer step, for the owner's tests as for the timer.
    void step();
    const CreditScroll& scroll() const { return scroll_; }
    QRect column() const;
    // What the control shows now.
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void scroll_credits(const QRect& column);
    void compose();
    QFont style_font(int style) const;

    CreditScroll scroll_;
    QBasicTimer timer_;
    QImage background_;
    QImage credits_;
    QImage frame_;
    QImage picture_;
    std::function<QImage(const std::wstring&)> pictures_;
    int column_width_ = 0;
    int column_top_, column_bottom_, column_shift_;
    std::array<QString, 3> info_;
    QPoint info_place_;
    QString still_;
    QPoint still_place_;
    QString lower_right_;
};
