// The pixel transforms of a LUT: one vector in 16 or 8 bits with a cache of
// the last input, and runs of pixels. With an mft copy, Lab goes to an 'mft2'
// copy in the legacy encoding (to an 'mft1' copy as it is) and comes back from
// either in the full-range one.
#include "vcIccLutType.h"

#include "iccLUT16.h"
#include "iccLabEncoding.h"
#include "iccSignature.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t lab = icc_signature("Lab ");
constexpr size_t lab_channels = 3;

} // namespace

bool vcIccLutType::run(const uint16_t* in, uint16_t* out) {
    if (!mft_)
        return evaluate_16(in, out);
    // An 'mft1' table reads 8-bit Lab, whose widened form is the full range.
    if (input_space_ == lab && !mft_->is_8bit()) {
        std::copy_n(in, input_scratch_.size(), input_scratch_.begin());
        for (size_t i = 0; i < lab_channels; ++i)
            input_scratch_[i] = icc_lab::full_to_legacy(input_scratch_[i]);
        in = input_scratch_.data();
    }
    const bool ok = mft_->transform_16(in, out);
    if (output_space_ == lab)
        for (size_t o = 0; o < lab_channels; ++o)
            out[o] = icc_lab::legacy_to_full(out[o]);
    return ok;
}

bool vcIccLutType::transform_16(const uint16_t* in, uint16_t* out) {
    const size_t m = size_t(output_channels_);
    if (!ready_) {
        std::fill_n(out, m, uint16_t(0));
        return false;
    }
    if (cache16_.find(in, out))
        return true;
    if (!run(cache16_.keep(in), cache16_.result())) {
        std::fill_n(out, m, uint16_t(0));
        return false;
    }
    cache16_.hand_out(out);
    return true;
}

bool vcIccLutType::transform_8(const uint8_t* in, uint8_t* out) {
    const size_t n = size_t(input_channels_), m = size_t(output_channels_);
    if (!ready_) {
        std::fill_n(out, m, uint8_t(0));
        return false;
    }
    if (cache8_.find(in, out))
        return true;
    const uint8_t* kept = cache8_.keep(in);
    // 257·b is the full-range value of a byte; run converts Lab for the copy.
    uint16_t values[vcIccLutType::max_grid_inputs];
    for (size_t i = 0; i < n; ++i)
        values[i] = uint16_t(257 * kept[i]);
    if (!run(values, output_scratch_.data())) {
        std::fill_n(out, m, uint8_t(0));
        return false;
    }
    uint8_t* result = cache8_.result();
    for (size_t o = 0; o < m; ++o)
        result[o] = uint8_t((output_scratch_[o] + 128u) / 257u);
    cache8_.hand_out(out);
    return true;
}

// Without Lab on either side the copy's own pixel paths give what the single
// transforms give (its 8-bit path reads each byte as 257·b and rounds each
// result as (v + 128) div 257 too), with a cache of their own: runs go to
// them directly.
bool vcIccLutType::runs_on_copy() const {
    return ready_ && mft_ && input_space_ != lab && output_space_ != lab;
}

bool vcIccLutType::transform_16_pixels(const uint16_t* in, uint16_t* out, int count, int in_stride,
                                       int out_stride) {
    const bool direct = runs_on_copy();
    bool result = true;
    for (int p = 0; p < count; ++p, in += in_stride, out += out_stride) {
        result = result && (direct ? mft_->transform_16(in, out) : transform_16(in, out));
        if (!result)
            std::fill_n(out, size_t(output_channels_), uint16_t(0));
    }
    return result;
}

bool vcIccLutType::transform_8_pixels(const uint8_t* in, uint8_t* out, int count, int in_stride,
                                      int out_stride) {
    const bool direct = runs_on_copy();
    // A CMYK page is mostly runs of one colour (paper white above all), and
    // text is two colours taking turns: a pixel equal to one of the last two
    // colours converted gets the same result without a transform. The input
    // is kept before the transform, which may write over it.
    const bool runs = input_channels_ == 4 && output_channels_ == 4;
    struct Seen {
        uint32_t in = 0, out = 0;
        bool valid = false;
    };
    Seen last, before_last;
    bool result = true;
    for (int p = 0; p < count; ++p, in += in_stride, out += out_stride) {
        uint32_t pixel = 0;
        if (runs) {
            std::memcpy(&pixel, in, sizeof pixel);
            if (last.valid && pixel == last.in) {
                std::memcpy(out, &last.out, sizeof last.out);
                continue;
            }
            if (before_last.valid && pixel == before_last.in) {
                std::swap(last, before_last);
                std::memcpy(out, &last.out, sizeof last.out);
                continue;
            }
        }
        result = result && (direct ? mft_->transform_8(in, out) : transform_8(in, out));
        if (!result)
            std::fill_n(out, size_t(output_channels_), uint8_t(0));
        if (runs && result) {
            before_last = last;
            last = {pixel, 0, true};
            std::memcpy(&last.out, out, sizeof last.out);
        }
    }
    return result;
}
