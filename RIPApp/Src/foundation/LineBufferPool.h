#pragma once
// The blocks image lines carry, kept for reuse: a page of thousands of lines
// would otherwise allocate a block per line in its producer and free it in
// another thread at the end of the chain, which costs more than the line's
// work when the allocator hands the memory back to the system and faults it
// in again. Producers take blocks here; the stage that is done with a line's
// block gives it back.
//
// Blocks are kept by exact size, at most pool_limit_bytes in all, in a few
// sizes (the newest win); what does not fit is freed. Any thread may take and
// give.

#include "foundation/ImageData.h"

#include <cstddef>

namespace line_buffers {

constexpr size_t pool_limit_bytes = size_t{32} << 20;

// A block of bytes bytes, its contents undefined: one given back earlier
// when there is one of that size, else a new one.
ImageData::Buffer take(size_t bytes);

// Keeps block for a later take of bytes bytes. The caller vouches that it was
// allocated with exactly that size (as every line buffer is: its pixel count
// times the bytes a pixel of its form). Null is ignored.
void give(ImageData::Buffer block, size_t bytes);

// The bytes kept now; for tests.
size_t kept_bytes();

} // namespace line_buffers
