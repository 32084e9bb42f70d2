#pragma once
// The Adler-32 checksum that ends a zlib stream, the same value zlib's
// adler32 answers, sixteen bytes at a time where the processor can: for a
// press page, mostly paper white, zlib's own sum takes as long as the
// compression at its fastest.

#include <cstddef>
#include <cstdint>

namespace virtual_press {

// The checksum of size bytes at data, going on from adler (1 to begin).
uint32_t adler32_of(uint32_t adler, const uint8_t* data, size_t size);

} // namespace virtual_press
