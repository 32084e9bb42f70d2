// The worker's page memory in the raster file it shares with the plug-in:
// a page block of a size seen before, or down to half of it, comes back at
// the same place (already faulted in on both sides), live blocks never
// overlap, and once nothing is live and no spare fits the blocks start again
// from the file's beginning, its memory given back. The file is the sealed
// one the plug-in makes: it never shrinks.

#include "RasterArena.h"
#include "WorkerProtocol.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using gs_worker::RasterArena;

class RasterArenaTest : public ::testing::Test {
protected:
    ~RasterArenaTest() override { ::close(file); }

    off_t file_size() const {
        struct stat info {};
        ::fstat(file, &info);
        return info.st_size;
    }

    // The memory the file holds, whatever its size.
    off_t file_memory() const {
        struct stat info {};
        ::fstat(file, &info);
        return info.st_blocks * 512;
    }

    int file = gs_worker::make_raster_file();
    RasterArena arena{file};
};

constexpr size_t page = 1 << 20;

TEST_F(RasterArenaTest, BlockOfASizeSeenBeforeComesBackAtItsPlaceWithItsContents) {
    auto* first = static_cast<unsigned char*>(arena.allocate(page));
    ASSERT_NE(first, nullptr);
    first[page - 1] = 7;
    const auto offset = arena.offset_of(first);
    arena.free(first);
    EXPECT_FALSE(arena.offset_of(first)) << "a spare block is no page";

    auto* again = static_cast<unsigned char*>(arena.allocate(page));
    EXPECT_EQ(again, first);
    EXPECT_EQ(arena.offset_of(again), offset);
    EXPECT_EQ(again[page - 1], 7) << "its memory stayed in place";
}

// A job that sets its own page size on every page takes turns between it
// and the host's: one block serves both, its memory never given back.
TEST_F(RasterArenaTest, TwoPageSizesTakingTurnsShareOneBlock) {
    auto* host = static_cast<unsigned char*>(arena.allocate(page));
    ASSERT_NE(host, nullptr);
    std::memset(host, 7, page);
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        arena.free(host);
        auto* job = static_cast<unsigned char*>(arena.allocate(page - 3 * 4096));
        EXPECT_EQ(job, host);
        EXPECT_EQ(job[page - 3 * 4096 - 1], 7) << "its memory stayed in place";
        arena.free(job);
        EXPECT_EQ(arena.allocate(page), host);
        EXPECT_EQ(file_memory(), off_t(page));
    }
}

TEST_F(RasterArenaTest, LiveBlocksLieApartAndOffsetsPointIntoThem) {
    auto* a = static_cast<unsigned char*>(arena.allocate(page));
    auto* b = static_cast<unsigned char*>(arena.allocate(page / 2));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const uint64_t a_at = *arena.offset_of(a), b_at = *arena.offset_of(b);
    EXPECT_TRUE(b_at >= a_at + page || a_at >= b_at + page / 2) << a_at << " and " << b_at;
    EXPECT_EQ(arena.offset_of(b + 100), b_at + 100);
    int outside = 0;
    EXPECT_FALSE(arena.offset_of(&outside));

    // The plug-in sees what the worker wrote, at the offset it is told.
    b[100] = 42;
    const size_t whole = size_t(file_size());
    ASSERT_GE(whole, b_at + page / 2);
    void* seen = ::mmap(nullptr, whole, PROT_READ, MAP_SHARED, file, 0);
    ASSERT_NE(seen, MAP_FAILED);
    EXPECT_EQ(static_cast<unsigned char*>(seen)[b_at + 100], 42);
    ::munmap(seen, whole);
}

TEST_F(RasterArenaTest, FileStartsAgainOnceNothingIsLiveAndNoSpareFits) {
    // Each more than halves the one before, so no spare fits it.
    for (size_t size : {8 * page, 3 * page, page}) {
        SCOPED_TRACE(size);
        void* block = arena.allocate(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, size);
        EXPECT_EQ(arena.offset_of(block), 0u);
        EXPECT_EQ(file_memory(), off_t(size)) << "the file holds only the live block's memory";
        EXPECT_EQ(file_size(), off_t(8 * page)) << "the sealed file never shrinks";
        arena.free(block);
    }
}

TEST_F(RasterArenaTest, NobodyCanShrinkTheFileUnderAMappedPage) {
    ASSERT_GE(file, 0);
    ASSERT_NE(arena.allocate(page), nullptr);
    EXPECT_NE(::ftruncate(file, 0), 0);
    EXPECT_NE(::fcntl(file, F_ADD_SEALS, F_SEAL_GROW), 0) << "and the seals cannot be changed";
    EXPECT_EQ(file_size(), off_t(page));
}

} // namespace
