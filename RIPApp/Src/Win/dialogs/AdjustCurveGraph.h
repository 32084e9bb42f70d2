#pragma once
// AdjustCurveGraph: the graph of the colour target adjustment dialog. It
// draws the correction curve of every channel whose show flag is set, in the
// channel's colour over a grid of the quarter tones and the 6% column, into
// an off-screen picture of the graph rectangle grown by 6 pixels, and shows
// the picture in one piece. When exactly one curve is drawn its five points
// carry handles that the mouse drags.
//
// The curves it draws belong to its owner (CurveState); the graph reads them
// at every paint and tells the owner what the mouse does to a point, in the
// coordinates of the owner's window. A press on a handle starts a drag that
// lasts until the button is let go; the widget keeps the mouse meanwhile.
//
// User-interface thread only.

#include "Win/dialogs/CorrectionCurve.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

// What the graph draws: the point values of C, M, Y and K, which curves are
// shown, and whether there is a file at all (without one nothing is drawn).
struct CurveState {
    std::array<adjust_curve::PointValues, 4> values = {};
    std::array<bool, 4> shown = {};
    bool has_file = false;

    // The one channel drawn, or -1 when none or several are.
    int single_channel() const;
};

class AdjustCurveGraph : public QWidget {
public:
    // What the mouse does to a point of the single shown channel, with the
    // value the mouse height stands for.
    struct Handlers {
        std::function<void(int channel, int point, int8_t value)> pressed;
        std::function<void(int channel, int point, int8_t value)> dragged;
    };

    AdjustCurveGraph(QWidget* owner_window, const CurveState& state, Handlers handlers);

    // Places the graph over the marker control's area, in the owner window's
    // coordinates: the graph rectangle is that area cut to quarters.
    void set_area(const ui::Rect& area);
    const adjust_curve::GraphGeometry& graph() const { return graph_; }

    // Draws and shows the graph now, not when the event loop comes back.
    void repaint_now();
    // The point being dragged, -1 for none.
    int dragged_point() const { return dragged_; }
    // The handle centres of the single shown channel at the last drawing, in
    // the owner window's coordinates.
    const std::array<ui::Point, adjust_curve::point_count>& handle_positions() const {
        return handles_;
    }
    // The picture as last drawn, the graph rectangle at (6, 6).
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void draw();
    ui::Point in_owner(const QPointF& local) const;

    QWidget* const owner_;
    const CurveState& state_;
    const Handlers handlers_;
    adjust_curve::GraphGeometry graph_;
    QImage picture_;
    std::array<ui::Point, adjust_curve::point_count> handles_ = {};
    int dragged_ = -1;
};
