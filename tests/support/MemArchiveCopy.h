#pragma once
// What a memory archive holds, read back as the server reads a stored block.

#include "foundation/MemArchive.h"

#include <cstdint>
#include <utility>

namespace test_support {

// A reading archive over everything written takes; written is emptied.
inline MemArchive reading_copy(MemArchive& written) {
    MemArchive::Block block;
    uint32_t length = 0;
    written.detach(block, length);
    return MemArchive(std::move(block), length);
}

} // namespace test_support
