/*
 * Pins down who owns the buffers and events handed to image, raw data and scheduler messages, and
 * what is left after a take. The line tests put in planes or interleaved pixels, take them out in
 * either layout and follow the remaining content through get_format. The frame tests watch an
 * EventGroup to see when the producer is signalled and when the frame lets go of its holder. The
 * last two cover emptying a raw block and looking up a job's entry.
 */
#include "foundation/EventGroup.h"
#include "foundation/ImageMessages.h"
#include "foundation/RawDataMessage.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/osl_exception.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Buffer = ImageData::Buffer;

// Gives consecutive values, so a byte in the wrong place shows up in a comparison: filled(3, 200)
// holds 200, 201, 202.
Buffer filled(size_t size, uint8_t first) {
    Buffer b(new uint8_t[size]);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(first + i);
    return b;
}

// A null buffer becomes an empty vector, so a missing plane fails the comparison instead of being
// read. The size must not exceed what the buffer holds.
std::vector<uint8_t> bytes(const Buffer& b, size_t size) {
    return b ? std::vector<uint8_t>(b.get(), b.get() + size) : std::vector<uint8_t>{};
}

// Small enough to write the expected bytes out by hand; an interleaved line of this width takes 3
// * 4 = 12 bytes.
constexpr int32_t pixels = 3;

TEST(ImageLineMessage, TakeCmykBuildsInterleavedPixelsFromWhatTheLineHolds) {
    {
        SCOPED_TRACE("planes 0 and 2 only");
        ImageLineMessage line(pixels);
        line.put_separation(0, filled(pixels, 10)); // C 10 11 12
        line.put_separation(2, filled(pixels, 20)); // Y 20 21 22
        EXPECT_EQ(line.get_format(), ImageData::format_cmyk);
        // Byte 4p + s of the result is pixel p of plane s, and planes that were not put read as 0.
        // Pixel 1 thus becomes 11, 0, 21, 0.
        Buffer cmyk = line.take_cmyk();
        EXPECT_EQ(bytes(cmyk, 12),
                  (std::vector<uint8_t>{10, 0, 20, 0, 11, 0, 21, 0, 12, 0, 22, 0}));
        EXPECT_EQ(line.get_separation(0), nullptr) << "the planes it used are cleared";
        EXPECT_EQ(line.get_separation(2), nullptr);
        EXPECT_EQ(line.get_format(), ImageData::format_empty);
    }
    {
        SCOPED_TRACE("grey");
        ImageLineMessage line(pixels);
        line.put_gray(filled(pixels, 200));
        EXPECT_EQ(line.get_format(), ImageData::format_gray);
        // Grey values go unchanged into the fourth byte of each pixel, with the other three at 0.
        Buffer cmyk = line.take_cmyk();
        EXPECT_EQ(bytes(cmyk, 12),
                  (std::vector<uint8_t>{0, 0, 0, 200, 0, 0, 0, 201, 0, 0, 0, 202}));
        EXPECT_EQ(line.take_gray(), nullptr);
        EXPECT_EQ(line.get_format(), ImageData::format_empty);
    }
    {
        SCOPED_TRACE("interleaved buffer handed over as it is");
        ImageLineMessage line(pixels);
        Buffer in = filled(pixels * 4, 1);
        // Noted before the move leaves in null; the same address coming out shows that the pixels
        // were not copied.
        const uint8_t* address = in.get();
        line.put_cmyk(std::move(in));
        Buffer out = line.take_cmyk();
        EXPECT_EQ(out.get(), address);
        EXPECT_EQ(line.get_format(), ImageData::format_empty);
    }
    {
        SCOPED_TRACE("a spot plane keeps format 16");
        ImageLineMessage line(pixels);
        line.put_cmyk(filled(pixels * 4, 1));
        line.put_separation(7, filled(pixels, 70));
        // A plane beyond the first four decides the format even while an interleaved buffer is
        // present. Taking the CMYK pixels leaves plane 7 behind, so the line becomes empty only
        // once that plane is taken too.
        EXPECT_EQ(line.get_format(), ImageData::format_separations);
        EXPECT_TRUE(line.has_extra_separations());
        (void)line.take_cmyk();
        EXPECT_EQ(line.get_format(), ImageData::format_separations);
        EXPECT_EQ(bytes(line.get_separation(7), pixels), (std::vector<uint8_t>{70, 71, 72}));
        EXPECT_EQ(line.get_format(), ImageData::format_empty);
    }
}

TEST(ImageLineMessage, GetSeparationSplitsTheInterleavedBufferOnce) {
    ImageLineMessage line(pixels);
    line.put_cmyk(filled(pixels * 4, 0)); // pixel p: 4p, 4p+1, 4p+2, 4p+3
    // Asking for one plane splits the whole buffer, and the other planes stay in the line. Plane 1
    // gets byte 4p + 1 of each pixel: 1, 5, 9.
    EXPECT_EQ(bytes(line.get_separation(1), pixels), (std::vector<uint8_t>{1, 5, 9}));
    EXPECT_EQ(line.get_format(), ImageData::format_cmyk) << "planes 0, 2 and 3 remain";
    EXPECT_EQ(bytes(line.get_separation(0), pixels), (std::vector<uint8_t>{0, 4, 8}));
    EXPECT_EQ(line.get_separation(1), nullptr) << "taken already, not split again";
    (void)line.get_separation(2);
    (void)line.get_separation(3);
    EXPECT_EQ(line.get_format(), ImageData::format_empty);
}

TEST(ImageLineMessage, SeparationIndexesOutsideTheSixteenPlanesAreRefused) {
    ImageLineMessage line(pixels);
    line.put_cmyk(filled(pixels * 4, 0));
    // The values just outside the valid range of 0 to 15.
    for (int32_t index : {-1, 16}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(
            test_support::expect_error<osl_logic_error>([&] { (void)line.get_separation(index); }),
            L"invalid separation in get_separation");
        EXPECT_EQ(test_support::expect_error<osl_logic_error>(
                      [&] { line.put_separation(index, filled(pixels, 0)); }),
                  L"invalid separation in put_separation");
    }
    EXPECT_EQ(line.get_format(), ImageData::format_cmyk) << "the line is unchanged";
    EXPECT_EQ(bytes(line.take_cmyk(), pixels * 4), bytes(filled(pixels * 4, 0), pixels * 4));
}

TEST(ImageFrameMessage, SignalsItsProducerOnce) {
    EventGroup producer(1);
    // Null plane pointers will do, as only the signal and the lifetime are looked at.
    std::array<uint8_t*, 4> planes{};
    {
        ImageFrameMessage frame(0, {}, &producer, 0, planes);
        frame.release_frame();
        // A wait of 0 only polls, and a successful one uses the signal up. The -1 after the block
        // therefore means that the destructor did not signal a second time.
        EXPECT_EQ(producer.wait(0), 0);
    } // the destructor signals nothing more
    EXPECT_EQ(producer.wait(0), -1);

    // Destroyed on another thread than the producer's, without release_frame.
    auto* frame = new ImageFrameMessage(0, {}, &producer, 0, planes);
    std::thread holder([frame] { delete frame; });
    // The other thread may not have run yet, so this wait needs a real timeout where the ones
    // above could poll.
    EXPECT_EQ(producer.wait(10000), 0);
    holder.join();
}

TEST(ImageFrameMessage, KeepsItsHolderUntilTheFrameIsReleased) {
    // The producer's event lives in the holder, as when the producer has
    // stopped waiting: the message must signal it before letting go.
    auto holder = std::make_shared<EventGroup>(1);
    // A weak pointer does not keep the group alive, so expired tells exactly when the last owner
    // has gone.
    const std::weak_ptr<EventGroup> watch = holder;
    std::array<uint8_t*, 4> planes{};
    auto* frame = new ImageFrameMessage(0, {}, holder.get(), 0, planes, holder);
    // From here on the frame's own copy is the sole owner, and the raw producer pointer inside the
    // frame is valid only as long as that copy is held.
    holder.reset();
    EXPECT_FALSE(watch.expired());
    frame->release_frame();
    EXPECT_TRUE(watch.expired()) << "released, the frame lets go of what it pointed into";
    delete frame;

    // Without release_frame the destructor does the same.
    holder = std::make_shared<EventGroup>(1);
    const std::weak_ptr<EventGroup> second = holder;
    frame = new ImageFrameMessage(0, {}, holder.get(), 0, planes, holder);
    holder.reset();
    delete frame;
    EXPECT_TRUE(second.expired());
}

TEST(RawDataMessage, TakeDataLeavesTheMessageEmpty) {
    // The block has no terminating zero, so the comparison below goes by length.
    RawDataMessage m(RawDataMessage::Block(new uint8_t[5]{'h', 'e', 'l', 'l', 'o'}), 5);
    int32_t length = 0;
    auto block = m.take_data(length);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(block.get(), "hello", 5), 0);
    EXPECT_EQ(m.get_data(), nullptr);
    EXPECT_EQ(m.get_length(), 0);
}

TEST(SchedulerJobStatsMessage, FindEntryGivesTheFirstEntryOfTheJob) {
    SchedulerJobStatsMessage stats;
    EXPECT_EQ(stats.find_entry(1), nullptr);
    // Job 4 appears twice with different rip_page values, which shows which entry was found: 2
    // means the earlier one, 7 the later.
    stats.entries().push_back({.job_id = 4, .rip_page = 2});
    stats.entries().push_back({.job_id = 9, .print_page = 1});
    stats.entries().push_back({.job_id = 4, .rip_page = 7});
    ASSERT_NE(stats.find_entry(4), nullptr);
    EXPECT_EQ(stats.find_entry(4)->rip_page, 2);
    EXPECT_EQ(stats.find_entry(9)->print_page, 1);
    EXPECT_EQ(stats.find_entry(5), nullptr);
}

} // namespace
