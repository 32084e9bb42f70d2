// The profile maker's printing model and the profiles made of it: what a
// separation prints is what was asked for, inside the inks' reach and the
// ink limit, and a profile read back by LittleCMS says the same.
#include "Conditions.h"
#include "PrintingModel.h"
#include "ProfileWriter.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>

namespace {

using namespace profile_maker;

// Straight-line distance in Lab, the CIE 1976 colour difference; the tolerances in these tests are
// in this unit.
double difference(const Lab& a, const Lab& b) {
    return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b);
}

// Goes from inks to Lab, back to inks and to Lab again, on three papers of different whiteness,
// density and dot gain.
TEST(ProfileMakerTest, ASeparationPrintsTheColourItWasMadeFor) {
    for (const wchar_t* media : {L"NormalBond", L"Commercial", L"Transparency"}) {
        const PrintingCondition press = press_condition(media);
        double most = 0;
        // Colours the inks can print, so their separation must print them back.
        for (double c = 0; c <= 0.6; c += 0.1)
            for (double m = 0; m <= 0.6; m += 0.1)
                for (double y = 0; y <= 0.6; y += 0.1) {
                    // Taking the target from the forward model with no black guarantees that some
                    // ink mix reaches it, so a remaining difference comes from the separation and
                    // not from the inks' reach.
                    const Lab printed = cmyk_to_lab(press, {c, m, y, 0});
                    // These inks may differ from {c, m, y}, because the separation can replace
                    // part of the grey with black. That is why colours are compared below and not
                    // ink amounts.
                    const auto inks = lab_to_cmyk(press, printed);
                    EXPECT_LE(inks[0] + inks[1] + inks[2] + inks[3], press.total_ink + 1e-9);
                    // The largest difference over the whole grid is kept, so a paper gives one
                    // failure instead of one for each grid point.
                    most = std::max(most, difference(cmyk_to_lab(press, inks), printed));
                }
        EXPECT_LT(most, 0.05) << "media " << media;
        // Lab is relative to the paper here, so no ink must give L 100 even though the paper
        // reflects less than 1 in each band.
        EXPECT_NEAR(cmyk_to_lab(press, {0, 0, 0, 0}).L, 100, 1e-6) << "the paper is the white";
    }
}

TEST(ProfileMakerTest, AnOutputProfileReadsBackAsItsModel) {
    const PrintingCondition press = press_condition(L"NormalBond");
    const auto bytes =
        make_output_profile(press, {"Bond", L"NormalBond", in_every_language(L"Bond")});
    ASSERT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "QZRT");
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
    EXPECT_TRUE(cmsIsTag(profile, cmsTagSignature(0x6F736C55))) << "'oslU'";
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The model's Lab is media-relative, which calls for the relative colorimetric intent.
    // Switching optimization off keeps LittleCMS from replacing the profile's pipeline with a
    // resampled one, whose own error would be added to the result.
    cmsHTRANSFORM to_lab = cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL,
                                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    // LittleCMS takes CMYK doubles as percentages from 0 to 100, the model takes fractions from 0
    // to 1; hence the divisions by 100 below.
    const double inks[][4] = {
        {0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {20, 40, 60, 10}, {0, 0, 0, 100}};
    for (const auto& ink : inks) {
        cmsCIELab read;
        cmsDoTransform(to_lab, ink, &read, 1);
        const Lab model =
            cmyk_to_lab(press, {ink[0] / 100, ink[1] / 100, ink[2] / 100, ink[3] / 100});
        // A non-fatal check, so the handles below are still released after a mismatch. The limit
        // is wider than the 0.05 that the model's own round trip is held to.
        EXPECT_LT(difference({read.L, read.a, read.b}, model), 1.0)
            << ink[0] << " " << ink[1] << " " << ink[2];
    }
    cmsDeleteTransform(to_lab);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
}

// The CMYK link of the basic colour mode: short-run colour to the paper, a
// device link whose pixels land where the two models put the colour.
TEST(ProfileMakerTest, ADeviceLinkPrintsTheSourcesColoursOnThePaper) {
    const PrintingCondition source = short_run_condition();
    const PrintingCondition paper = press_condition(L"NormalBond");
    const auto bytes = make_device_link(source, paper, {"(Bond) Business Graphics CMYK", {}, {}});
    ASSERT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "QZRT");
    cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigCmykData);
    // In a device link the connection-space field holds the output colour space, so both ends read
    // as CMYK.
    EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
    EXPECT_TRUE(cmsIsTag(link, cmsSigAToB0Tag));
    // A device link already holds both ends of the conversion, so there is no output profile to
    // pass.
    cmsHTRANSFORM through =
        cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(through, nullptr);
    const double white[4] = {0, 0, 0, 0};
    double inks[4] = {};
    cmsDoTransform(through, white, inks, 1);
    for (double ink : inks)
        EXPECT_LT(ink, 2.0) << "paper stays paper";
    const double mid[4] = {20, 40, 30, 0};
    cmsDoTransform(through, mid, inks, 1);
    // The same ink amounts are judged twice: what they look like in the source print, and what the
    // converted inks look like on the paper. Both Labs are relative to their own paper, so the
    // different whites of the two stocks do not count as an error.
    const Lab wanted = cmyk_to_lab(source, {0.2, 0.4, 0.3, 0});
    const Lab printed =
        cmyk_to_lab(paper, {inks[0] / 100, inks[1] / 100, inks[2] / 100, inks[3] / 100});
    EXPECT_LT(difference(wanted, printed), 3.0);
    cmsDeleteTransform(through);
    cmsCloseProfile(link);
}

} // namespace
