// A CMYK-to-CMYK device link with a 17-point grid applied to a million 16-bit
// pixels: by our LUT transform (the raster stages' path, through the link's
// A2B0 tag read into a vcIccLutAtoBType), by the unrolled and the generic
// iccLUT16 underneath it, and by cmsDoTransform with the same link, with
// LittleCMS' optimisation off and on. Compare the items_per_second.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccLUT16Unrolled.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutAtoBType.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Makes one device link in memory and puts the same pixels through it in five ways. link() keeps
// the saved profile bytes: the LittleCMS runs open them as a profile, while lut_transform and
// lut16 parse the raw tag that a2b0() takes out of them. The parsed tables or the transform, and
// the output buffer, are prepared before the timed loop. One iteration converts the whole pixel
// set, and finish() turns the iterations into a pixel rate.
constexpr size_t pixel_count = 1'000'000;
constexpr int grid_points = 17;

// Samples a power curve at n evenly spaced points, from 0 at the first to 65535 at the last. n
// must be at least 2, because the step is 1 / (n - 1).
std::vector<uint16_t> table(int n, double gamma) {
    std::vector<uint16_t> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = uint16_t(std::lround(std::pow(double(i) / (n - 1), gamma) * 65535));
    return t;
}

// The link as LittleCMS saves it: version 2, its A2B0 an 'mft2' tag of
// curves, a smooth non-linear grid and curves.
std::vector<uint8_t> make_link() {
    std::vector<uint16_t> nodes;
    for (int node = 0; node < grid_points * grid_points * grid_points * grid_points; ++node) {
        double x[4];
        // Splits the node number into base-17 digits with the last channel fastest: node 290 = 17
        // * 17 + 1 gives x[1] = x[3] = 1/16 and 0 for the others.
        for (int k = 3, rest = node; k >= 0; --k, rest /= grid_points)
            x[k] = double(rest % grid_points) / (grid_points - 1);
        // The sine term moves each value at most 0.45 away from 0.5, so the nodes lie between
        // about 3277 and 62258 and none is clipped.
        for (int o = 0; o < 4; ++o)
            nodes.push_back(uint16_t(
                std::lround(65535 * (0.5 + 0.45 * std::sin(1.1 * x[0] - 0.7 * x[1] + 0.9 * x[2] -
                                                           0.5 * x[3] + 0.4 * o)))));
    }
    cmsToneCurve* in[4];
    cmsToneCurve* out[4];
    // Each channel gets curves of its own: input exponents run from 0.8 to 1.1, output exponents
    // from 1.2 down to 1.05.
    for (int c = 0; c < 4; ++c) {
        const auto a = table(256, 0.8 + 0.1 * c), b = table(1024, 1.2 - 0.05 * c);
        in[c] = cmsBuildTabulatedToneCurve16(nullptr, 256, a.data());
        out[c] = cmsBuildTabulatedToneCurve16(nullptr, 1024, b.data());
    }
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 4);
    // The stage copies the curves it is given, so the originals still belong to this function and
    // are freed at its end.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, in));
    cmsPipelineInsertStage(lut, cmsAT_END,
                           cmsStageAllocCLut16bit(nullptr, grid_points, 4, 4, nodes.data()));
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, out));
    cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
    // Set before the tag is written, because LittleCMS chooses the tag's type by the profile
    // version; a version 4 profile would not get an 'mft2' tag.
    cmsSetProfileVersion(link, 2.1);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, cmsSigCmykData);
    cmsSetPCS(link, cmsSigCmykData);
    cmsWriteTag(link, cmsSigAToB0Tag, lut);
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only reports the size needed; the second one writes the
    // bytes.
    cmsSaveProfileToMem(link, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(link, bytes.data(), &size);
    cmsCloseProfile(link);
    cmsPipelineFree(lut);
    for (int c = 0; c < 4; ++c) {
        cmsFreeToneCurve(in[c]);
        cmsFreeToneCurve(out[c]);
    }
    return bytes;
}

const std::vector<uint8_t>& link() {
    static const std::vector<uint8_t> bytes = make_link();
    return bytes;
}

// Returns the tag as it is stored, undecoded, since the readers under test do their own parsing.
// As with saving, a first call without a buffer asks for the size.
std::vector<uint8_t> a2b0() {
    cmsHPROFILE profile = cmsOpenProfileFromMem(link().data(), cmsUInt32Number(link().size()));
    const cmsUInt32Number size = cmsReadRawTag(profile, cmsSigAToB0Tag, nullptr, 0);
    std::vector<uint8_t> tag(size);
    cmsReadRawTag(profile, cmsSigAToB0Tag, tag.data(), size);
    cmsCloseProfile(profile);
    return tag;
}

const std::vector<uint16_t>& pixels() {
    // Generated once, at the first call, from a fixed seed, so the variants convert identical
    // values.
    static const std::vector<uint16_t> p = [] {
        std::mt19937 random(2024);
        std::vector<uint16_t> v(pixel_count * 4);
        for (auto& x : v)
            x = uint16_t(random());
        return v;
    }();
    return p;
}

void finish(benchmark::State& state) {
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixel_count));
}

void lut_transform(benchmark::State& state) {
    vcIccLutAtoBType lut(icc_signature("CMYK"), icc_signature("CMYK"));
    const std::vector<uint8_t> tag = a2b0();
    iccEioBuffer buffer(tag);
    // After SkipWithError the timed loop does not run, so a link that was not read is never used
    // for a conversion.
    if (!lut.read(&buffer, false))
        state.SkipWithError("the link's A2B0 did not read");
    std::vector<uint16_t> out(pixel_count * 4);
    for (auto _ : state) {
        lut.transform_16_pixels(pixels().data(), out.data(), int(pixel_count), 4, 4);
        benchmark::DoNotOptimize(out.data());
    }
    finish(state);
}

void lut16(benchmark::State& state, bool unrolled) {
    const uint32_t cmyk = icc_signature("CMYK");
    // Both variants are held through the same base pointer and called one pixel at a time, which
    // keeps the calling code equal and leaves the difference to the class chosen here.
    std::unique_ptr<iccLUT16> lut =
        unrolled ? std::make_unique<iccLUT16_CMYKtoCMYK>() : std::make_unique<iccLUT16>(cmyk, cmyk);
    const std::vector<uint8_t> tag = a2b0();
    iccEioBuffer buffer(tag);
    if (!lut->read(&buffer, false))
        state.SkipWithError("the link's A2B0 did not read");
    std::vector<uint16_t> out(pixel_count * 4);
    for (auto _ : state) {
        for (size_t p = 0; p < pixel_count; ++p)
            lut->transform_16(&pixels()[4 * p], &out[4 * p]);
        benchmark::DoNotOptimize(out.data());
    }
    finish(state);
}

void little_cms(benchmark::State& state, cmsUInt32Number flags) {
    cmsHPROFILE profile = cmsOpenProfileFromMem(link().data(), cmsUInt32Number(link().size()));
    // A device link already holds both ends of the conversion, so there is no output profile. The
    // cache of the last pixel is switched off for both flag settings, so that repeated pixels gain
    // nothing.
    cmsHTRANSFORM transform = cmsCreateTransform(profile, TYPE_CMYK_16, nullptr, TYPE_CMYK_16,
                                                 INTENT_PERCEPTUAL, flags | cmsFLAGS_NOCACHE);
    std::vector<uint16_t> out(pixel_count * 4);
    for (auto _ : state) {
        cmsDoTransform(transform, pixels().data(), out.data(), cmsUInt32Number(pixel_count));
        benchmark::DoNotOptimize(out.data());
    }
    finish(state);
    cmsDeleteTransform(transform);
    cmsCloseProfile(profile);
}

} // namespace

BENCHMARK(lut_transform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lut16, unrolled, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lut16, generic, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(little_cms, not_optimised, cmsFLAGS_NOOPTIMIZE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(little_cms, optimised, 0)->Unit(benchmark::kMillisecond);
