/*
 * Evaluates a LUT whose B side is the input: mft matrix, B curves, matrix, M curves, CLUT, A
 * curves. This mirrors the A-to-B order, so the matrix and M curves work on input channels, before
 * the CLUT. Both evaluations share run_elements, each with its own pair of working vectors, and
 * give zeros and false while the LUT is not ready.
 */
#include "vcIccLutBtoAType.h"

#include "iccLUT16.h"
#include "iccSignature.h"
#include "vcIccLutElements_private.h"

#include <algorithm>
#include <new>

vcIccLutBtoAType::vcIccLutBtoAType(uint32_t input_space, uint32_t output_space)
    : vcIccLutType(input_space, output_space) {
    // These calls come before anything else because they size this class's side vectors, which the
    // base constructor cannot do through a virtual call.
    set_input_space(input_space);
    set_output_space(output_space);
    try {
        // The members are used instead of the arguments, since an unknown space has been replaced
        // by icc_no_signature in them.
        iccLUT16 zeros(input_space_, output_space_);
        zeros.set_8bit(true);
        zeros.allocate(input_channels_, 2, output_channels_, 2, 2);
        assign_lut16(zeros);
    } catch (const std::bad_alloc&) {
        // A partly assigned LUT is emptied here, so the object exists but is not ready.
        clear();
    }
}

bool vcIccLutBtoAType::accepts_type(uint32_t type) const {
    return type == icc_signature("mBA ") || type == icc_signature("mft1") ||
           type == icc_signature("mft2");
}

void vcIccLutBtoAType::size_input_buffers() {
    b_side16_.assign(size_t(input_channels_), 0);
    b_side_real_.assign(size_t(input_channels_), 0.0);
}

void vcIccLutBtoAType::size_output_buffers() {
    a_side16_.assign(size_t(output_channels_), 0);
    a_side_real_.assign(size_t(output_channels_), 0.0);
}

bool vcIccLutBtoAType::set_input_curve(int index, const iccTrc* curve) {
    // Only a missing array is created; if there is one, the other channels keep their curves.
    if (!has_input_curves())
        reset_input_curves();
    return set_b_curve(index, curve);
}

bool vcIccLutBtoAType::set_output_curve(int index, const iccTrc* curve) {
    if (!has_output_curves())
        reset_output_curves();
    return set_a_curve(index, curve);
}

const iccTrc* vcIccLutBtoAType::input_curve(int index) const {
    return curve_at(b_curves_, index);
}

const iccTrc* vcIccLutBtoAType::output_curve(int index) const {
    return curve_at(a_curves_, index);
}

template <typename Value>
bool vcIccLutBtoAType::run_elements(const Value* in, Value* out, std::vector<Value>& b_side,
                                    std::vector<Value>& a_side) {
    if (!ready_) {
        std::fill_n(out, size_t(output_channels_), Value(0));
        return false;
    }
    std::copy_n(in, b_side.size(), b_side.begin());
    apply_mft_matrix(b_side.data());
    apply_curves(b_curves_, b_side.data(), input_channels_);
    // The matrix reads and writes three values, which is why validate accepts one only when the B
    // side, here the input, has three channels.
    apply_matrix(b_side.data());
    apply_curves(m_curves_, b_side.data(), input_channels_);
    // Without a CLUT the sides may differ in length: one input and three outputs give the value
    // followed by two zeros.
    if (!clut_)
        vc_lut::pass_across(b_side, a_side);
    else if (!interpolate(*clut_, b_side.data(), a_side.data())) {
        std::fill_n(out, size_t(output_channels_), Value(0));
        return false;
    }
    apply_curves(a_curves_, a_side.data(), output_channels_);
    // The output is written only after the last stage, so a failed CLUT step leaves zeros there
    // and no partial result.
    std::copy(a_side.begin(), a_side.end(), out);
    return true;
}

bool vcIccLutBtoAType::evaluate_16(const uint16_t* in, uint16_t* out) {
    return run_elements(in, out, b_side16_, a_side16_);
}

bool vcIccLutBtoAType::evaluate(const double* in, double* out) {
    return run_elements(in, out, b_side_real_, a_side_real_);
}
