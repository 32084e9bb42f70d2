#pragma once
// Encoding and decoding a header or tag object through a buffer, the way the
// profile I/O does: into a block of exactly the size the object gives for
// itself (encoded_size, or size for curves), which the write must fill.

#include "GoldenBytes.h"
#include "colour/icc/iccEioBuffer.h"

#include <gtest/gtest.h>

namespace colour_test {

template <typename Tag>
Bytes encode(const Tag& tag) {
    uint32_t size;
    if constexpr (requires { tag.encoded_size(); })
        size = tag.encoded_size();
    else
        size = tag.size();
    Bytes bytes(size, 0xEE);
    iccEioBuffer buffer(bytes.data(), size);
    EXPECT_TRUE(tag.write(&buffer));
    EXPECT_EQ(buffer.position(), bytes.size());
    return bytes;
}

template <typename Tag>
bool decode(const Bytes& bytes, Tag& tag) {
    iccEioBuffer buffer(bytes);
    return tag.read(&buffer);
}

} // namespace colour_test
