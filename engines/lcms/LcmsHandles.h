#pragma once
// LittleCMS objects held by owners that free them, for the code of ours
// that works with LittleCMS: the colour engine and the profile maker.

#include <lcms2.h>

#include <memory>

namespace lcms {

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

struct MluFreer {
    void operator()(cmsMLU* mlu) const { cmsMLUfree(mlu); }
};
using Mlu = std::unique_ptr<cmsMLU, MluFreer>;

// The pixel format of the colour space with its own channel count and
// samples of 1 or 2 bytes.
inline cmsUInt32Number pixel_format(cmsColorSpaceSignature space, cmsUInt32Number sample_bytes) {
    return COLORSPACE_SH(_cmsLCMScolorSpace(space)) | CHANNELS_SH(cmsChannelsOf(space)) |
           BYTES_SH(sample_bytes);
}

} // namespace lcms
