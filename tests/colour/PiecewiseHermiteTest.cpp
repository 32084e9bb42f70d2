/*
 * Checks the curve fit by evaluating it at its knots, between them and outside them. Points go in
 * through set_points, and the end, monotone and periodic options are set before that call. Without
 * the periodic option the curve is constant outside its knots, which several tests rely on when
 * they sample past the ends.
 */
#include "colour/icc/PiecewiseHermite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
// one. Only the length of x is passed, so y must hold at least as many values.
PiecewiseHermite fit(const std::vector<double>& x, const std::vector<double>& y) {
    PiecewiseHermite h;
    EXPECT_TRUE(h.set_points(x.data(), y.data(), int(x.size())));
    return h;
}

} // namespace

TEST(PiecewiseHermite, TwoPointsDrawAStraightLine) {
    const PiecewiseHermite h = fit({2, 10}, {1, 5});
    for (double x = 2; x <= 10; x += 0.25)
        EXPECT_NEAR(h.evaluate(x), 1 + (x - 2) * 0.5, 1e-12) << x;
    EXPECT_EQ(h.evaluate(-3), 1.0) << "below the first knot";
    EXPECT_EQ(h.evaluate(100), 5.0) << "above the last knot";
    // NaN compares false with everything, so it needs a defined result: the first point's value.
    EXPECT_EQ(h.evaluate(std::nan("")), 1.0);
}

TEST(PiecewiseHermite, PassesThroughItsPointsInEitherOrder) {
    const std::vector<double> x = {0, 1, 3, 4.5, 8, 9}, y = {0, 2, 1, 5, 4, 9};
    const PiecewiseHermite up = fit(x, y);
    const PiecewiseHermite down = fit({x.rbegin(), x.rend()}, {y.rbegin(), y.rend()});
    for (size_t k = 0; k < x.size(); ++k)
        EXPECT_NEAR(up.evaluate(x[k]), y[k], 1e-12) << "point " << k;
    // The comparison is exact, so descending input has to end up as the same curve as ascending
    // input, not merely a close one. The range runs past both ends to include the constant parts.
    for (double t = -1; t <= 10; t += 0.125)
        EXPECT_EQ(up.evaluate(t), down.evaluate(t)) << t;
}

TEST(PiecewiseHermite, DuplicateAbscissae) {
    // Only duplicates of the first abscissa are dropped.
    const PiecewiseHermite line = fit({0, 0, 10}, {0, 5, 10});
    EXPECT_EQ(line.count(), 2);
    // The first of the duplicates wins: from (0, 0) to (10, 10) the line gives 4 at 4, whereas
    // starting from (0, 5) would give 7.
    EXPECT_NEAR(line.evaluate(4), 4, 1e-12);

    const PiecewiseHermite step = fit({0, 5, 5, 10}, {0, 1, 2, 3});
    EXPECT_EQ(step.count(), 4);
    // A duplicate inside the curve is kept as a jump, and the abscissa itself belongs to the
    // interval on its left, so the result is 1 and not 2.
    EXPECT_EQ(step.evaluate(5), 1.0) << "the end of the interval from 0 to 5";
    EXPECT_NEAR(step.evaluate(10), 3.0, 1e-12);

    // All points on one abscissa leave a single point: a constant.
    const PiecewiseHermite single = fit({3, 3, 3}, {7, 8, 9});
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(single.evaluate(-1), 7.0);
    EXPECT_EQ(single.evaluate(50), 7.0);
}

TEST(PiecewiseHermite, PointsOutOfOrderStayFinite) {
    // Neighbours on one abscissa would make a slope divide by zero; the fit
    // stays finite between every pair of points.
    const std::vector<std::vector<double>> abscissae = {
        {0, 100, 0, 50},       // out of order
        {0, 5, 5, 5, 10},      // three on one abscissa
        {0, 10, 3, 10, 3, 20}, // back and forth
    };
    for (const auto& x : abscissae) {
        std::vector<double> y(x.size());
        // The ordinates run 0, 2, 4, 1, 3, 0, so neighbouring points always differ in height and a
        // shared abscissa really does mean a division by zero.
        for (size_t k = 0; k < y.size(); ++k)
            y[k] = double(k * 7 % 5);
        const PiecewiseHermite h = fit(x, y);
        for (double t = -5; t <= 105; t += 0.5)
            ASSERT_TRUE(std::isfinite(h.evaluate(t))) << t;
    }
}

TEST(PiecewiseHermite, ParabolicEndsReproduceTheParabolasSlopes) {
    // y = 2x² − 3x + 1 through x = 1, 2, 4: slope 4x − 3 is 1 at 1 and 13 at 4.
    PiecewiseHermite h;
    h.parabolic_start = true;
    h.parabolic_end = true;
    const double x[] = {1, 2, 4}, y[] = {0, 3, 21};
    ASSERT_TRUE(h.set_points(x, y, 3));
    // Each difference is taken towards the inside of the curve, since beyond the end knots the
    // curve is flat and would spoil the slope.
    const double e = 1e-6;
    EXPECT_NEAR((h.evaluate(1 + e) - h.evaluate(1)) / e, 1.0, 1e-4);
    EXPECT_NEAR((h.evaluate(4) - h.evaluate(4 - e)) / e, 13.0, 1e-4);
}

TEST(PiecewiseHermite, MonotoneAndPeriodicOptions) {
    // A monotone fit through monotone data never overshoots.
    PiecewiseHermite mono;
    mono.monotone = true;
    // The steep step between two flat stretches is where an unrestricted cubic would dip below 0
    // or swell above 10.
    const double x[] = {0, 1, 2, 3, 4}, y[] = {0, 0, 10, 10, 11};
    ASSERT_TRUE(mono.set_points(x, y, 5));
    double previous = -1;
    for (double t = 0; t <= 4; t += 0.01) {
        const double v = mono.evaluate(t);
        EXPECT_GE(v, previous - 1e-12) << t;
        EXPECT_LE(v, 11 + 1e-12) << t;
        previous = v;
    }

    PiecewiseHermite wave;
    wave.periodic = true;
    wave.period = 4;
    // The period is one longer than the span of the points, so the curve also needs a segment from
    // (3, -1) to the first point repeated at (4, 0).
    const double wx[] = {0, 1, 2, 3}, wy[] = {0, 1, 0, -1};
    ASSERT_TRUE(wave.set_points(wx, wy, 4));
    for (double t = 0; t < 4; t += 0.1) {
        EXPECT_NEAR(wave.evaluate(t + 8), wave.evaluate(t), 1e-9) << t;
        EXPECT_NEAR(wave.evaluate(t - 4), wave.evaluate(t), 1e-9) << t;
    }
    EXPECT_NEAR(wave.evaluate(3.5), wave.evaluate(-0.5), 1e-9)
        << "the segment from the last point back to the first";
}

TEST(PiecewiseHermite, RefusesEmptyInput) {
    PiecewiseHermite h;
    EXPECT_EQ(h.evaluate(1), 0.0) << "no points";
    const double x[] = {0, 1}, y[] = {5, 6};
    ASSERT_TRUE(h.set_points(x, y, 2));
    EXPECT_FALSE(h.set_points(x, y, 0));
    EXPECT_FALSE(h.set_points(x, y, -3));
    EXPECT_EQ(h.evaluate(1), 6.0) << "the previous points stay";
}
