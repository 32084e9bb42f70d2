#pragma once
// VekLink: one link of the engine, a device-link profile held with its
// LittleCMS transforms for 8- and 16-bit pixels. Every link, computed or
// taken from the cache, is made from the bytes of its profile, so both give
// the same pixels. A link never changes once made; one thread at a time
// converts through it (the server's conversion lock).
//
// The profile: version 4, class 'link', the input space as its colour space
// and the output space as its connection space, its AToB0 tag identity
// curves around the sampled colour table, and the private tag 'vekK' holding
// the key of what it was made from (VekLinkCache.h).

#include "LcmsHandles.h"
#include "VekClutSampler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek_engine {

// The profile of a sampled table, or nothing when LittleCMS cannot make it.
std::optional<std::vector<uint8_t>> link_profile_bytes(const ClutTable& table, cmsColorSpaceSignature input_space,
                                                       cmsColorSpaceSignature output_space, const std::string& key);

} // namespace vek_engine

struct VekLink {
    // Nothing when the bytes are no device link made for the key, or its
    // transforms cannot be made.
    static std::unique_ptr<VekLink> from_profile(const std::vector<uint8_t>& bytes, const std::string& key);

    // Interleaved pixels of the link's channels; both formats one code,
    // vek::format_8_bit or vek::format_16_bit. The source and destination
    // may overlap. False for another format or a stop asked for by the
    // progress callback, which hears of every block of pixels.
    bool convert(const void* source, int source_format, void* destination, int destination_format, int count,
                 const vek_engine::Progress& progress) const;

    uint32_t input_channels = 0;
    uint32_t output_channels = 0;

private:
    vek_engine::Profile profile_;
    vek_engine::Transform transform_8_;
    vek_engine::Transform transform_16_;
};
