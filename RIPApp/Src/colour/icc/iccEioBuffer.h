#pragma once
// The big-endian cursor over a byte block through which the profile header and
// every tag type are decoded and encoded. It never grows, never allocates and
// converts nothing: fixed-point values are converted by the callers.
//
// A multi-value transfer moves whole values while they fit between the position
// and the capacity and reports false at the first that does not; the values
// already moved stay moved and the position stays after them. The chained
// single-value forms report nothing: a value that does not fit is not moved and
// the destination keeps what it held.
//
// A buffer is made over one tag's bytes for one decode or encode. It borrows the
// block unless told to own it (then the block must come from new[]). A buffer
// over a read-only block refuses every write. One thread at a time.

#include <cstdint>
#include <span>

class iccEioBuffer {
public:
    iccEioBuffer(uint8_t* data, uint32_t capacity, bool owns = false);
    // Read-only: every write fails. A block beyond 4 GiB is seen up to 4 GiB.
    explicit iccEioBuffer(std::span<const uint8_t> data);
    virtual ~iccEioBuffer();
    iccEioBuffer(const iccEioBuffer&) = delete;
    iccEioBuffer& operator=(const iccEioBuffer&) = delete;

    void reset() { position_ = 0; }
    // Only a position below the capacity is taken.
    bool seek(uint32_t position);
    uint32_t position() const { return position_; }
    uint32_t capacity() const { return capacity_; }
    uint32_t remaining() const { return capacity_ - position_; }

    // The 32-bit value at the position without moving; 0 when fewer than 4
    // bytes remain.
    uint32_t peek_u32() const;

    bool read_bytes(uint8_t* destination, uint32_t count);
    bool read_u16s(uint16_t* destination, uint32_t count);
    bool read_u32s(uint32_t* destination, uint32_t count);
    bool write_bytes(const uint8_t* source, uint32_t count);
    bool write_u16s(const uint16_t* source, uint32_t count);
    bool write_u32s(const uint32_t* source, uint32_t count);

    iccEioBuffer& read_u8(uint8_t& value);
    iccEioBuffer& read_u16(uint16_t& value);
    iccEioBuffer& read_u32(uint32_t& value);
    iccEioBuffer& write_u8(uint8_t value);
    iccEioBuffer& write_u16(uint16_t value);
    iccEioBuffer& write_u32(uint32_t value);

private:
    // How many whole values of `size` bytes fit, up to `count`.
    uint32_t fitting(uint32_t count, uint32_t size) const;

    const uint8_t* in_;
    uint8_t* out_; // null over a read-only block
    uint32_t capacity_;
    uint32_t position_ = 0;
    bool owns_;
};
