/*
 * Draws the correction curves into an off-screen image and turns mouse actions on a point into
 * calls of the owner's handlers. set_area has to run first: it sizes the image that draw fills and
 * sets the geometry behind both the drawing and the hit test. Each paint reads the shared
 * CurveState afresh, records the handle centres and drops a drag once there is no single shown
 * curve. The graph changes no point value itself; that is left to the handlers, which also have to
 * ask for the repaint.
 */
#include "Win/dialogs/AdjustCurveGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

using namespace adjust_curve;

// The picture reaches this far beyond the graph rectangle on every side, so
// that handles on its edges are drawn whole.
constexpr int margin = 6;

const QColor channel_colours[4] = {QColor(2, 171, 234), QColor(242, 8, 132), QColor(252, 243, 5),
                                   QColor(0, 0, 0)};
const QColor grid_colour(192, 192, 192);

} // namespace

// Flags {false, false, true, false} give 2; two set flags, or one without a file, give -1, which
// switches off handles and mouse alike.
int CurveState::single_channel() const {
    if (!has_file || std::count(shown.begin(), shown.end(), true) != 1)
        return -1;
    return int(std::find(shown.begin(), shown.end(), true) - shown.begin());
}

AdjustCurveGraph::AdjustCurveGraph(QWidget* owner_window, const CurveState& state,
                                   Handlers handlers)
    : QWidget(owner_window), owner_(owner_window), state_(state), handlers_(std::move(handlers)) {
    // Qt need not erase the background, because draw fills the whole image and paintEvent copies
    // it over the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AdjustCurveGraph::set_area(const ui::Rect& area) {
    graph_ = graph_geometry(area);
    // With qw = 40 the widget is 4 * 40 + 12 = 172 pixels wide.
    setGeometry(graph_.left - margin, graph_.top - margin, 4 * graph_.qw + 2 * margin,
                4 * graph_.qh + 2 * margin);
    picture_ = QImage(width(), height(), QImage::Format_RGB32);
}

void AdjustCurveGraph::repaint_now() {
    repaint();
}

ui::Point AdjustCurveGraph::in_owner(const QPointF& local) const {
    const QPoint at = mapTo(owner_, local.toPoint());
    return {at.x(), at.y()};
}

void AdjustCurveGraph::draw() {
    if (picture_.isNull())
        return;
    QPainter p(&picture_);
    p.fillRect(picture_.rect(), palette().color(QPalette::Button));
    // In the picture the graph rectangle starts at (margin, margin).
    const int left = margin, top = margin, right = margin + 4 * graph_.qw,
              bottom = margin + 4 * graph_.qh;
    const int qw = graph_.qw, qh = graph_.qh;
    p.fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    const QPoint frame[] = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    p.drawPolyline(frame, 5);
    p.setPen(QPen(grid_colour, 1));
    p.drawLine(left + 1, top + 2 * qh, right - 1, top + 2 * qh);
    // A quarter column is 25% wide, so a quarter of it stands for about 6%: with qw = 40 the lines
    // lie 10, 40, 80 and 120 pixels from the left edge.
    for (int x : {left + qw / 4, left + qw, left + 2 * qw, left + 3 * qw})
        p.drawLine(x, top + 1, x, bottom - 1);

    const int single = state_.single_channel();
    if (state_.has_file) {
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int c = 0; c < 4; ++c) {
            if (!state_.shown[size_t(c)])
                continue;
            p.setPen(QPen(channel_colours[c], 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            const std::vector<ui::Point> points =
                correction_curve_points(state_.values[size_t(c)], left, top, qw, qh);
            std::vector<QPoint> line;
            line.reserve(points.size());
            for (const ui::Point& point : points)
                line.emplace_back(point.x, point.y);
            p.drawPolyline(line.data(), int(line.size()));
        }
    }
    if (single < 0) {
        // Without this a drag could go on with a different channel once the shown curves change.
        dragged_ = -1;
        return;
    }
    const auto handles = point_handle_positions(state_.values[size_t(single)], left, top, qw, qh);
    // Handles are drawn in image coordinates but published in the owner's, so the widget's own
    // position is added.
    const QPoint offset = mapTo(owner_, QPoint(0, 0));
    for (size_t k = 0; k < handles.size(); ++k) {
        p.fillRect(QRect(handles[k].x - 3, handles[k].y - 3, 6, 6), Qt::black);
        handles_[k] = {handles[k].x + offset.x(), handles[k].y + offset.y()};
    }
}

void AdjustCurveGraph::paintEvent(QPaintEvent*) {
    draw();
    QPainter(this).drawImage(0, 0, picture_);
}

void AdjustCurveGraph::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const int channel = state_.single_channel();
    if (event->button() != Qt::LeftButton || channel < 0)
        return;
    const ui::Point at = in_owner(event->position());
    // Computed from the current values instead of taken from handles_, which is only as fresh as
    // the last paint.
    const auto handles = point_handle_positions(state_.values[size_t(channel)], graph_.left,
                                                graph_.top, graph_.qw, graph_.qh);
    const int point = handle_at(handles, at.x, at.y, graph_);
    if (point < 0)
        return;
    dragged_ = point;
    handlers_.pressed(channel, point, value_at_height(at.y, graph_));
}

void AdjustCurveGraph::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const int channel = state_.single_channel();
    if (dragged_ < 0 || channel < 0)
        return;
    // Only the height counts; sideways movement neither changes the value nor picks another point.
    handlers_.dragged(channel, dragged_, dragged_value(in_owner(event->position()).y, graph_));
}

void AdjustCurveGraph::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    dragged_ = -1;
    repaint_now();
}
