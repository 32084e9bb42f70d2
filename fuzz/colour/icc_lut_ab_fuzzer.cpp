// LUT tags of any type read into the AtoB or BtoA LUT of the spaces the first
// byte chooses, with the smoothing option. A LUT that reads is ready and
// transforms every precision; one that does not is cleared and refuses.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutAtoBType.h"
#include "colour/icc/vcIccLutBtoAType.h"

#include <memory>

namespace {

constexpr uint32_t spaces[][2] = {
    {icc_signature("RGB "), icc_signature("CMYK")}, {icc_signature("CMYK"), icc_signature("CMYK")},
    {icc_signature("Lab "), icc_signature("CMYK")}, {icc_signature("CMYK"), icc_signature("Lab ")},
    {icc_signature("RGB "), icc_signature("XYZ ")}, {icc_signature("Lab "), icc_signature("GRAY")},
    {icc_signature("RGB "), icc_signature("RGB ")}, {icc_signature("GRAY"), icc_signature("Lab ")},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto& pair = spaces[data[0] % 8];
    std::unique_ptr<vcIccLutType> lut;
    if (data[0] & 8)
        lut = std::make_unique<vcIccLutBtoAType>(pair[0], pair[1]);
    else
        lut = std::make_unique<vcIccLutAtoBType>(pair[0], pair[1]);
    iccEioBuffer in({data + 1, size - 1});
    const bool read = lut->read(&in, data[0] & 16);
    if (read != lut->is_ready())
        __builtin_trap();
    uint16_t in16[8] = {0, 65535, 32768, 1, 40000, 2, 3, 4}, out16[8];
    uint8_t in8[16] = {0, 255, 128, 1, 200, 2, 3, 4, 0, 255, 128, 1, 200, 2, 3, 4}, out8[16];
    double real_in[8] = {0, 65535, 32768, 1, 40000, 2, 3, 4}, real_out[8];
    const bool ok =
        lut->transform_16(in16, out16) & lut->transform_8(in8, out8) &
        lut->transform_8_pixels(in8, out8, 2, lut->input_channels(), lut->output_channels()) &
        lut->transform_16_pixels(in16, in16, 1, 0, 0) & lut->evaluate_16(in16, out16) &
        lut->evaluate(real_in, real_out);
    if (ok != read)
        __builtin_trap();
    if (!read &&
        (lut->clut() || lut->mft_copy() || !lut->a_curves().empty() || !lut->b_curves().empty()))
        __builtin_trap();
    return 0;
}
