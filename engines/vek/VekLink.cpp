/*
 * Writes sampled tables as device-link profiles, opens such profiles as links and converts pixels
 * through them. link_profile_bytes wraps the table and its key into profile bytes; from_profile
 * takes bytes back, from memory or from the cache, and refuses them unless class, key and channel
 * counts all agree. convert then picks the transform for the sample size, which is built once
 * under a once_flag and shared by later calls, and runs the pixels through it in blocks.
 */
#include "VekLink.h"

#include <algorithm>
#include <cstring>

namespace vek_engine {

namespace {

constexpr cmsTagSignature key_tag = cmsTagSignature(0x76656B4B); // 'vekK'

// Pixels per call of LittleCMS, and so per progress report.
constexpr int pixels_per_block = 65536;

// The version 4 AToB0 tag stores a colour table between two sets of curves, so curves that change
// nothing are put on either side. One curve stands for every channel; the stage duplicates the
// curves it is given, which is why the original can be freed here.
cmsStage* identity_curves(uint32_t channels) {
    std::vector<cmsToneCurve*> curves(channels, nullptr);
    cmsToneCurve* identity = cmsBuildGamma(nullptr, 1.0);
    if (identity == nullptr)
        return nullptr;
    std::fill(curves.begin(), curves.end(), identity);
    cmsStage* stage = cmsStageAllocToneCurves(nullptr, channels, curves.data());
    cmsFreeToneCurve(identity);
    return stage;
}

// A null stage counts as failure, so the result of an allocation can be passed straight in. Once
// inserted, the stage belongs to the pipeline and is freed with it.
bool add_stage(cmsPipeline* pipeline, cmsStage* stage) {
    return stage != nullptr && cmsPipelineInsertStage(pipeline, cmsAT_END, stage);
}

} // namespace

std::optional<std::vector<uint8_t>> link_profile_bytes(const ClutTable& table,
                                                       cmsColorSpaceSignature input_space,
                                                       cmsColorSpaceSignature output_space,
                                                       const std::string& key) {
    const lcms::Profile profile(cmsCreateProfilePlaceholder(nullptr));
    if (!profile)
        return std::nullopt;
    cmsHPROFILE h = profile.get();
    // The version must be set before the tag is written, because LittleCMS chooses the stored type
    // of AToB0 by it.
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigLinkClass);
    cmsSetColorSpace(h, input_space);
    cmsSetPCS(h, output_space);

    const lcms::Pipeline pipeline(cmsPipelineAlloc(nullptr, table.inputs, table.outputs));
    if (!pipeline || !add_stage(pipeline.get(), identity_curves(table.inputs)) ||
        !add_stage(pipeline.get(), cmsStageAllocCLut16bit(nullptr, table.grid_points, table.inputs,
                                                          table.outputs, table.values.data())) ||
        !add_stage(pipeline.get(), identity_curves(table.outputs)))
        return std::nullopt;
    // LittleCMS keeps its own copies of the pipeline and the key, so both may go once the tags are
    // written.
    if (!cmsWriteTag(h, cmsSigAToB0Tag, pipeline.get()) ||
        !cmsWriteRawTag(h, key_tag, key.data(), cmsUInt32Number(key.size())))
        return std::nullopt;

    // The first call has no buffer and only reports the size; the second fills a buffer of that
    // size.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(h, nullptr, &size))
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(h, bytes.data(), &size))
        return std::nullopt;
    return bytes;
}

} // namespace vek_engine

using namespace vek_engine;

std::unique_ptr<VekLink> VekLink::from_profile(const std::vector<uint8_t>& bytes,
                                               const std::string& key) {
    // LittleCMS takes the size in 32 bits, so a longer buffer would be cut by the cast. It reads
    // from its own copy of the block, and the caller's bytes need not outlive this call.
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return nullptr;
    auto link = std::make_unique<VekLink>();
    link->profile_.reset(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
    cmsHPROFILE h = link->profile_.get();
    if (h == nullptr || cmsGetDeviceClass(h) != cmsSigLinkClass)
        return nullptr;

    // The key must be the whole tag: a link made for another chain, or a
    // damaged one, is not this link.
    std::string stored(key.size() + 1, '\0');
    // The buffer has one byte more than the key, so a longer tag shows itself. For a key of 40
    // bytes, a tag of 50 that begins with it reads as 41 and is refused; a buffer of exactly 40
    // would let it pass.
    if (cmsReadRawTag(h, key_tag, stored.data(), cmsUInt32Number(stored.size())) != key.size())
        return nullptr;
    stored.resize(key.size());
    if (stored != key)
        return nullptr;

    link->input_space_ = cmsGetColorSpace(h);
    link->output_space_ = cmsGetPCS(h);
    link->input_channels = cmsChannelsOf(link->input_space_);
    link->output_channels = cmsChannelsOf(link->output_space_);
    // Refuses input channel counts outside 1 to 4, the same range that sample_chain accepts.
    if (grid_points_for(link->input_channels) == 0)
        return nullptr;
    // The table read now, so that a damaged one is never taken.
    const auto* table = static_cast<const cmsPipeline*>(cmsReadTag(h, cmsSigAToB0Tag));
    if (table == nullptr || cmsPipelineInputChannels(table) != link->input_channels ||
        cmsPipelineOutputChannels(table) != link->output_channels)
        return nullptr;
    return link;
}

cmsHTRANSFORM VekLink::transform(LazyTransform& lazy, cmsUInt32Number sample_bytes) const {
    // Threads that meet here on their first conversion wait for one of them to build the
    // transform. A null result also counts as made, so a failed creation is not tried again for
    // this link. The output profile is null because a device link already holds both ends.
    std::call_once(lazy.made, [&] {
        // The nodes already hold the chain's own white: LittleCMS is not to
        // move it again.
        lazy.transform.reset(
            cmsCreateTransform(profile_.get(), lcms::pixel_format(input_space_, sample_bytes),
                               nullptr, lcms::pixel_format(output_space_, sample_bytes),
                               INTENT_PERCEPTUAL, cmsFLAGS_NOWHITEONWHITEFIXUP));
    });
    return lazy.transform.get();
}

bool VekLink::convert(const void* source, int source_format, void* destination,
                      int destination_format, int count, const Progress& progress) const {
    // Null buffers are accepted only for a count of 0.
    if (source_format != destination_format || count < 0 ||
        (count > 0 && (source == nullptr || destination == nullptr)))
        return false;
    size_t sample_size = 0;
    cmsHTRANSFORM made = nullptr;
    if (source_format == vek::format_8_bit) {
        sample_size = 1;
        made = transform(transform_8_, 1);
    } else if (source_format == vek::format_16_bit) {
        sample_size = 2;
        made = transform(transform_16_, 2);
    } else {
        return false;
    }
    if (made == nullptr)
        return false;
    const size_t in_size = sample_size * input_channels, out_size = sample_size * output_channels;

    // LittleCMS converts in place only where a pixel keeps its size: other
    // overlapping buffers go through a copy of the source.
    const auto in_at = reinterpret_cast<uintptr_t>(source),
               out_at = reinterpret_cast<uintptr_t>(destination);
    // Both ranges exclude their end, so buffers that merely touch do not overlap: 100 pixels of
    // three bytes at 1000 end at 1300, where the output may begin.
    const bool overlap =
        in_at < out_at + size_t(count) * out_size && out_at < in_at + size_t(count) * in_size;
    std::vector<uint8_t> copy;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // With three bytes in and four out at the same address, writing the first pixel would destroy
    // the first byte of the second before it was read.
    if (overlap && in_size != out_size) {
        copy.assign(in, in + size_t(count) * in_size);
        in = copy.data();
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Progress is reported before each block: 100000 pixels report 0 and 65536, then convert 65536
    // and 34464. A stop leaves the earlier blocks converted in the destination.
    for (int done = 0; done < count; done += pixels_per_block) {
        if (progress.report(count, done))
            return false;
        const int block = std::min(pixels_per_block, count - done);
        cmsDoTransform(made, in + size_t(done) * in_size, out + size_t(done) * out_size,
                       cmsUInt32Number(block));
    }
    return true;
}
