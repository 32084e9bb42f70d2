/*
 * Checks the conversions between Lab and XYZ on a scale where white has a Y near 100, along with
 * the adaptation from one white to another. Where Little CMS offers the same computation it
 * supplies the expected values; elsewhere the tests rely on fixed points, such as white giving L =
 * 100, and on going there and back. Several tests walk the shared grid of XYZ colours and compare
 * through expect_near. Converters with settable points need them before they convert.
 */
#include "colour/icc/BradfordLab.h"
#include "colour/icc/CIELab.h"
#include "colour/icc/HVLab2.h"
#include "colour/icc/RelCIELab.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const Coord3 d50(96.42, 100.0, 82.49);
const Coord3 paper(92.1, 95.3, 71.8); // a warm paper white
const Coord3 d65(95.047, 100.0, 108.883);

void expect_near(const Coord3& got, const Coord3& expected, double tolerance,
                 const char* what = "") {
    EXPECT_NEAR(got.x, expected.x, tolerance) << what;
    EXPECT_NEAR(got.y, expected.y, tolerance) << what;
    EXPECT_NEAR(got.z, expected.z, tolerance) << what;
}

// XYZ colours from near black to beyond the white, dark ones on the linear foot.
std::vector<Coord3> xyz_grid() {
    std::vector<Coord3> grid;
    for (double x : {0.05, 0.4, 3.0, 18.0, 45.0, 96.0, 110.0})
        for (double y : {0.02, 0.5, 4.0, 20.0, 60.0, 100.0})
            for (double z : {0.08, 0.7, 9.0, 40.0, 82.0, 120.0})
                grid.emplace_back(x, y, z);
    return grid;
}

// Little CMS puts the Y of white at 1, so values are divided by 100 going in and multiplied by 100
// coming out.
cmsCIEXYZ unit(const Coord3& v) {
    return {v.x / 100.0, v.y / 100.0, v.z / 100.0};
}

} // namespace

TEST(ColorMetric, CIELabAgreesWithLittleCms) {
    const CIELab lab(d50);
    const cmsCIEXYZ white = unit(d50);
    for (const Coord3& xyz : xyz_grid()) {
        SCOPED_TRACE(testing::Message() << "XYZ " << xyz.x << " " << xyz.y << " " << xyz.z);
        const cmsCIEXYZ in = unit(xyz);
        cmsCIELab expected;
        cmsXYZ2Lab(&white, &expected, &in);
        const Coord3 got = lab.to_lab(xyz);
        // The tolerance is wider than elsewhere because the factor 903.3 for dark colours is
        // rounded from 24389/27 = 903.2963.
        expect_near(got, {expected.L, expected.a, expected.b}, 1e-3, "to Lab");

        // Both inverses start from the Little CMS Lab, so an error in to_lab cannot hide one in
        // to_xyz.
        cmsCIEXYZ back;
        cmsLab2XYZ(&white, &back, &expected);
        expect_near(lab.to_xyz({expected.L, expected.a, expected.b}),
                    {back.X * 100, back.Y * 100, back.Z * 100}, 1e-3, "to XYZ");
    }
}

TEST(ColorMetric, CIELabWhiteBlackAndTheLinearFoot) {
    const CIELab lab(d50);
    expect_near(lab.to_lab(d50), {100, 0, 0}, 1e-9);
    EXPECT_EQ(lab.to_lab(Coord3(0.0)), Coord3(0.0));
    EXPECT_EQ(lab.white(), d50);

    // r_y = 0.005, below the threshold: L = 903.3 · r_y.
    EXPECT_NEAR(lab.to_lab({0.5, 0.5, 0.5}).x, 4.5165, 1e-9);
    // Y = -2 gives r_y = -0.02, which on the linear foot makes L = -18.066.
    EXPECT_LT(lab.to_lab({1, -2, 1}).x, 0) << "negative luminance stays negative";

    // The white is zero until set.
    CIELab later;
    EXPECT_EQ(later.white(), Coord3(0.0));
    later.set_white(d65);
    expect_near(later.to_lab(d65), {100, 0, 0}, 1e-9);

    const RelCIELab relative(paper);
    expect_near(relative.to_lab(paper), {100, 0, 0}, 1e-9);
    expect_near(relative.to_xyz({100, 0, 0}), paper, 1e-9);
}

TEST(ColorMetric, HVLab2WithDistinctWhitesAndBlackInvertsExactly) {
    HVLab2 lab;
    lab.set_reference_white(d50);
    lab.set_media_white(paper);
    lab.set_black_point({0.8, 0.9, 0.7});
    EXPECT_EQ(lab.flags(),
              HVLab2::reference_white_set | HVLab2::media_white_set | HVLab2::black_point_set);
    // Part of the grid is darker than the black point, for instance X = 0.05 against 0.8, so a
    // clamp at black would break the way back. The tolerance grows with Y, from about 1e-9 to
    // 1e-7.
    for (const Coord3& xyz : xyz_grid()) {
        SCOPED_TRACE(testing::Message() << "XYZ " << xyz.x << " " << xyz.y << " " << xyz.z);
        expect_near(lab.to_xyz(lab.to_lab(xyz)), xyz, 1e-9 * (1 + xyz.y));
    }
}

// NaN compares false with any limit, so a clamp that only asks whether a value is too small or too
// large would let it through; here it has to end at the low limit.
TEST(ColorMetric, ClampLab) {
    struct Case {
        Coord3 in, out;
    } cases[] = {
        {{105, -130, 127.5}, {100, -128, 127}},
        {{-3, 200, -200}, {0, 127, -128}},
        {{50, 20, -20}, {50, 20, -20}},
        {{std::nan(""), std::nan(""), std::nan("")}, {0, -128, -128}},
    };
    for (const Case& c : cases) {
        Coord3 lab = c.in;
        clamp_lab(lab);
        EXPECT_EQ(lab, c.out) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
    EXPECT_EQ(clamp_value(std::numeric_limits<double>::infinity(), 0, 1), 1.0);
}

TEST(ConeAdapt, ConvertsNothingUntilAllThreePointsAreSet) {
    coneAdapt adapt;
    adapt.set_reference_white(d50);
    adapt.set_source_white(paper);
    EXPECT_FALSE(adapt.ready());
    EXPECT_EQ(adapt.to_lab({40, 50, 30}), Coord3(0.0));
    EXPECT_EQ(adapt.to_xyz({40, 5, 3}), Coord3(0.0));

    // A black of zero still has to be set: the call makes the adaptation ready, not the value.
    adapt.set_black_point(Coord3(0.0));
    ASSERT_TRUE(adapt.ready());
    expect_near(adapt.to_lab(paper), {100, 0, 0}, 1e-9);

    // set_points starts over: ready again after all three.
    adapt.set_points(d65, d50, {1, 1, 1});
    EXPECT_TRUE(adapt.ready());
    expect_near(adapt.adapt({1, 1, 1}), Coord3(0.0), 1e-12, "the black goes to zero");
    expect_near(adapt.adapt(d50), d65, 1e-9, "the source white goes to the reference white");
    expect_near(adapt.unadapt(adapt.adapt({30, 40, 50})), {30, 40, 50}, 1e-9);
}

TEST(ConeAdapt, LinearBradfordAgreesWithLittleCms) {
    // Three rows of three, although the text wraps after the fifth number.
    const double bradford[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135,
                                0.0367, 0.0389, -0.0685, 1.0296};
    coneAdapt cone;
    // A black of zero leaves pure scaling in cone space, which is what Little CMS computes.
    cone.set_points(d50, paper, Coord3(0.0));
    cone.set_cone_matrix(bradford); // recomputes the ready adaptation
    BradfordLab linear(d50, paper);
    // Assigning this plain field recomputes nothing, so update() has to follow.
    linear.linear = true;
    linear.update();

    const cmsCIEXYZ from = unit(paper), to = unit(d50);
    for (const Coord3& xyz : xyz_grid()) {
        SCOPED_TRACE(testing::Message() << "XYZ " << xyz.x << " " << xyz.y << " " << xyz.z);
        const cmsCIEXYZ in = unit(xyz);
        cmsCIEXYZ out;
        ASSERT_TRUE(cmsAdaptToIlluminant(&out, &from, &to, &in));
        const Coord3 expected(out.X * 100, out.Y * 100, out.Z * 100);
        expect_near(cone.adapt(xyz), expected, 1e-3, "cone space");
        expect_near(linear.adapt(xyz), expected, 1e-3, "Bradford, linear");
    }
}

TEST(BradfordLab, EqualWhitesChangeNothing) {
    const BradfordLab same(d50, d50);
    for (const Coord3& xyz : xyz_grid()) {
        SCOPED_TRACE(testing::Message() << "XYZ " << xyz.x << " " << xyz.y << " " << xyz.z);
        expect_near(same.adapt(xyz), xyz, 1e-9 * (1 + xyz.x + xyz.z));
        expect_near(same.unadapt(xyz), xyz, 1e-9 * (1 + xyz.x + xyz.z));
    }
}

TEST(BradfordLab, TheSourceWhiteBecomesTheReferenceWhite) {
    // The paper has Y = 95.3 and must still land on Y = 100, so the adaptation scales luminance as
    // well as tint.
    for (const Coord3& source : {paper, d65, Coord3(109.85, 100, 35.585)}) {
        SCOPED_TRACE(testing::Message()
                     << "source " << source.x << " " << source.y << " " << source.z);
        const BradfordLab bradford(d50, source);
        expect_near(bradford.adapt(source), d50, 1e-9);
        expect_near(bradford.unadapt(d50), source, 1e-9);
        expect_near(bradford.to_lab(source), {100, 0, 0}, 1e-9);
        expect_near(bradford.to_xyz({100, 0, 0}), source, 1e-9);
        EXPECT_EQ(bradford.white(), d50);
        EXPECT_EQ(bradford.black_point(), Coord3(0.0));
    }
}

TEST(BradfordLab, NonPositiveLuminanceStaysFinite) {
    const BradfordLab bradford(d50, paper);
    // At zero or negative Y a division by Y or a fractional power would give infinity or NaN.
    for (const Coord3& xyz : {Coord3(0.0), Coord3(1, -2, 1), Coord3(-1, 0, 3)}) {
        const Coord3 out = bradford.adapt(xyz);
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    }
    // The linear base clamps the L of a negative luminance at 0, where plain
    // CIELAB lets it go negative.
    coneAdapt cone;
    // Equal whites and a zero black leave XYZ unchanged, so the zero comes from the Lab step
    // alone.
    cone.set_points(d50, d50, Coord3(0.0));
    EXPECT_EQ(cone.to_lab({1, -2, 1}).x, 0.0);
}
