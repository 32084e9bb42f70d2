/*
 * Turns a channel's five point values into a correction table and into pixels, and turns mouse
 * heights back into values. build_correction_curve raises the knots by the values, has
 * solve_spline find the second derivatives, and samples eval_spline at each tone level;
 * correction_curve_points draws from that table. The handle functions work from the values
 * directly, without the spline. The plot and the mouse functions share one vertical scale, with
 * zero at two quarter heights below the top, so a change to one must be matched in the others.
 */
#include "Win/dialogs/CorrectionCurve.h"

#include <algorithm>
#include <cmath>

namespace adjust_curve {

namespace {

constexpr int knot_count = 6;
constexpr std::array<float, knot_count> knot_x = {0, 16, 64, 128, 192, 255};
// Each width is the difference of two neighbouring entries of knot_x; change both arrays together.
constexpr std::array<float, knot_count - 1> widths = {16, 48, 64, 64, 63};
constexpr float largest_correction = 12;

// The interval of the spline a tone level lies in.
int interval_of(int level) {
    // Past the narrow first interval the knots are 64 apart: 16..63 gives 1, 64..127 gives 2, and
    // 192..255 gives 4, the last interval.
    return level < 16 ? 0 : level / 64 + 1;
}

} // namespace

int8_t point_value_from_percent(float percent, bool six_percent_point) {
    // The nudge keeps a decimal that floats hold slightly low from losing a tenth: 2.3 becomes
    // 2.305, then 23.05, and truncates to 23. It also pushes a typed 12 past the upper test, which
    // returns the same 120.
    const float v = percent > 0 ? percent + 0.005f : percent - 0.005f;
    const float lowest = six_percent_point ? -6.0f : -12.0f;
    if (v > 12.0f)
        return largest_value;
    if (v >= lowest)
        return int8_t(v * 10.0f);
    return int8_t(six_percent_point ? lowest_first_value : -largest_value);
}

float point_value_percent(int8_t value) {
    return float(value) * 0.1f;
}

int32_t clamp_density(int32_t density) {
    return std::clamp(density, -20, 20);
}

// Solves the tridiagonal system by elimination and back substitution. m first holds the right-hand
// sides and ends up holding the solution, so no second array is needed.
void solve_spline(std::span<const float> y, std::span<double> m, std::span<const float> h, int n,
                  double alpha) {
    std::vector<double> d(size_t(n), 0.0);
    const auto H = [&](int i) { return double(h[size_t(i)]); };
    const auto Y = [&](int i) { return double(y[size_t(i)]); };
    // The end conditions are folded into the first and last rows, which is where alpha enters the
    // diagonal; m[0] and m[n-1] are therefore filled in only after the inner values are known.
    d[1] = (alpha + 2) * H(0) + 2 * H(1);
    d[size_t(n - 2)] = (alpha + 2) * H(n - 2) + 2 * H(n - 3);
    for (int i = 2; i <= n - 3; ++i)
        d[size_t(i)] = 2 * (H(i - 1) + H(i));
    for (int i = 1; i <= n - 2; ++i)
        m[size_t(i)] = 6 * ((Y(i + 1) - Y(i)) / H(i) - (Y(i) - Y(i - 1)) / H(i - 1));
    for (int i = 1; i <= n - 3; ++i) {
        d[size_t(i + 1)] -= H(i) * H(i) / d[size_t(i)];
        m[size_t(i + 1)] -= H(i) * m[size_t(i)] / d[size_t(i)];
    }
    m[size_t(n - 2)] /= d[size_t(n - 2)];
    for (int k = n - 3; k >= 1; --k)
        m[size_t(k)] = (m[size_t(k)] - H(k) * m[size_t(k + 1)]) / d[size_t(k)];
    m[0] = alpha * m[1];
    m[size_t(n - 1)] = alpha * m[size_t(n - 2)];
}

// a and b are the weights of the two knots and add up to 1. At a knot one is 1 and the other 0, so
// the cubic terms vanish and the curve passes exactly through the point.
double eval_spline(double x, std::span<const float> knot_x, std::span<const float> y,
                   std::span<const double> m, std::span<const float> h, int k) {
    const size_t i = size_t(k);
    const double width = h[i];
    const double a = (knot_x[i + 1] - x) / width;
    const double b = (x - knot_x[i]) / width;
    return a * y[i] + b * y[i + 1] -
           ((b - b * b * b) * m[i + 1] + (a - a * a * a) * m[i]) * width * width * (1.0 / 6);
}

void build_correction_curve(const PointValues& values, CorrectionTable& table) {
    // y[0] stays 0, which pins the curve to the origin. A value of 50 at the 25% point raises the
    // knot at 64 to 69, so the table holds about 5 at level 64.
    std::array<float, knot_count> y = {};
    for (size_t p = 0; p < values.size(); ++p)
        y[p + 1] = knot_x[p + 1] + float(values[p]) * 0.1f;
    std::array<double, knot_count> m = {};
    solve_spline(y, m, widths, knot_count, 0.0);
    for (int j = 0; j < int(table.size()); ++j) {
        // The limit is needed although the points keep within it, because the spline can overshoot
        // between knots.
        const float c = float(eval_spline(j, knot_x, y, m, widths, interval_of(j)) - j);
        table[size_t(j)] = c > largest_correction    ? largest_correction
                           : c < -largest_correction ? -largest_correction
                                                     : c;
    }
}

GraphGeometry graph_geometry(const ui::Rect& area) {
    return {area.left, area.top, area.width() / 4, area.height() / 4};
}

std::vector<ui::Point> correction_curve_points(const PointValues& values, int left, int top, int qw,
                                               int qh) {
    CorrectionTable c;
    build_correction_curve(values, c);
    constexpr float per_level = 1.0f / 64;
    constexpr float per_correction = 1.0f / 12;
    const float step = float(qw) * per_level;
    std::vector<ui::Point> points;
    points.reserve(255);
    // x stays fractional and is cut only when a point is stored; with qw 50 the step is 0.78125,
    // which whole pixels would lose.
    float x = float(left);
    for (size_t j = 0; j < 255; ++j) {
        const float height = float(2 * qh) - float(2 * qh) * (c[j] * per_correction);
        points.push_back({int(x), top + int(height)});
        x += step;
    }
    return points;
}

std::array<ui::Point, point_count> point_handle_positions(const PointValues& values, int left,
                                                          int top, int qw, int qh) {
    constexpr float per_value = 1.0f / 120;
    std::array<ui::Point, point_count> handles;
    for (int k = 0; k < point_count; ++k) {
        const float height = float(2 * qh) - float(values[size_t(k)]) * per_value * float(qh) * 2;
        // The first handle stands at a quarter of qw because level 16 is a quarter of the way to
        // 64.
        handles[size_t(k)] = {k == 0 ? left + qw / 4 : left + k * qw, top + int(height)};
    }
    return handles;
}

int handle_at(const std::array<ui::Point, point_count>& handles, int x, int y,
              const GraphGeometry& graph) {
    int taken = -1;
    if (y < graph.top || y > graph.bottom())
        return taken;
    // The loop does not stop at the first match, so where a narrow graph makes columns overlap the
    // later handle wins.
    for (int k = 0; k < point_count; ++k)
        if (std::abs(x - handles[size_t(k)].x) < 4)
            taken = k;
    return taken;
}

int8_t value_at_height(int y, const GraphGeometry& graph) {
    // A graph too small to have a height has no values to choose between.
    if (graph.qh <= 0)
        return 0;
    // With qh 40, a height 40 pixels below the top gives 120 - 40 * 120 / 80 = 60, and 80 pixels
    // gives 0. The clamp comes before the cast because a height outside the graph could give a
    // value that int8_t cannot hold.
    const double value = largest_value - double(y - graph.top) * largest_value / (2.0 * graph.qh);
    return int8_t(std::clamp(std::trunc(value), double(-largest_value), double(largest_value)));
}

int8_t dragged_value(int y, const GraphGeometry& graph) {
    if (y < graph.top)
        return largest_value;
    if (y > graph.bottom())
        return -largest_value;
    return value_at_height(y, graph);
}

} // namespace adjust_curve
