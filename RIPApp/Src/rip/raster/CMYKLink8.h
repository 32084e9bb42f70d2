#pragma once
// CMYKLink8: the 8-bit pixel path of a device link whose transform is a
// 16-bit LUT from CMYK to CMYK with the same grid count on every input (the
// colour library's unrolled CMYK class over its simplex grid), for the ICC
// link stage's pages. The same arithmetic as the library's own 8-bit path,
// step for step, so the results are the library's to the bit; only the work
// that depends on one channel's byte or on one 16-bit output value is done
// once, when the tables are made:
//   per input channel and byte: the grid cell's offset and the weight in it
//   per output channel and 16-bit value: the output curve's byte
// Runs of equal pixels cost one comparison each (the last pixel is kept).
//
// Made from a link, whose tables it copies: it does not keep the link. One
// thread at a time (the last-pixel cache); the stage owns it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class vcIccLutType;

class CMYKLink8 {
public:
    // Null when the transform is not such a LUT; the caller then runs the
    // library's general path.
    static std::unique_ptr<CMYKLink8> make(const vcIccLutType& transform);

    // count pixels of C, M, Y, K; in and out may be the same buffer.
    void transform(const uint8_t* in, uint8_t* out, int32_t count);

private:
    static constexpr int channels = 4;

    CMYKLink8() = default;
    uint32_t evaluate(uint32_t packed_in) const;

    std::vector<uint16_t> nodes_;
    std::array<int32_t, channels> strides_{};
    // Where a byte of an input channel falls: the offset of its cell's first
    // node in the table and its weight within the cell.
    struct Cell {
        int32_t offset = 0;
        uint32_t weight = 0;
    };
    std::array<std::array<Cell, 256>, channels> cells_{};
    std::array<std::vector<uint8_t>, channels> output_bytes_;
    uint32_t step_ = 1;
    int shift_ = 0;
    bool step_is_power_of_two_ = false;
    // The last pixel and its result; made with the tables.
    uint32_t cached_in_ = 0;
    uint32_t cached_out_ = 0;
};
