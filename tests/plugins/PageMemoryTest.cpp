// The interpreter's page memory: a page copied in on several threads comes
// out byte for byte, whatever its size against the slices and the memory's
// pages; the memory is kept for a page as large or half as large.
#include "PageMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(PageMemoryTest, APageCopiedInComesOutByteForByte) {
    gs_rip::PageMemory memory;
    // Small (one thread), large (slices), and a size that is not a whole
    // number of memory pages.
    for (const size_t bytes : {size_t(4096), size_t(60) << 20, (size_t(33) << 20) + 4097}) {
        SCOPED_TRACE(bytes);
        std::vector<uint8_t> page(bytes);
        for (size_t i = 0; i < bytes; ++i)
            page[i] = uint8_t(i * 131 + i / 4096);
        ASSERT_TRUE(memory.reserve(bytes));
        std::memset(memory.data(), 0xa5, bytes);
        memory.copy_from(page.data(), bytes);
        EXPECT_EQ(std::memcmp(memory.data(), page.data(), bytes), 0);
    }
}

TEST(PageMemoryTest, TheMemoryIsKeptForAPageAtLeastHalfAsLarge) {
    gs_rip::PageMemory memory;
    ASSERT_TRUE(memory.reserve(size_t(40) << 20));
    const unsigned char* held = memory.data();
    ASSERT_TRUE(memory.reserve(size_t(21) << 20));
    EXPECT_EQ(memory.data(), held);
    ASSERT_TRUE(memory.reserve(size_t(1) << 20));
    memory.copy_from(std::vector<unsigned char>(size_t(1) << 20, 7).data(), size_t(1) << 20);
    EXPECT_EQ(memory.data()[(size_t(1) << 20) - 1], 7);
}

} // namespace
