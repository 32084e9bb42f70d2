// The memory manager: blocks only while open, their memory usable, taken and
// released, freed one by one or all at once, and the memory it offers.

#include "varava.h"
#include "VaravaManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The manager is one instance shared by the tests, so blocks, the open state and a replaced memory
// reader would leak from one test into the next. Clearing blocks alone does not close it, hence
// the separate close; BlocksOnlyWhileOpenAndOfTheOneKind needs the closed state at its start.
struct VaravaFixture : ::testing::Test {
    VaravaFixture() { varava_ClearAll(); }
    ~VaravaFixture() override {
        varava_ClearAll();
        varava_close();
        varava::Manager::instance().set_memory_reader({});
    }
};

TEST_F(VaravaFixture, OffersTheKernelsAvailableMemory) {
    EXPECT_GT(varava::kernel_available_memory(), 0u);
    // A fixed reader makes the answer exact: varava_open must return what the reader gives, here
    // 12345.
    varava::Manager::instance().set_memory_reader([] { return uint64_t(12345); });
    EXPECT_EQ(varava_open(), 12345u);
}

TEST_F(VaravaFixture, BlocksOnlyWhileOpenAndOfTheOneKind) {
    EXPECT_EQ(varava_alloc(4096, 1), 0u);
    varava_open();
    EXPECT_EQ(varava_alloc(0, 1), 0u);
    EXPECT_EQ(varava_alloc(4096, 2), 0u);
    const uint64_t handle = varava_alloc(4096, 1);
    EXPECT_NE(handle, 0u);
    varava_close();
    // The same request succeeded while open, so the 0 here comes from the close.
    EXPECT_EQ(varava_alloc(4096, 1), 0u);
    // A block outlives the close.
    EXPECT_NE(varava_GetBuffer(handle), nullptr);
    varava_ReleaseBuffer(handle);
}

TEST_F(VaravaFixture, BlockMemoryIsZeroedAndWritable) {
    varava_open();
    // 12289 bytes, one more than a multiple of 4096: the check of bytes[12288] and the memset
    // would catch a size rounded down.
    const uint64_t size = 3 * 4096 + 1;
    const uint64_t handle = varava_alloc(size, 1);
    varava_MemHint(handle, 100);
    auto* bytes = static_cast<uint8_t*>(varava_GetBuffer(handle));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(varava::Manager::instance().is_taken(handle));
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[size - 1], 0);
    std::memset(bytes, 0xAB, size);
    varava_ReleaseBuffer(handle);
    EXPECT_FALSE(varava::Manager::instance().is_taken(handle));
}

TEST_F(VaravaFixture, FreeAndClearAll) {
    varava_open();
    const uint64_t first = varava_alloc(4096, 1);
    const uint64_t second = varava_alloc(8192, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(varava::Manager::instance().block_count(), 2u);
    // The count goes from 2 to 1 and stays there, so the repeated free and the free of 999999 must
    // remove nothing.
    varava_free(first);
    varava_free(first);
    varava_free(999999);
    EXPECT_EQ(varava_GetBuffer(first), nullptr);
    EXPECT_EQ(varava::Manager::instance().block_count(), 1u);
    // ClearAll frees a block whose buffer is taken, too.
    EXPECT_NE(varava_GetBuffer(second), nullptr);
    varava_ClearAll();
    EXPECT_EQ(varava::Manager::instance().block_count(), 0u);
    EXPECT_EQ(varava_GetBuffer(second), nullptr);
}

} // namespace
