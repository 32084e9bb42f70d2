// The interpreter's memory: its limit from the memory manager or the
// physical memory, the raster buffer in band and frame mode from the memory
// manager or the kernel's pages, and a buffer that cannot be had.

#include "FakeMemorySystem.h"

#include "core/ScopedSystemLog.h"
#include "foundation/HvObject.h"
#include "rip/StdPSMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using env_test::FakeMemorySystem;

// These tests run the interpreter's memory over a fake system that records each call as text and
// can be told how much it offers and what it refuses. size_from_system sets the limit first, and
// AllocateRasterBuffer then weighs the frame against it: true means a frame buffer was had, false
// means bands or a failure. A frame buffer comes as a block of the memory manager or, when that
// can't serve, as kernel pages. The recorded calls pin down the order in which old memory is given
// back and new memory taken.
constexpr uint64_t MiB = 1ull << 20;

// The fake is shared with the memory object, so a test can change its settings and read its calls
// while the object uses it. Release in the destructor runs before the fixture's own hold on the
// fake goes.
struct MemoryFixture : ::testing::Test {
    std::shared_ptr<FakeMemorySystem> system = std::make_shared<FakeMemorySystem>();
    HvObject<StdPSMemory>* memory = new HvObject<StdPSMemory>(system);

    ~MemoryFixture() override { memory->Release(); }
};

// The limit is three quarters of what remains after 128 MiB: (512 - 128) × 3 / 4 = 288. At or
// below 128 MiB it is 0 and must not wrap around. For 2 GiB the product 1920 × 3 = 5760 MiB passes
// 4 GiB, so the arithmetic needs 64 bits.
TEST(StdPSMemoryLimit, PhysicalMemoryFormulaInSixtyFourBits) {
    struct Case {
        const char* name;
        uint64_t physical;
        uint64_t limit;
    };
    const Case cases[] = {
        {"below the system's share", 100 * MiB, 0},
        {"exactly the system's share", 128 * MiB, 0},
        {"512 MiB", 512 * MiB, 288 * MiB},
        {"2 GiB, beyond 32 bits when tripled", 2048 * MiB, 1440 * MiB},
        {"64 GiB", 65536 * MiB, 49056 * MiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StdPSMemory::limit_for_physical_memory(c.physical), c.limit);
    }
}

// The band area is 8 MiB until the system has been asked, and 16 MiB afterwards.
TEST_F(MemoryFixture, LimitIsHalfOfWhatTheMemoryManagerOffers) {
    EXPECT_EQ(memory->get_band_area_size(), 8 * MiB);
    system->offered = 600 * MiB;
    memory->size_from_system();
    EXPECT_EQ(memory->get_memory_limit(), 300 * MiB);
    EXPECT_EQ(memory->get_band_area_size(), 16 * MiB);
}

TEST_F(MemoryFixture, OneMebibyteOrLessFromTheManagerFallsBackToPhysicalMemory) {
    system->offered = MiB;
    system->physical = 512 * MiB;
    memory->size_from_system();
    EXPECT_EQ(memory->get_memory_limit(), 288 * MiB);
}

// The offered 200 MiB give a limit of 100 MiB. A frame of just that size is refused and the sizes
// fall back to the 16 MiB band area; one byte less is accepted. Only the frame is compared: the
// band area of 10 lines of 1008 bytes would take the sum past the limit.
TEST_F(MemoryFixture, FrameModeNeedsFrameBytesStrictlyBelowTheLimit) {
    system->offered = 200 * MiB;
    memory->size_from_system(); // limit 100 MiB
    EXPECT_FALSE(memory->AllocateRasterBuffer(1000, 10, 100 * MiB));
    EXPECT_EQ(memory->get_frame_area(), nullptr);
    EXPECT_EQ(memory->get_allocation_size(), 16 * MiB);
    EXPECT_EQ(memory->get_requested_frame_size(), 16 * MiB);

    EXPECT_TRUE(memory->AllocateRasterBuffer(1000, 10, 100 * MiB - 1));
    EXPECT_EQ(memory->get_requested_frame_size(), 100 * MiB - 1);
}

TEST_F(MemoryFixture, FrameBufferFromTheMemoryManager) {
    system->offered = 200 * MiB;
    memory->size_from_system();
    system->calls.clear();

    // Line bytes 1 round up to 16: 10 lines make a band area of 160 bytes.
    ASSERT_TRUE(memory->AllocateRasterBuffer(1, 10, 5000));
    EXPECT_EQ(memory->GetBandAreaSize(0, 0, 0, 0), 160);
    EXPECT_EQ(memory->get_allocation_size(), 5160u);
    EXPECT_TRUE(memory->is_from_memory_manager());
    EXPECT_EQ(system->last_block_size, 5160u);
    // The first open, clear and close drop any earlier buffer; the second open starts the new one
    // and stays open while the block is in use.
    const std::vector<std::string> expected{"open",    "clear",    "close", "open",
                                            "alloc 1", "hint 100", "get"};
    EXPECT_EQ(system->calls, expected);
    auto* buffer = static_cast<uint8_t*>(memory->GetRasterBuffer(0));
    ASSERT_NE(buffer, nullptr);
    // The band area lies at the start of the buffer and the frame follows it.
    EXPECT_EQ(memory->get_frame_area(), buffer + 160);

    // The next request served as bands keeps the last frame's band area, and
    // the earlier block goes through ClearAll.
    ASSERT_FALSE(memory->AllocateRasterBuffer(1, 10, 300 * MiB));
    EXPECT_EQ(memory->get_allocation_size(), 160u);
    EXPECT_EQ(memory->get_frame_area(), nullptr);
    EXPECT_EQ(system->blocks.size(), 1u);
}

TEST_F(MemoryFixture, KernelPagesWhenTheManagerCannotHoldTheBuffer) {
    system->physical = 512 * MiB; // limit 288 MiB; the manager offers nothing
    memory->size_from_system();
    system->calls.clear();

    ASSERT_TRUE(memory->AllocateRasterBuffer(100, 2, 10000));
    EXPECT_FALSE(memory->is_from_memory_manager());
    // 10000 + 2 × 112 rounded up to whole pages.
    EXPECT_EQ(memory->get_allocation_size(), 12288u);
    // No "alloc" appears: the manager is opened, found too small and closed again before pages are
    // committed.
    const std::vector<std::string> expected{"open", "clear", "close",
                                            "open", "close", "commit 12288"};
    EXPECT_EQ(system->calls, expected);

    // The earlier pages are given back before the next buffer is committed.
    system->calls.clear();
    ASSERT_TRUE(memory->AllocateRasterBuffer(100, 2, 10000));
    EXPECT_EQ(system->calls.front(), "decommit 12288");
    EXPECT_EQ(system->pages.size(), 1u);
}

// Here the manager offers enough but refuses the block itself, so the fallback must also work
// after a failed allocation.
TEST_F(MemoryFixture, RefusedBlockFallsBackToKernelPages) {
    system->offered = 200 * MiB;
    system->refuse_blocks = true;
    memory->size_from_system();
    ASSERT_TRUE(memory->AllocateRasterBuffer(16, 1, 4096));
    EXPECT_FALSE(memory->is_from_memory_manager());
    EXPECT_NE(memory->get_frame_area(), nullptr);
}

TEST_F(MemoryFixture, NoMemoryAtAllIsAFailureNotANullFrame) {
    ScopedSystemLog log;
    system->offered = 200 * MiB;
    system->refuse_blocks = true;
    system->refuse_pages = true;
    memory->size_from_system();

    // False is also the answer for band mode, so has_raster_buffer_failed is what tells a failure
    // apart. The 4096 + 16 bytes are rounded up to two pages, hence the 8192 in the message.
    EXPECT_FALSE(memory->AllocateRasterBuffer(16, 1, 4096));
    EXPECT_FALSE(memory->is_frame_mode());
    EXPECT_EQ(memory->GetRasterBuffer(0), nullptr);
    EXPECT_EQ(memory->get_frame_area(), nullptr);
    EXPECT_TRUE(memory->has_raster_buffer_failed());
    EXPECT_EQ(memory->GetBandAreaSize(0, 0, 0, 0), 0);
    log.expect_error_line(L"The interpreter's raster buffer of 8192 bytes could not be had.");

    // Memory again: the next request is served.
    system->refuse_pages = false;
    EXPECT_TRUE(memory->AllocateRasterBuffer(16, 1, 4096));
    EXPECT_FALSE(memory->has_raster_buffer_failed());
    EXPECT_EQ(memory->GetBandAreaSize(0, 0, 0, 0), 16);
}

TEST_F(MemoryFixture, DestructionGivesTheManagerItsBlockBack) {
    system->offered = 200 * MiB;
    memory->size_from_system();
    ASSERT_TRUE(memory->AllocateRasterBuffer(16, 1, 4096));
    system->calls.clear();
    memory->Release();
    // The fixture's destructor releases memory again, so it needs a fresh object here. Making one
    // records no calls, which keeps the exact comparison below valid.
    memory = new HvObject<StdPSMemory>(system);
    const std::vector<std::string> expected{"release", "free", "clear", "close"};
    EXPECT_EQ(system->calls, expected);
    EXPECT_TRUE(system->blocks.empty());
}

TEST_F(MemoryFixture, FrameAreaBusyFlagIsSharedAcrossThreads) {
    EXPECT_FALSE(memory->is_frame_area_busy());
    std::thread pipeline([&] { memory->set_frame_area_busy(true); });
    // Joining first makes sure the write has finished before the flag is read.
    pipeline.join();
    EXPECT_TRUE(memory->is_frame_area_busy());
}

TEST_F(MemoryFixture, PlainBlocksAndInterfaces) {
    void* block = memory->Allocate(100);
    ASSERT_NE(block, nullptr);
    memory->Free(block);
    EXPECT_EQ(memory->Allocate(-1), nullptr);

    void* face = memory->QueryInterface(IHvPSMemory::interface_name);
    ASSERT_NE(face, nullptr);
    // The query hands out a counted reference that the caller must release. The cast is valid
    // because the pointer was asked for under this very interface name.
    static_cast<IHvPSMemory*>(face)->Release();
    EXPECT_EQ(memory->QueryInterface("IHvPSTextOut"), nullptr);
}

} // namespace
