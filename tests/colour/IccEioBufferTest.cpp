/*
 * Exercises iccEioBuffer, a cursor over a block of bytes that moves 8, 16 and 32-bit values in
 * big-endian order. One position serves reading, writing, seeking and peeking, and the tests pin
 * down the edges: array transfers stop after the last whole value, refused calls leave the
 * position alone, and a const block cannot be written.
 */
#include "colour/icc/iccEioBuffer.h"

#include "GoldenBytes.h"

#include <gtest/gtest.h>

using colour_test::ByteBuilder;
using colour_test::Bytes;
using colour_test::same_bytes;

TEST(IccEioBuffer, WritesBigEndianAndReadsBack) {
    // The filler shows where writing stopped: 1 + 2 + 4 + 4 = 11 bytes are written and the last
    // three stay 0xEE.
    Bytes block(14, 0xEE);
    iccEioBuffer out(block.data(), uint32_t(block.size()));
    const uint16_t pair[] = {0x0102, 0xA0B0};
    out.write_u8(0x7F).write_u16(0x1234).write_u32(0xDEADBEEF);
    EXPECT_TRUE(out.write_u16s(pair, 2));
    EXPECT_EQ(out.position(), 11u);
    EXPECT_TRUE(same_bytes(block, ByteBuilder()
                                      .u8(0x7F)
                                      .u16(0x1234)
                                      .u32(0xDEADBEEF)
                                      .u16(0x0102)
                                      .u16(0xA0B0)
                                      .u8(0xEE)
                                      .u8(0xEE)
                                      .u8(0xEE)));

    iccEioBuffer in(block);
    uint8_t b = 0;
    uint16_t h = 0;
    uint32_t w = 0;
    in.read_u8(b).read_u16(h).read_u32(w);
    EXPECT_EQ(b, 0x7F);
    EXPECT_EQ(h, 0x1234);
    EXPECT_EQ(w, 0xDEADBEEFu);
}

TEST(IccEioBuffer, SeekAndPeekStayInside) {
    Bytes block = ByteBuilder().u32(0x11223344).u32(0x55667788).zeros(2);
    iccEioBuffer buffer(block);
    EXPECT_FALSE(buffer.seek(10)) << "the capacity itself is not a position to seek to";
    EXPECT_TRUE(buffer.seek(9));
    EXPECT_EQ(buffer.position(), 9u);
    EXPECT_FALSE(buffer.seek(11));
    EXPECT_EQ(buffer.position(), 9u);

    ASSERT_TRUE(buffer.seek(4));
    EXPECT_EQ(buffer.peek_u32(), 0x55667788u);
    EXPECT_EQ(buffer.position(), 4u) << "peeking does not move";
    // Position 7 of 10 leaves one byte too few for a word, so the result is 0 and not a partial
    // value.
    ASSERT_TRUE(buffer.seek(7));
    EXPECT_EQ(buffer.peek_u32(), 0u) << "three bytes before the end";
    buffer.reset();
    EXPECT_EQ(buffer.position(), 0u);
}

TEST(IccEioBuffer, ShortTransfersStopAfterTheLastWholeValue) {
    Bytes block = ByteBuilder().zeros(2).u32(1).u32(2).u16(3);
    iccEioBuffer buffer(block);
    ASSERT_TRUE(buffer.seek(2));
    uint32_t values[3] = {9, 9, 9};
    EXPECT_FALSE(buffer.read_u32s(values, 3)) << "10 bytes left hold two and a half values";
    EXPECT_EQ(values[0], 1u);
    EXPECT_EQ(values[1], 2u);
    EXPECT_EQ(values[2], 9u);
    EXPECT_EQ(buffer.position(), 10u);

    // Two bytes remain at position 10. The chained reads return the buffer and no status, so a
    // preset value is one way to notice that nothing was read.
    uint32_t single = 42;
    buffer.read_u32(single);
    EXPECT_EQ(single, 42u) << "a value that does not fit leaves the destination alone";
    EXPECT_EQ(buffer.position(), 10u);

    Bytes small(3);
    iccEioBuffer out(small.data(), 3);
    const uint16_t words[] = {0xAAAA, 0xBBBB};
    // The first word fits; the second would need a fourth byte, so neither half of it is written.
    EXPECT_FALSE(out.write_u16s(words, 2));
    EXPECT_EQ(out.position(), 2u);
    EXPECT_TRUE(same_bytes(small, {0xAA, 0xAA, 0x00}));
}

TEST(IccEioBuffer, ReadOnlyBlockRefusesWrites) {
    const Bytes block(8, 0x11);
    iccEioBuffer buffer(block);
    const uint8_t bytes[] = {1, 2};
    EXPECT_FALSE(buffer.write_bytes(bytes, 2));
    buffer.write_u32(0);
    EXPECT_EQ(block, Bytes(8, 0x11));
    EXPECT_EQ(buffer.position(), 0u);
}

TEST(IccEioBuffer, OwnedBlockIsFreedWithTheBuffer) {
    // Under the address sanitizer a leak or a double free here fails the run.
    iccEioBuffer buffer(new uint8_t[16](), 16, true);
    buffer.write_u32(7);
    EXPECT_EQ(buffer.position(), 4u);
}
