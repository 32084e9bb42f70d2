#pragma once
// The round trips of the typed profile operations: a tag's bytes into a
// read-only buffer, and an encoding into a zero-filled block that is put.

#include "iccEioBuffer.h"
#include "iccProfileIO.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>

namespace icc_profile_io {

// Decodes the tag with decode(buffer, size); false when the tag is absent.
template <typename Decode>
bool decode_tag(iccProfileIO& io, uint32_t signature, Decode decode) {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    if (!io.get_tag_data(signature, data, size))
        return false;
    iccEioBuffer buffer(std::span<const uint8_t>(data.get(), size));
    return decode(buffer, size);
}

// Encodes `size` bytes with encode(buffer) and puts them under the signature.
template <typename Encode>
bool encode_tag(iccProfileIO& io, uint32_t signature, uint64_t size, Encode encode) {
    if (size > std::numeric_limits<uint32_t>::max())
        return false;
    try {
        std::unique_ptr<uint8_t[]> block(new uint8_t[size_t(size)]());
        iccEioBuffer buffer(block.get(), uint32_t(size));
        return encode(buffer) && io.put_tag_data(signature, block.get(), uint32_t(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace icc_profile_io
