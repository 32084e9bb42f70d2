// The colour target adjustment graph's arithmetic: the correction table of
// the natural spline at the levels where its values are known, the spline
// solver's end conditions, and where the plot puts the curve, the handles
// and the value a mouse height stands for.

#include "Win/dialogs/CorrectionCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace adjust_curve;

TEST(CorrectionCurveTest, TypedPercentsBecomePointValuesInTheirRange) {
    struct Case {
        float typed;
        bool six_percent;
        int stored;
    };
    const Case cases[] = {
        {12.04f, false, 120},  {12.1f, false, 120},   {12.0f, false, 120},    {11.99f, false, 119},
        {-12.5f, false, -120}, {-12.0f, false, -120}, {-11.99f, false, -119}, {0.15f, false, 1},
        {-0.15f, false, -1},   {0.0f, false, 0},      {-7.0f, true, -60},     {-5.95f, true, -59},
        {-6.0f, true, -60},    {-12.0f, true, -60},   {12.5f, true, 120},     {1.5f, true, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(point_value_from_percent(c.typed, c.six_percent), c.stored)
            << c.typed << (c.six_percent ? " in a 6% edit" : " in another edit");
    EXPECT_FLOAT_EQ(point_value_percent(1), 0.1f);
    EXPECT_FLOAT_EQ(point_value_percent(-60), -6.0f);
    for (auto [typed, kept] : {std::pair{25, 20}, {-30, -20}, {20, 20}, {-20, -20}, {7, 7}})
        EXPECT_EQ(clamp_density(typed), kept) << typed;
}

TEST(CorrectionCurveTest, TheTableHasTheSplinesValuesAtTheKnownLevels) {
    struct Case {
        const char* name;
        PointValues values;
        std::vector<std::pair<int, double>> expected;
    };
    const Case cases[] = {
        {"all values 0: the identity",
         {0, 0, 0, 0, 0},
         {{0, 0}, {8, 0}, {16, 0}, {96, 0}, {200, 0}, {255, 0}}},
        {"only 50% at +12.0",
         {0, 0, 120, 0, 0},
         {{0, 0},
          {16, 0},
          {40, -0.858},
          {64, 0},
          {96, 6.915},
          {128, 12},
          {160, 7.376},
          {192, 0},
          {224, -1.907},
          {255, 0}}},
        {"all five at +12.0: the knot at 0 stays",
         {120, 120, 120, 120, 120},
         {{0, 0}, {8, 6.616}, {16, 12}, {96, 10.323}}},
        {"only 6% at -6.0", {-60, 0, 0, 0, 0}, {{8, -3.435}, {16, -6}, {40, -5.482}, {96, 1.863}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionTable table;
        table.fill(99);
        build_correction_curve(c.values, table);
        for (const auto& [level, value] : c.expected)
            EXPECT_NEAR(table[size_t(level)], value, 0.0005) << "c(" << level << ")";
    }
}

TEST(CorrectionCurveTest, TheTableIsClampedToTwelveEitherWay) {
    // The spline overshoots between knots that are raised and lowered in turn.
    CorrectionTable table;
    build_correction_curve({-60, 120, -120, 120, -120}, table);
    float highest = 0, lowest = 0;
    for (float c : table) {
        highest = std::max(highest, c);
        lowest = std::min(lowest, c);
    }
    EXPECT_EQ(highest, 12.0f);
    EXPECT_EQ(lowest, -12.0f);
    EXPECT_EQ(table[0], 0.0f);
}

TEST(CorrectionCurveTest, TheSolverKeepsItsEndConditions) {
    const std::array<float, 6> x = {0, 16, 64, 128, 192, 255};
    const std::array<float, 5> h = {16, 48, 64, 64, 63};
    std::array<float, 6> y;
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = 0.01f * x[i] * x[i];
    {
        SCOPED_TRACE("alpha 1 (equal end curvatures) gives a parabola back exactly");
        std::array<double, 6> m;
        solve_spline(y, m, h, 6, 1.0);
        for (double second : m)
            EXPECT_NEAR(second, 0.02, 1e-5);
        for (double at : {8.0, 100.0, 250.0}) {
            const int k = at < 16 ? 0 : int(at) / 64 + 1;
            EXPECT_NEAR(eval_spline(at, x, y, m, h, k), 0.01 * at * at, 0.01) << "at " << at;
        }
    }
    {
        SCOPED_TRACE("alpha 0: the natural spline, straight at both ends, through every knot");
        std::array<double, 6> m;
        solve_spline(y, m, h, 6, 0.0);
        EXPECT_EQ(m[0], 0.0);
        EXPECT_EQ(m[5], 0.0);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(eval_spline(x[size_t(k)], x, y, m, h, k), y[size_t(k)], 1e-3)
                << "knot " << k;
        EXPECT_NEAR(eval_spline(255, x, y, m, h, 4), y[5], 1e-3);
    }
}

TEST(CorrectionCurveTest, TheGraphRectangleIsCutToQuarters) {
    const GraphGeometry g = graph_geometry(ui::Rect::from_size(97, 163, 245, 71));
    EXPECT_EQ(g.left, 97);
    EXPECT_EQ(g.top, 163);
    EXPECT_EQ(g.qw, 61);
    EXPECT_EQ(g.qh, 17);
    EXPECT_EQ(g.right(), 97 + 244);
    EXPECT_EQ(g.bottom(), 163 + 68);
}

TEST(CorrectionCurveTest, TheCurveRunsFromLeftToTheLastLevelButOne) {
    const int left = 10, top = 20, qw = 64, qh = 20;
    {
        SCOPED_TRACE("all 0: the middle line");
        const std::vector<ui::Point> points =
            correction_curve_points({0, 0, 0, 0, 0}, left, top, qw, qh);
        ASSERT_EQ(points.size(), 255u);
        for (size_t j = 0; j < points.size(); ++j) {
            EXPECT_EQ(points[j].x, left + int(j)) << j; // qw / 64 = one pixel per level
            EXPECT_EQ(points[j].y, top + 2 * qh) << j;
        }
    }
    {
        SCOPED_TRACE("50% at +12: the top edge at level 128");
        const std::vector<ui::Point> points =
            correction_curve_points({0, 0, 120, 0, 0}, left, top, qw, qh);
        EXPECT_EQ(points[128].y, top);
        EXPECT_EQ(points[64].y, top + 2 * qh);
        // c(96) = 6.915: 40 - 40 * 6.915 / 12 = 16.95, truncated.
        EXPECT_EQ(points[96].y, top + 16);
    }
    {
        SCOPED_TRACE("a quarter that is no multiple of 64: x accumulates and truncates");
        const std::vector<ui::Point> points =
            correction_curve_points({0, 0, 0, 0, 0}, 0, 0, 50, 10);
        EXPECT_EQ(points[1].x, 0);
        EXPECT_EQ(points[2].x, 1);
        EXPECT_EQ(points[64].x, 50);
        EXPECT_EQ(points[254].x, 198);
    }
}

TEST(CorrectionCurveTest, HandlesSitOnTheirColumnsAtTheirValuesHeight) {
    const int left = 10, top = 20, qw = 60, qh = 17;
    const auto handles = point_handle_positions({120, -120, 0, 60, -61}, left, top, qw, qh);
    const ui::Point expected[] = {{left + 15, top},
                                  {left + 60, top + 68},
                                  {left + 120, top + 34},
                                  {left + 180, top + 17},
                                  {left + 240, top + 51}};
    for (int k = 0; k < point_count; ++k)
        EXPECT_EQ(handles[size_t(k)], expected[k]) << "handle " << k;
}

TEST(CorrectionCurveTest, AClickTakesTheLastHandleWithinThreePixelsOfItsColumn) {
    const GraphGeometry g{10, 20, 60, 17};
    const auto handles = point_handle_positions({0, 0, 0, 0, 0}, g.left, g.top, g.qw, g.qh);
    struct Case {
        const char* name;
        int x, y, handle;
    };
    const Case cases[] = {
        {"on the 50% handle", 130, 54, 2},
        {"3 pixels beside its column, far from the handle", 133, 21, 2},
        {"4 pixels beside", 134, 54, -1},
        {"the 6% column", 22, 88, 0},
        {"on the top edge", 70, 20, 1},
        {"above the graph", 70, 19, -1},
        {"on the bottom edge", 250, 88, 4},
        {"below the graph", 250, 89, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handle_at(handles, c.x, c.y, g), c.handle) << c.name;

    const GraphGeometry narrow{0, 0, 4, 10};
    const auto close = point_handle_positions({0, 0, 0, 0, 0}, 0, 0, 4, 10);
    EXPECT_EQ(handle_at(close, 2, 5, narrow), 1) << "two columns in reach: the later handle";
}

TEST(CorrectionCurveTest, MouseHeightsBecomeValues) {
    const GraphGeometry g{10, 20, 60, 17};
    struct Case {
        const char* name;
        int y;
        int clicked, dragged;
    };
    const Case cases[] = {
        {"top edge", 20, 120, 120},
        {"one below the top: truncated toward zero", 21, 116, 116},
        {"middle line", 54, 0, 0},
        {"just below the middle", 55, -3, -3},
        {"bottom edge", 88, -120, -120},
        {"above the graph", 0, 120, 120},
        {"below the graph", 200, -120, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.y >= g.top && c.y <= g.bottom()) {
            EXPECT_EQ(value_at_height(c.y, g), c.clicked);
        }
        EXPECT_EQ(dragged_value(c.y, g), c.dragged);
    }
}

} // namespace
