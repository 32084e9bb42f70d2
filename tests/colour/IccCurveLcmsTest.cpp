// Our tone curves against LittleCMS: tags each way, evaluation over every
// 16-bit input.
//
// Where the two differ and why:
// - Tables: we evaluate the line through the table exactly and round to
//   nearest (with the divisor 65535 an exact half cannot arise). LittleCMS
//   scales the position by 65536ths through its fixed-point domain and rounds
//   its halves up. About one input in ten to one in a thousand, depending on
//   the table, differs by one unit, either way; never more.
// - Gammas and parametric curves: we sample 256 points and interpolate
//   linearly; LittleCMS evaluates the function itself (or a 4096-point table).
//   Above x = 0.08 the two agree within 2 units; below it a gamma above 1
//   keeps our floor line 0.01·x above the power curve.
#include "colour/icc/iccCurve.h"

#include "GoldenBytes.h"
#include "Lcms.h"
#include "TagCoding.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccParametricCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace colour_test;

namespace {

// A grey profile of the version holding the curve as its TRC, written by
// LittleCMS and opened again, so that it reads its own encoding.
Profile lcms_profile(const cmsToneCurve* curve, double version) {
    const Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), version);
    cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
    cmsSetColorSpace(profile.get(), cmsSigGrayData);
    cmsSetPCS(profile.get(), cmsSigXYZData);
    EXPECT_TRUE(cmsWriteTag(profile.get(), cmsSigGrayTRCTag, curve));
    return open_profile(save_profile(profile.get()));
}

Bytes lcms_tag(const cmsToneCurve* curve, double version) {
    return raw_tag(lcms_profile(curve, version).get(), cmsSigGrayTRCTag);
}

std::unique_ptr<iccTrc> read_ours(const Bytes& tag) {
    iccEioBuffer buffer(tag);
    return new_icc_trc(&buffer, false);
}

const cmsToneCurve* read_theirs(const Profile& profile) {
    return static_cast<const cmsToneCurve*>(cmsReadTag(profile.get(), cmsSigGrayTRCTag));
}

struct Difference {
    int worst = 0;
    int inputs = 0;
};

Difference compare(const iccTrc& ours, const cmsToneCurve* theirs, uint32_t from = 0) {
    Difference d;
    for (uint32_t x = from; x <= 65535; ++x) {
        const int delta = std::abs(int(ours.lirp().evaluate(uint16_t(x))) -
                                   int(cmsEvalToneCurve16(theirs, uint16_t(x))));
        d.worst = std::max(d.worst, delta);
        d.inputs += delta != 0;
    }
    return d;
}

std::vector<uint16_t> random_monotone_table(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint16_t> t(n);
    std::vector<uint32_t> steps(n);
    uint64_t total = 0;
    for (auto& s : steps)
        total += s = random() % 1000 + 1;
    uint64_t run = 0;
    for (size_t k = 0; k < n; ++k) {
        t[k] = uint16_t(run * 65535 / total);
        run += steps[k];
    }
    t.back() = 65535;
    return t;
}

} // namespace

TEST(IccCurveLittleCms, TablesEachWay) {
    for (size_t n : {2, 17, 256, 1024, 4096}) {
        SCOPED_TRACE(testing::Message() << n << " entries");
        const auto table = random_monotone_table(n, unsigned(n));
        const ToneCurve theirs(
            cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(n), table.data()));

        // Theirs read by us: the same table, within one unit everywhere.
        const auto ours = read_ours(lcms_tag(theirs.get(), 2.1));
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->lirp().entries(), table);
        const Difference d = compare(*ours, theirs.get());
        EXPECT_LE(d.worst, 1);
        EXPECT_LT(d.inputs, 65536 / 8);

        // Ours read by LittleCMS.
        iccCurve mine;
        ASSERT_TRUE(mine.set_curve(table.data(), int(n)));
        const Profile profile = profile_with_raw_tag(cmsSigGrayTRCTag, encode(mine));
        const cmsToneCurve* back = read_theirs(profile);
        ASSERT_TRUE(back);
        EXPECT_EQ(cmsGetToneCurveEstimatedTableEntries(back), n);
        EXPECT_LE(compare(mine, back).worst, 1);
    }
}

TEST(IccCurveLittleCms, GammasEachWay) {
    for (double gamma : {1.0, 1.8, 2.2, 2.6}) {
        SCOPED_TRACE(gamma);
        const ToneCurve built(cmsBuildGamma(nullptr, gamma));
        // A version-2 profile stores it as a one-entry 'curv' (LittleCMS
        // truncates the exponent to 1/256); both sides read that one tag.
        const Profile profile = lcms_profile(built.get(), 2.1);
        const cmsToneCurve* theirs = read_theirs(profile);
        const auto ours = read_ours(raw_tag(profile.get(), cmsSigGrayTRCTag));
        ASSERT_TRUE(ours);
        const auto& curve = static_cast<const iccCurve&>(*ours);
        EXPECT_EQ(curve.count(), 1);
        EXPECT_EQ(curve.gamma(), uint16_t(gamma * 256));
        // Above x = 0.08 the floor line no longer matters for these gammas;
        // below it ours may stand up to the floor line above theirs.
        EXPECT_LE(compare(curve, theirs, 5243).worst, 2);
        for (uint32_t x = 0; x < 5243; ++x) {
            const int mine = curve.lirp().evaluate(uint16_t(x));
            const int reference = cmsEvalToneCurve16(theirs, uint16_t(x));
            ASSERT_GE(mine, reference - 2) << x;
            ASSERT_LE(mine, std::max(reference, int(0.01 * x + 0.5)) + 2) << x;
        }
    }
}

TEST(IccCurveLittleCms, ParametricCurvesEachWay) {
    struct Case {
        int type; // ours; LittleCMS numbers them from 1
        std::vector<double> parameters;
    };
    const Case cases[] = {
        {0, {2.2}},
        {1, {2.4, 1.1, -0.1}},
        {2, {2.2, 0.9, 0.05, 0.02}},
        {3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}},
        {4, {2.6, 0.95, 0.05, 0.1128, 0.1, 0.0, -0.00469}}, // smooth at d, 1 at 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ToneCurve theirs(
            cmsBuildParametricToneCurve(nullptr, c.type + 1, c.parameters.data()));
        ASSERT_TRUE(theirs);
        const auto ours = read_ours(lcms_tag(theirs.get(), 4.3));
        ASSERT_TRUE(ours);
        const auto& para = dynamic_cast<const iccParametricCurve&>(*ours);
        EXPECT_EQ(para.function_type(), c.type);
        ASSERT_EQ(para.parameters().size(), c.parameters.size());
        for (size_t k = 0; k < c.parameters.size(); ++k)
            EXPECT_NEAR(para.parameters()[k] / 65536.0, c.parameters[k], 1.0 / 65536) << k;
        EXPECT_LE(compare(para, theirs.get(), 5243).worst, 2);

        // Ours read by LittleCMS: the same function and parameters.
        const Profile profile = profile_with_raw_tag(cmsSigGrayTRCTag, encode(para), 4.3);
        const cmsToneCurve* back = read_theirs(profile);
        ASSERT_TRUE(back);
        EXPECT_EQ(cmsGetToneCurveParametricType(back), c.type + 1);
        const double* p = cmsGetToneCurveParams(back);
        for (size_t k = 0; k < c.parameters.size(); ++k)
            EXPECT_NEAR(p[k], c.parameters[k], 1.0 / 65536) << k;
    }
}

TEST(IccCurveLittleCms, InversesAgree) {
    // A smooth curve with no flat part: our Hermite-fitted inverse and
    // LittleCMS' reversed curve agree within 0.05 %.
    std::vector<uint16_t> table(256);
    for (int k = 0; k < 256; ++k) {
        const double x = k / 255.0;
        table[size_t(k)] = uint16_t(std::floor((0.3 * x + 0.7 * std::pow(x, 1.8)) * 65535 + 0.5));
    }
    iccCurve ours;
    ASSERT_TRUE(ours.set_curve(table.data(), 256));
    const auto inverse = ours.invert();
    ASSERT_TRUE(inverse);
    const ToneCurve theirs(cmsBuildTabulatedToneCurve16(nullptr, 256, table.data()));
    const ToneCurve reversed(cmsReverseToneCurveEx(1024, theirs.get()));
    EXPECT_LE(compare(*inverse, reversed.get()).worst, 33);
}
