/*
 * Builds a cubic curve from points and evaluates it. set_points stores the points in increasing
 * order with a closing knot, then compute_slopes estimates a tangent at each one; evaluate finds
 * the segment and hands its ends and tangents to hermite_segment. The options shape both the knots
 * and the slopes, so a change to them calls for set_points again.
 */
#include "PiecewiseHermite.h"

#include <cmath>
#include <new>

namespace {

// The cubic meets both end values and both end slopes. Outside the segment the nearer end value is
// held, and a segment of no length gives y0, which avoids dividing by zero.
double hermite_segment(double x0, double x1, double y0, double y1, double d0, double d1, double x) {
    const double l = x1 - x0;
    if (l == 0)
        return y0;
    const double t = (x - x0) / l;
    if (t <= 0)
        return y0;
    if (t >= 1)
        return y1;
    return y0 + t * l * d0 + t * t * (3 * (y1 - y0) - 2 * l * d0 - l * d1) +
           t * t * t * (2 * (y0 - y1) + l * (d0 + d1));
}

// Neighbours on one abscissa (three equal in a row, or points out of order,
// as a damaged table gives) make a slope divide by zero: such a point gets a
// flat tangent, so that the curve stays finite everywhere.
void flatten_infinite(std::vector<double>& slopes) {
    for (double& slope : slopes)
        if (!std::isfinite(slope))
            slope = 0.0;
}

// The derivative at x0 of the parabola through three points.
double parabola_slope(double x0, double y0, double x1, double y1, double x2, double y2, double at) {
    // Newton form: p(x) = y0 + a(x − x0) + b(x − x0)(x − x1).
    const double a = (y1 - y0) / (x1 - x0);
    const double b = ((y2 - y1) / (x2 - x1) - a) / (x2 - x0);
    // This is the derivative of p at any abscissa, so one function serves both ends of the curve.
    // For y = x² through 0, 1 and 2, a = 1 and b = 1, which gives slope 0 at 0 and 4 at 2.
    return a + b * ((at - x0) + (at - x1));
}

} // namespace

bool PiecewiseHermite::is_periodic() const {
    // A period that is not a positive number cannot repeat anything.
    return periodic && period > 0 && std::isfinite(period);
}

bool PiecewiseHermite::set_points(const double* x, const double* y, int n) {
    if (n <= 0 || !x || !y)
        return false;
    try {
        // Written as a negation, so that an end abscissa that is not a number also counts as
        // reversed.
        const bool reversed = !(x[0] <= x[n - 1]);
        // The arrays are sized for n, not for the points kept, so dropped duplicates leave spare
        // entries and the closing knot always has room.
        if (n != int(values_.size())) {
            knots_.assign(size_t(n) + 1, 0.0);
            values_.assign(size_t(n), 0.0);
            slopes_.assign(size_t(n), 0.0);
        }
        int kept = 0;
        for (int k = 0; k < n; ++k) {
            const int from = reversed ? n - 1 - k : k;
            if (kept > 0 && x[from] == knots_[0])
                continue;
            knots_[size_t(kept)] = x[from];
            values_[size_t(kept)] = y[from];
            ++kept;
        }
        count_ = kept;
        // The closing knot ends the segment from the last point back to the first: a first knot of
        // 10 with period 360 gives 370.
        knots_[size_t(count_)] = knots_[0] + (is_periodic() ? period : 0.0);
        compute_slopes();
        return true;
    } catch (const std::bad_alloc&) {
        knots_ = {};
        values_ = {};
        slopes_ = {};
        count_ = 0;
        return false;
    }
}

void PiecewiseHermite::compute_slopes() {
    const int n = count_;
    const bool cyclic = is_periodic();
    const auto& k = knots_;
    const auto& v = values_;
    auto& s = slopes_;

    auto left = [&](int a) { return a > 0 ? a - 1 : (cyclic ? n - 1 : 0); };
    auto right = [&](int a) { return a < n - 1 ? a + 1 : (cyclic ? 0 : n - 1); };
    // A step across the period's end comes out negative and is wrapped: from 350 to 10 with period
    // 360 it is −340 + 360 = 20.
    auto distance = [&](int from, int to) {
        const double d = k[size_t(to)] - k[size_t(from)];
        return d < 0 ? d + period : d;
    };

    for (int a = 0; a < n; ++a) {
        const int lo = left(a), hi = right(a);
        // The slope is the difference quotient across both neighbours. With two cyclic points both
        // neighbours are the same point, and the tangent is flat.
        s[size_t(a)] = hi == lo ? 0.0 : (v[size_t(hi)] - v[size_t(lo)]) / distance(lo, hi);
        if (monotone && (v[size_t(a)] - v[size_t(lo)]) * (v[size_t(hi)] - v[size_t(a)]) < 0)
            s[size_t(a)] = 0.0;
    }
    // The end slopes below are computed from their neighbours' slopes, so those must be finite
    // first.
    flatten_infinite(s);

    // One point has no neighbour to take an end slope from.
    if (!cyclic && n >= 2) {
        // This choice makes the second derivative zero at the end. With two points both slopes
        // equal the chord's, and the curve is a straight line.
        s[0] = (3 * (v[1] - v[0]) / (k[1] - k[0]) - s[1]) * 0.5;
        const size_t e = size_t(n - 1);
        s[e] = (3 * (v[e] - v[e - 1]) / (k[e] - k[e - 1]) - s[e - 1]) * 0.5;
        if (n > 2 && parabolic_start)
            s[0] = parabola_slope(k[0], v[0], k[1], v[1], k[2], v[2], k[0]);
        if (n > 2 && parabolic_end)
            s[e] = parabola_slope(k[e - 2], v[e - 2], k[e - 1], v[e - 1], k[e], v[e], k[e]);
    }

    flatten_infinite(s);

    // A slope of at most three times that of each adjoining chord keeps the cubic from
    // overshooting. With unit spacing and chords of 1 and 10, the estimate 5.5 is cut to 3. This
    // runs last because the end formulas can exceed the limit.
    if (monotone) {
        for (int j = 0; j < n; ++j) {
            double& slope = s[size_t(j)];
            if (slope == 0)
                continue;
            if (j < n - 1 || cyclic) {
                const int hi = right(j);
                const double limit = 3 * (v[size_t(hi)] - v[size_t(j)]) / distance(j, hi);
                if (std::fabs(slope) > std::fabs(limit))
                    slope = limit;
            }
            if (j > 0 || cyclic) {
                const int lo = left(j);
                const double limit = 3 * (v[size_t(j)] - v[size_t(lo)]) / distance(lo, j);
                if (std::fabs(slope) > std::fabs(limit))
                    slope = limit;
            }
        }
    }
}

double PiecewiseHermite::evaluate(double x) const {
    const int n = count_;
    if (n == 0)
        return 0.0;
    // A single point is a constant: there is no second point to reach.
    if (n == 1)
        return values_[0];
    const auto& k = knots_;

    if (!is_periodic()) {
        // The negated test also sends an x that is not a number to the first knot.
        if (!(x >= k[0]))
            x = k[0];
        else if (x > k[size_t(n - 1)])
            x = k[size_t(n - 1)];
        int i = 0;
        while (i < n - 2 && !(x <= k[size_t(i) + 1]))
            ++i;
        return hermite_segment(k[size_t(i)], k[size_t(i) + 1], values_[size_t(i)],
                               values_[size_t(i) + 1], slopes_[size_t(i)], slopes_[size_t(i) + 1],
                               x);
    }

    if (!std::isfinite(x))
        x = k[0];
    // fmod keeps the sign of its dividend, so a result below the first knot needs one more period:
    // with first knot 10 and period 360, x = 5 becomes 365.
    x = k[0] + std::fmod(x - k[0], period);
    if (x < k[0])
        x += period;
    int i = 0;
    while (i < n - 1 && !(x <= k[size_t(i) + 1]))
        ++i;
    // The last segment wraps to the value and slope of point 0.
    const size_t next = size_t((i + 1) % n);
    return hermite_segment(k[size_t(i)], k[size_t(i) + 1], values_[size_t(i)], values_[next],
                           slopes_[size_t(i)], slopes_[next], x);
}
