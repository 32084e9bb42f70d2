#pragma once
// LittleCMS objects held by owners that free them.

#include <lcms2.h>

#include <memory>

namespace vek_engine {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

struct PipelineFreer {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFreer>;

// A 16-bit pixel format of the colour space with its own channel count.
inline cmsUInt32Number format_16(cmsColorSpaceSignature space) {
    return COLORSPACE_SH(_cmsLCMScolorSpace(space)) | CHANNELS_SH(cmsChannelsOf(space)) | BYTES_SH(2);
}

} // namespace vek_engine
