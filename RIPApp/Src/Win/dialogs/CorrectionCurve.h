#pragma once
// The arithmetic of the colour target adjustment graph: the natural cubic
// spline through one channel's six knots on the 0..255 tone scale, the
// correction table it gives (its difference from the identity, within
// -12..+12), and where the graph draws the curve and the point handles and
// which value a mouse height stands for. Plain values, no widgets, so the
// graph's numbers can be checked without a window.
//
// The precisions are part of the result: knots, interval widths and the table
// are single precision, the second derivatives and the spline's evaluation
// double precision, the plot's scale factors single precision.
//
// Any thread; nothing is kept between calls.

#include "Win/layer/Rect.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace adjust_curve {

// One channel's five point values in tenths of a percent, at 6%, 25%, 50%,
// 75% and 100%.
inline constexpr int point_count = 5;
using PointValues = std::array<int8_t, point_count>;
// c(j) for the tone levels j = 0..255.
using CorrectionTable = std::array<float, 256>;

// The largest offset a point may have, in tenths; the 6% point goes no lower
// than lowest_first_value.
inline constexpr int largest_value = 120;
inline constexpr int lowest_first_value = -60;

// A point value from the percent typed into its edit: moved 0.005 away from
// zero, then in tenths truncated toward zero, anything above +12% taken as
// +12.0 and anything below the lowest (-6% for the 6% point, -12% for the
// others) as the lowest. Single precision, as the edits read them.
int8_t point_value_from_percent(float percent, bool six_percent_point);
// What a point's edit shows: the value in percent in the shortest form.
float point_value_percent(int8_t value);
// The density adjustment's range, -20..+20.
int32_t clamp_density(int32_t density);

// The second derivatives m[0..n-1] of the cubic spline through y with the
// interval widths h[0..n-2], with the end conditions m0 = alpha * m1 and
// m[n-1] = alpha * m[n-2] (alpha 0: the natural spline). n is at least 4.
void solve_spline(std::span<const float> y, std::span<double> m, std::span<const float> h, int n,
                  double alpha);
// The spline's value at x inside interval k (between knot_x[k] and knot_x[k+1]).
double eval_spline(double x, std::span<const float> knot_x, std::span<const float> y,
                   std::span<const double> m, std::span<const float> h, int k);
// The correction table of a channel: the spline through (0, 0) and the five
// points raised by their values, less the identity, clamped to -12..+12.
void build_correction_curve(const PointValues& values, CorrectionTable& table);

// The graph rectangle from the client area of the graph's marker control:
// height and width cut to whole multiples of four, so the quarter lines fall
// on pixels.
struct GraphGeometry {
    int left = 0;
    int top = 0;
    int qw = 0; // a quarter of the width
    int qh = 0; // a quarter of the height

    int right() const { return left + 4 * qw; }
    int bottom() const { return top + 4 * qh; }
};
GraphGeometry graph_geometry(const ui::Rect& area);

// The 255 points of the curve's polyline (c(255) is not drawn), for a graph
// rectangle at left, top: +12 on the top edge, 0 on the middle line, -12 on
// the bottom edge.
std::vector<ui::Point> correction_curve_points(const PointValues& values, int left, int top, int qw,
                                               int qh);
// The centres of the five point handles: the 6% handle on its own column at
// a quarter of the first quarter, the others on the quarter lines.
std::array<ui::Point, point_count> point_handle_positions(const PointValues& values, int left,
                                                          int top, int qw, int qh);
// The handle a click at x, y takes: the last one whose column lies within 3
// pixels of x, when y lies inside the graph's height; -1 for none.
int handle_at(const std::array<ui::Point, point_count>& handles, int x, int y,
              const GraphGeometry& graph);
// The value a mouse height inside the graph stands for; a drag above or
// below the graph stands for the top or bottom edge.
int8_t value_at_height(int y, const GraphGeometry& graph);
int8_t dragged_value(int y, const GraphGeometry& graph);

} // namespace adjust_curve
