#pragma once
// VekLink: one link of the engine, a device-link profile held with its
// LittleCMS transforms for 8- and 16-bit pixels. Every link, computed or
// taken from the cache, is made from the bytes of its profile, so both give
// the same pixels. A transform is made at the first conversion in its sample
// size: making one costs more than reading a cached link, and the
// device-link stage converts nothing, a raster stage in one size only. The
// link's pixels never change once it is made; any thread may convert
// through it.
//
// The profile: version 4, class 'link', the input space as its colour space
// and the output space as its connection space, its AToB0 tag identity
// curves around the sampled colour table, and the private tag 'vekK' holding
// the key of what it was made from (VekLinkCache.h).

#include "LcmsHandles.h"
#include "VekClutSampler.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vek_engine {

// The profile of a sampled table, or nothing when LittleCMS cannot make it.
std::optional<std::vector<uint8_t>> link_profile_bytes(const ClutTable& table,
                                                       cmsColorSpaceSignature input_space,
                                                       cmsColorSpaceSignature output_space,
                                                       const std::string& key);

} // namespace vek_engine

struct VekLink {
    // Nothing when the bytes are no device link made for the key, or its
    // table does not take and give the channels of its spaces.
    static std::unique_ptr<VekLink> from_profile(const std::vector<uint8_t>& bytes,
                                                 const std::string& key);

    // Interleaved pixels of the link's channels; both formats one code,
    // vek::format_8_bit or vek::format_16_bit. The source and destination
    // may overlap. False for another format, a transform LittleCMS cannot
    // make, or a stop asked for by the progress callback, which hears of
    // every block of pixels.
    bool convert(const void* source, int source_format, void* destination, int destination_format,
                 int count, const vek_engine::Progress& progress) const;

    uint32_t input_channels = 0;
    uint32_t output_channels = 0;

private:
    struct LazyTransform {
        std::once_flag made;
        lcms::Transform transform;
    };
    // The transform of one sample size (1 or 2 bytes), made on first use.
    cmsHTRANSFORM transform(LazyTransform& lazy, cmsUInt32Number sample_bytes) const;

    lcms::Profile profile_;
    cmsColorSpaceSignature input_space_{}, output_space_{};
    mutable LazyTransform transform_8_, transform_16_;
};
