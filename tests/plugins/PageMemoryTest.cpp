// The interpreter's page memory: a page copied in on several threads comes
// out byte for byte, whatever its size against the slices and the memory's
// pages, and a page of CMYK pixels comes out as its four planes; the memory
// is kept for a page as large or half as large.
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

TEST(PageMemoryTest, PixelsComeOutAsTheirFourPlanesWithTheRowsPaddingCleared) {
    struct Size {
        size_t width, rows;
    };
    // Narrower than the sixteen pixels taken at once, a width with a tail
    // past them, and a 400 dpi letter page, which helpers share.
    for (const Size size : {Size{5, 3}, Size{37, 9}, Size{3400, 4400}}) {
        SCOPED_TRACE(size.width);
        const size_t from_stride = size.width * 4 + 12;
        const size_t plane_stride = (size.width + 15) / 16 * 16;
        std::vector<uint8_t> pixels(from_stride * size.rows);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 167 + i / 251);
        gs_rip::PageMemory memory;
        const size_t plane_bytes = plane_stride * size.rows;
        ASSERT_TRUE(memory.reserve(4 * plane_bytes));
        std::memset(memory.data(), 0xa5, 4 * plane_bytes);
        memory.unpack_cmyk_from(pixels.data(), from_stride, size.width, size.rows, plane_stride);
        size_t wrong = 0;
        for (size_t c = 0; c < 4; ++c)
            for (size_t row = 0; row < size.rows; ++row)
                for (size_t x = 0; x < plane_stride; ++x) {
                    const uint8_t expected =
                        x < size.width ? pixels[row * from_stride + 4 * x + c] : 0;
                    wrong += memory.data()[c * plane_bytes + row * plane_stride + x] != expected;
                }
        EXPECT_EQ(wrong, 0u);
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
