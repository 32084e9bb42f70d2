#pragma once
// LittleCMS as the reference and maker of fixtures for the ICC tests: profiles
// as bytes, raw tags in and out, handles that close themselves.

#include "GoldenBytes.h"

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace colour_test {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct CurveFreer {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurve = std::unique_ptr<cmsToneCurve, CurveFreer>;

struct PipelineFreer {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFreer>;

// 16-bit pixels of `channels` samples to compare LUTs on: first the grid's
// corners and their neighbours (and the full-range Lab a* and b* zero), then
// random ones, the same on every run.
std::vector<uint16_t> probe_pixels(int channels, size_t count);

Bytes save_profile(cmsHPROFILE profile);
Profile open_profile(const Bytes& bytes);
// The tag's bytes as the profile stores them; empty when it has none.
Bytes raw_tag(cmsHPROFILE profile, cmsTagSignature tag);
// A placeholder profile holding one raw tag, saved and reopened so that
// LittleCMS decodes the tag itself.
Profile profile_with_raw_tag(cmsTagSignature tag, const Bytes& data, double version = 2.1);

} // namespace colour_test
