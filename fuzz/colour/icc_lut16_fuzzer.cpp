// 'mft1' and 'mft2' tags read into the 16-bit LUT of the spaces the first byte
// chooses (the unrolled classes among them), with the smoothing option. A LUT
// that reads evaluates in every precision, writes exactly its size, and reads
// back from what it wrote; one that does not is empty.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccLUT16Factory.h"
#include "colour/icc/iccSignature.h"

#include <vector>

namespace {

constexpr uint32_t spaces[][2] = {
    {icc_signature("RGB "), icc_signature("CMYK")}, {icc_signature("CMYK"), icc_signature("CMYK")},
    {icc_signature("Lab "), icc_signature("CMYK")}, {icc_signature("CMYK"), icc_signature("Lab ")},
    {icc_signature("RGB "), icc_signature("RGB ")}, {icc_signature("Lab "), icc_signature("GRAY")},
    {icc_signature("2CLR"), icc_signature("Lab ")}, {icc_signature("GRAY"), icc_signature("XYZ ")},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto& pair = spaces[data[0] % 8];
    const bool smoothing = data[0] & 8;
    const auto lut = new_icc_lut16(pair[0], pair[1]);
    iccEioBuffer in({data + 1, size - 1});
    if (!lut->read(&in, smoothing)) {
        if (lut->input_channels() != 0 || lut->output_channels() != 0 || lut->grid())
            __builtin_trap();
        return 0;
    }
    uint16_t in16[16] = {}, out16[16];
    uint8_t in8[16 * 3] = {}, out8[16 * 3];
    double real_in[16] = {}, real_out[16];
    for (int k = 0; k < 16; ++k) {
        in16[k] = uint16_t(65535 - 4369 * k);
        in8[k] = uint8_t(17 * k);
        real_in[k] = in16[k];
    }
    if (!lut->transform_16(in16, out16) || !lut->transform_8(in8, out8) ||
        !lut->transform_8_to_16(in8, out16) || !lut->transform_16_to_8(in16, out8) ||
        !lut->transform_8_run(in8, out8, 3, lut->input_channels(), 0) ||
        !lut->evaluate(real_in, real_out))
        __builtin_trap();
    lut->input_curve_value(0, 0.5);

    std::vector<uint8_t> bytes(size_t(lut->tag_size()));
    iccEioBuffer out(bytes.data(), uint32_t(bytes.size()));
    if (!lut->write(&out) || out.position() != bytes.size())
        __builtin_trap();
    const auto copy = clone_icc_lut16(lut.get());
    iccEioBuffer back(std::span<const uint8_t>(bytes.data(), bytes.size()));
    if (!copy || !copy->read(&back, false))
        __builtin_trap();
    return 0;
}
