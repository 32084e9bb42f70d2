/*
 * Runs a pixel through input curves, grid and output curves with loops of fixed length, and
 * remembers the last pixel of each bit depth as packed words. A call first compares its packed
 * input with the remembered one and on a match only unpacks the stored result. LUTs with other
 * channel counts go to the base class.
 */
#include "iccLUT16Unrolled.h"

#include "Lirp16.h"
#include "MdGrid16.h"
#include "iccSignature.h"

// Reached through the base class whenever tables, matrix or nodes change; without it a repeated
// pixel would get its old colour.
template <int Inputs>
void iccLUT16Unrolled<Inputs>::forget_pixels() {
    iccLUT16::forget_pixels();
    packed_valid8_ = false;
    packed_valid16_ = false;
}

template <int Inputs>
bool iccLUT16Unrolled<Inputs>::transform_16(const uint16_t* in, uint16_t* out) {
    if (!unrolled())
        return iccLUT16::transform_16(in, out);
    uint64_t key = 0;
    // Channel k takes bits 16k to 16k + 15, so four inputs fill the 64-bit key exactly and
    // different pixels never share one.
    for (int k = 0; k < Inputs; ++k)
        key |= uint64_t(in[k]) << (16 * k);
    if (packed_valid16_ && key == packed_in16_) {
        for (int o = 0; o < outputs; ++o)
            out[o] = uint16_t(packed_out16_ >> (16 * o));
        return true;
    }
    // Lowered before the work and raised at its end, so a failed pixel is never answered from the
    // cache.
    packed_valid16_ = false;
    uint16_t a[Inputs], b[outputs];
    const bool ok = ready();
    if (ok)
        for (int k = 0; k < Inputs; ++k)
            a[k] = input_lirp_[size_t(k)]->evaluate(in[k]);
    if (!ok || !clut()->interpolate(a, b)) {
        for (int o = 0; o < outputs; ++o)
            out[o] = 0;
        return false;
    }
    uint64_t packed = 0;
    for (int o = 0; o < outputs; ++o) {
        const uint16_t v = output_lirp_[size_t(o)]->evaluate(b[o]);
        out[o] = v;
        packed |= uint64_t(v) << (16 * o);
    }
    packed_in16_ = key;
    packed_out16_ = packed;
    packed_valid16_ = true;
    return true;
}

template <int Inputs>
bool iccLUT16Unrolled<Inputs>::transform_8(const uint8_t* in, uint8_t* out) {
    if (!unrolled())
        return iccLUT16::transform_8(in, out);
    uint32_t key = 0;
    // One byte per channel: 0x10, 0x20, 0x30, 0x40 pack to 0x40302010.
    for (int k = 0; k < Inputs; ++k)
        key |= uint32_t(in[k]) << (8 * k);
    if (packed_valid8_ && key == packed_in8_) {
        for (int o = 0; o < outputs; ++o)
            out[o] = uint8_t(packed_out8_ >> (8 * o));
        return true;
    }
    packed_valid8_ = false;
    uint16_t a[Inputs], b[outputs];
    const bool ok = ready();
    if (ok)
        for (int k = 0; k < Inputs; ++k)
            a[k] = input_lirp_[size_t(k)]->lookup8(in[k]);
    if (!ok || !clut()->interpolate(a, b)) {
        for (int o = 0; o < outputs; ++o)
            out[o] = 0;
        return false;
    }
    uint32_t packed = 0;
    for (int o = 0; o < outputs; ++o) {
        const uint8_t v = output_lirp_[size_t(o)]->evaluate_to8(b[o]);
        out[o] = v;
        packed |= uint32_t(v) << (8 * o);
    }
    packed_in8_ = key;
    packed_out8_ = packed;
    packed_valid8_ = true;
    return true;
}

template <int Inputs>
bool iccLUT16Unrolled<Inputs>::transform_8_run(const uint8_t* in, uint8_t* out, int count,
                                               int in_stride, int out_stride) {
    if (!unrolled())
        return iccLUT16::transform_8_run(in, out, count, in_stride, out_stride);
    bool result = true;
    for (int p = 0; p < count; ++p, in += in_stride, out += out_stride)
        result = transform_8(in, out) && result;
    return result;
}

// The member definitions are visible only here, so another channel count needs its own line;
// beyond four inputs the packed keys would overflow.
template class iccLUT16Unrolled<3>;
template class iccLUT16Unrolled<4>;

iccLUT16_CMYKtoCMYK::iccLUT16_CMYKtoCMYK()
    : iccLUT16Unrolled(icc_signature("CMYK"), icc_signature("CMYK")) {}

iccLUT16_RGBtoCMYK::iccLUT16_RGBtoCMYK()
    : iccLUT16Unrolled(icc_signature("RGB "), icc_signature("CMYK")) {}
