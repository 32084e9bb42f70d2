/*
 * Moves big-endian values between memory and a byte block at a single position shared by reads and
 * writes. Each transfer asks fitting how many whole values there is room for, moves those and
 * advances by exactly their bytes. The position therefore never passes the capacity, and
 * remaining() cannot wrap below zero. The chained forms are one-value calls of the array forms
 * with the result dropped.
 */
#include "iccEioBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

// A null block gets capacity 0 whatever was passed, so no transfer touches the pointer.
iccEioBuffer::iccEioBuffer(uint8_t* data, uint32_t capacity, bool owns)
    : in_(data), out_(data), capacity_(data ? capacity : 0), owns_(owns) {}

iccEioBuffer::iccEioBuffer(std::span<const uint8_t> data)
    : in_(data.data()), out_(nullptr),
      capacity_(uint32_t(std::min<size_t>(data.size(), std::numeric_limits<uint32_t>::max()))),
      owns_(false) {}

iccEioBuffer::~iccEioBuffer() {
    if (owns_)
        delete[] out_;
}

bool iccEioBuffer::seek(uint32_t position) {
    // The end itself is refused, although transfers can arrive there; on an empty block even
    // seek(0) fails.
    if (position >= capacity_)
        return false;
    position_ = position;
    return true;
}

uint32_t iccEioBuffer::peek_u32() const {
    if (remaining() < 4)
        return 0;
    const uint8_t* p = in_ + position_;
    // The bytes are widened before shifting, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t iccEioBuffer::fitting(uint32_t count, uint32_t size) const {
    // Division rounds down to whole values and cannot overflow as count * size could: 10 bytes
    // left hold two 4-byte values.
    return std::min(count, remaining() / size);
}

bool iccEioBuffer::read_bytes(uint8_t* destination, uint32_t count) {
    const uint32_t n = fitting(count, 1);
    // Skipping the empty copy keeps null pointers away from memcpy.
    if (n)
        std::memcpy(destination, in_ + position_, n);
    position_ += n;
    return n == count;
}

// With 3 bytes left and 2 values asked for, one is read, the position moves by 2 and the result is
// false; the odd byte stays unread.
bool iccEioBuffer::read_u16s(uint16_t* destination, uint32_t count) {
    const uint32_t n = fitting(count, 2);
    if (n == 0)
        return count == 0;
    const uint8_t* p = in_ + position_;
    for (uint32_t i = 0; i < n; ++i, p += 2)
        destination[i] = uint16_t((p[0] << 8) | p[1]);
    position_ += 2 * n;
    return n == count;
}

bool iccEioBuffer::read_u32s(uint32_t* destination, uint32_t count) {
    const uint32_t n = fitting(count, 4);
    if (n == 0)
        return count == 0;
    const uint8_t* p = in_ + position_;
    for (uint32_t i = 0; i < n; ++i, p += 4)
        destination[i] =
            (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    position_ += 4 * n;
    return n == count;
}

bool iccEioBuffer::write_bytes(const uint8_t* source, uint32_t count) {
    // Writing nothing succeeds even over a read-only block.
    if (!out_)
        return count == 0;
    const uint32_t n = fitting(count, 1);
    if (n)
        std::memcpy(out_ + position_, source, n);
    position_ += n;
    return n == count;
}

bool iccEioBuffer::write_u16s(const uint16_t* source, uint32_t count) {
    if (!out_)
        return count == 0;
    const uint32_t n = fitting(count, 2);
    if (n == 0)
        return count == 0;
    uint8_t* p = out_ + position_;
    for (uint32_t i = 0; i < n; ++i, p += 2) {
        p[0] = uint8_t(source[i] >> 8);
        p[1] = uint8_t(source[i]);
    }
    position_ += 2 * n;
    return n == count;
}

bool iccEioBuffer::write_u32s(const uint32_t* source, uint32_t count) {
    if (!out_)
        return count == 0;
    const uint32_t n = fitting(count, 4);
    if (n == 0)
        return count == 0;
    uint8_t* p = out_ + position_;
    for (uint32_t i = 0; i < n; ++i, p += 4) {
        p[0] = uint8_t(source[i] >> 24);
        p[1] = uint8_t(source[i] >> 16);
        p[2] = uint8_t(source[i] >> 8);
        p[3] = uint8_t(source[i]);
    }
    position_ += 4 * n;
    return n == count;
}

// A caller that must notice a short read can preset the value or compare position() before and
// after.
iccEioBuffer& iccEioBuffer::read_u8(uint8_t& value) {
    read_bytes(&value, 1);
    return *this;
}

iccEioBuffer& iccEioBuffer::read_u16(uint16_t& value) {
    read_u16s(&value, 1);
    return *this;
}

iccEioBuffer& iccEioBuffer::read_u32(uint32_t& value) {
    read_u32s(&value, 1);
    return *this;
}

iccEioBuffer& iccEioBuffer::write_u8(uint8_t value) {
    write_bytes(&value, 1);
    return *this;
}

iccEioBuffer& iccEioBuffer::write_u16(uint16_t value) {
    write_u16s(&value, 1);
    return *this;
}

// A word that does not fit whole writes none of its bytes, and later, smaller values in the chain
// may still fit.
iccEioBuffer& iccEioBuffer::write_u32(uint32_t value) {
    write_u32s(&value, 1);
    return *this;
}
