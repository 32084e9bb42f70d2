#pragma once
// A smooth curve through a set of points: a piecewise cubic Hermite interpolant
// whose slopes are estimated from the points. The options are set before
// set_points; evaluation does not change the object. One thread at a time.

#include <vector>

class PiecewiseHermite {
public:
    enum class exceptionType { no_memory = 0 };

    PiecewiseHermite() = default;
    virtual ~PiecewiseHermite() = default;

    // The points are taken in increasing x when x[0] <= x[n - 1], else in
    // reverse; later points with the first point's abscissa are dropped. False
    // for n <= 0 (nothing changes) and when memory is lacking (no points left).
    bool set_points(const double* x, const double* y, int n);
    // 0.0 without points.
    double evaluate(double x) const;

    int count() const { return count_; }

    bool periodic = false;
    double period = 0.0;
    bool monotone = false;
    bool parabolic_start = false;
    bool parabolic_end = false;

private:
    void compute_slopes();
    bool is_periodic() const;

    int count_ = 0;
    std::vector<double> knots_; // count + 1: the last closes the period
    std::vector<double> values_;
    std::vector<double> slopes_;
};
