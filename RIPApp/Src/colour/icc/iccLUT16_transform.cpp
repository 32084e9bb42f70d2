// The evaluations of an iccLUT16: the matrix of an XYZ input, input tables,
// CLUT, output tables, with a cache of the last pixel per precision. Input and
// output may share memory: a pixel's input is kept before its output is
// written.
#include "iccLUT16.h"

#include "Lirp16.h"
#include "MdGrid16.h"
#include "iccSignature.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t lab = icc_signature("Lab ");
constexpr int lab_channels = 3;

// An 8-bit Lab channel from a legacy 16-bit value: 65280 and above give 255.
inline uint8_t lab_to8(uint16_t v) {
    // Adding 128 rounds to the nearest multiple of 256. 65535 would come to 256 and wrap to 0 in a
    // byte, hence the cap at 255.
    return uint8_t(std::min(255u, (v + 128u) / 256u));
}

uint16_t clamped16(double v) {
    // The clamp comes first because a matrix sum can be negative or above 65535 and would wrap in
    // the cast.
    return uint16_t(std::lround(std::clamp(v, 0.0, 65535.0)));
}

} // namespace

// The rows of matrix_ follow one another, three factors each. Each output needs all three inputs,
// so out must not share memory with in; the callers pass a separate array.
void iccLUT16::apply_matrix(const uint16_t* in, uint16_t* out) const {
    for (size_t r = 0; r < 3; ++r)
        out[r] = clamped16(matrix_[3 * r] * in[0] + matrix_[3 * r + 1] * in[1] +
                           matrix_[3 * r + 2] * in[2]);
}

// Counts the leading channels whose bytes are widened by 256 instead of 257. It is 0 for an
// eight_bit_ LUT, whose tables take the Lab bytes in their own encoding.
size_t iccLUT16::legacy_lab_inputs() const {
    return input_space_ == lab && !eight_bit_
               ? std::min<size_t>(size_t(input_channels_), lab_channels)
               : 0;
}

bool iccLUT16::transform_16(const uint16_t* in, uint16_t* out) {
    const size_t n = size_t(input_channels_), m = size_t(output_channels_);
    if (cache16_.find(in, out))
        return true;
    // From here on only kept is read, since writing out may destroy in. keep also invalidates the
    // cache until hand_out, so the failing returns below leave no result that a later equal pixel
    // could pick up.
    const uint16_t* kept = cache16_.keep(in);
    if (!ready_) {
        std::fill_n(out, m, uint16_t(0));
        return false;
    }
    uint16_t mixed[3];
    if (applies_matrix_) {
        apply_matrix(kept, mixed);
        kept = mixed;
    }
    for (size_t i = 0; i < n; ++i)
        input_scratch_[i] = input_lirp_[i]->evaluate(kept[i]);
    if (!grid_->interpolate(input_scratch_.data(), output_scratch_.data())) {
        std::fill_n(out, m, uint16_t(0));
        return false;
    }
    uint16_t* result = cache16_.result();
    for (size_t o = 0; o < m; ++o)
        result[o] = output_lirp_[o]->evaluate(output_scratch_[o]);
    cache16_.hand_out(out);
    return true;
}

bool iccLUT16::transform_8(const uint8_t* in, uint8_t* out) {
    const size_t n = size_t(input_channels_), m = size_t(output_channels_);
    if (cache8_.find(in, out))
        return true;
    const uint8_t* kept = cache8_.keep(in);
    if (!ready_) {
        std::fill_n(out, m, uint8_t(0));
        return false;
    }
    const size_t lab_in = legacy_lab_inputs();
    if (applies_matrix_) {
        // 257 spreads a byte over the whole range: 255 gives 65535.
        const uint16_t wide[3] = {uint16_t(257 * kept[0]), uint16_t(257 * kept[1]),
                                  uint16_t(257 * kept[2])};
        uint16_t mixed[3];
        apply_matrix(wide, mixed);
        for (size_t i = 0; i < n; ++i)
            input_scratch_[i] = input_lirp_[i]->evaluate(mixed[i]);
    } else {
        // A legacy Lab byte is widened by 256, so 255 becomes 65280, which is L* 100 in that
        // encoding; by 257 it would land above it.
        for (size_t i = 0; i < n; ++i)
            input_scratch_[i] = i < lab_in ? input_lirp_[i]->evaluate(uint16_t(256 * kept[i]))
                                           : input_lirp_[i]->lookup8(kept[i]);
    }
    if (!grid_->interpolate(input_scratch_.data(), output_scratch_.data())) {
        std::fill_n(out, m, uint8_t(0));
        return false;
    }
    // Unlike the input side, this does not ask for eight_bit_: the output tables give legacy Lab
    // either way, so 65280 has to become 255.
    const size_t lab_out = output_space_ == lab ? std::min<size_t>(m, lab_channels) : 0;
    uint8_t* result = cache8_.result();
    for (size_t o = 0; o < m; ++o)
        result[o] = o < lab_out ? lab_to8(output_lirp_[o]->evaluate(output_scratch_[o]))
                                : output_lirp_[o]->evaluate_to8(output_scratch_[o]);
    cache8_.hand_out(out);
    return true;
}

// Strides count bytes. Each pixel is written before the next one is read, so in a shared buffer
// the output must not run ahead of the input: with 3 bytes in and 4 out from the same start, the
// first result would overwrite the first byte of the second pixel.
bool iccLUT16::transform_8_run(const uint8_t* in, uint8_t* out, int count, int in_stride,
                               int out_stride) {
    const size_t m = size_t(output_channels_);
    bool result = true;
    for (int p = 0; p < count; ++p, in += in_stride, out += out_stride) {
        // A pixel from the cache keeps the result of the one evaluated before.
        const bool cached = cache8_.find(in, out);
        if (!cached)
            result = transform_8(in, out);
        if (!result)
            std::fill_n(out, m, uint8_t(0));
    }
    return result;
}

// Widens the bytes and goes through the 16-bit path, so it uses and replaces the pixel in
// cache16_, not the one in cache8_.
bool iccLUT16::transform_8_to_16(const uint8_t* in, uint16_t* out) {
    const size_t lab_in = legacy_lab_inputs();
    for (size_t i = 0; i < in8_scratch_.size(); ++i)
        in8_scratch_[i] = uint16_t(in[i] * (i < lab_in ? 256 : 257));
    return transform_16(in8_scratch_.data(), out);
}

bool iccLUT16::transform_16_to_8(const uint16_t* in, uint8_t* out) {
    const bool ok = transform_16(in, out16_scratch_.data());
    const size_t m = out16_scratch_.size();
    const size_t lab_out = output_space_ == lab ? std::min<size_t>(m, lab_channels) : 0;
    // When transform_16 fails it has filled the scratch with zeros, so out becomes zeros too.
    // Other channels need no cap: 65535 + 128 divided by 257 is still 255.
    for (size_t o = 0; o < m; ++o)
        out[o] =
            o < lab_out ? lab_to8(out16_scratch_[o]) : uint8_t((out16_scratch_[o] + 128u) / 257u);
    return ok;
}

// Works without a cache and without rounding between the stages. All inputs pass into
// input_values_ before out is written, so in and out may be the same array.
bool iccLUT16::evaluate(const double* in, double* out) {
    const size_t n = size_t(input_channels_), m = size_t(output_channels_);
    if (ready_) {
        double mixed[3];
        if (applies_matrix_) {
            for (size_t r = 0; r < 3; ++r)
                mixed[r] = std::clamp(matrix_[3 * r] * in[0] + matrix_[3 * r + 1] * in[1] +
                                          matrix_[3 * r + 2] * in[2],
                                      0.0, 65535.0);
            in = mixed;
        }
        for (size_t i = 0; i < n; ++i)
            input_values_[i] = input_lirp_[i]->evaluate_double(in[i]);
        if (grid_->interpolate_double(input_values_.data(), output_values_.data())) {
            for (size_t o = 0; o < m; ++o)
                out[o] = output_lirp_[o]->evaluate_double(output_values_[o]);
            return true;
        }
    }
    std::fill_n(out, m, 0.0);
    return false;
}
