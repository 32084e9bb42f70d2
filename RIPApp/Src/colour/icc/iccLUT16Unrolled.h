#pragma once
// The 16-bit LUTs of the raster stages' commonest tags, CMYK to CMYK and RGB to
// CMYK, with their 8- and 16-bit pixel paths unrolled for the fixed channel
// counts and a last-pixel cache keyed by the input packed into one word. They
// give the same results as the generic iccLUT16 paths, to the bit. A LUT whose
// tag brought other channel counts is served by the generic paths.
//
// One LUT per raster stage, as every iccLUT16: the packed caches are the
// object's, so a stage that shares the tag with another runs a copy of its own
// (clone_icc_lut16 keeps these classes).

#include "iccLUT16.h"

#include <cstdint>

template <int Inputs>
class iccLUT16Unrolled : public iccLUT16 {
public:
    static constexpr int outputs = 4;

    iccLUT16Unrolled(uint32_t input_space, uint32_t output_space)
        : iccLUT16(input_space, output_space) {}
    // Both caches start empty.
    iccLUT16Unrolled(const iccLUT16Unrolled& other) : iccLUT16(other) {}

    // Zeroes exactly the pixels that failed; the AND of all pixel results.
    bool transform_8_run(const uint8_t* in, uint8_t* out, int count, int in_stride,
                         int out_stride) override;
    bool transform_8(const uint8_t* in, uint8_t* out) override;
    bool transform_16(const uint16_t* in, uint16_t* out) override;

protected:
    void forget_pixels() override;

private:
    // Ready with the class's own channel counts; a LUT that is not ready at
    // all zeroes the class's four outputs.
    bool unrolled() const {
        return !ready() || (input_channels_ == Inputs && output_channels_ == outputs);
    }

    bool packed_valid8_ = false;
    uint32_t packed_in8_ = 0;
    uint32_t packed_out8_ = 0;
    bool packed_valid16_ = false;
    uint64_t packed_in16_ = 0;
    uint64_t packed_out16_ = 0;
};

extern template class iccLUT16Unrolled<3>;
extern template class iccLUT16Unrolled<4>;

class iccLUT16_CMYKtoCMYK final : public iccLUT16Unrolled<4> {
public:
    iccLUT16_CMYKtoCMYK();
};

class iccLUT16_RGBtoCMYK final : public iccLUT16Unrolled<3> {
public:
    iccLUT16_RGBtoCMYK();
};
