/*
 * Evaluates a LUT whose A side is the input: mft matrix, A curves, CLUT, M curves, matrix, B
 * curves. Both evaluations share run_elements and differ only in number type and working vectors.
 * Nothing runs until the base class has found the elements complete and set ready_. The input and
 * output curve calls map to the A and B arrays.
 */
#include "vcIccLutAtoBType.h"

#include "MdGrid16Factory.h"
#include "iccCurve.h"
#include "iccSignature.h"
#include "vcIccLutElements_private.h"

#include <algorithm>

vcIccLutAtoBType::vcIccLutAtoBType(uint32_t input_space, uint32_t output_space)
    : vcIccLutType(input_space, output_space) {
    // Sizing the side vectors is virtual and reaches this class only once the base is built, so
    // the spaces are set again here; otherwise the vectors would stay empty.
    set_input_space(input_space);
    set_output_space(output_space);
    set_tag_type(icc_signature("mft1"));
    const iccCurve identity;
    // The slots must exist first, as set_a_curve does not extend the array.
    reset_a_curves(input_channels_);
    for (int i = 0; i < input_channels_; ++i)
        set_a_curve(i, &identity);
    const std::unique_ptr<MdGrid16> zeros = new_md_grid16(input_channels_, output_channels_, 2);
    // The CLUT is stored as a copy. If no grid could be made, the A curves are left without a CLUT
    // and the LUT is not ready.
    set_clut(zeros.get());
    reset_b_curves(output_channels_);
    for (int o = 0; o < output_channels_; ++o)
        set_b_curve(o, &identity);
}

bool vcIccLutAtoBType::accepts_type(uint32_t type) const {
    return type == icc_signature("mAB ") || type == icc_signature("mft1") ||
           type == icc_signature("mft2");
}

void vcIccLutAtoBType::size_input_buffers() {
    a_side16_.assign(size_t(input_channels_), 0);
    a_side_real_.assign(size_t(input_channels_), 0.0);
}

void vcIccLutAtoBType::size_output_buffers() {
    b_side16_.assign(size_t(output_channels_), 0);
    b_side_real_.assign(size_t(output_channels_), 0.0);
}

bool vcIccLutAtoBType::set_input_curve(int index, const iccTrc* curve) {
    // The first set makes one empty slot per channel. With four inputs, the LUT is not ready again
    // until all four curves are set.
    if (!has_input_curves())
        reset_input_curves();
    return set_a_curve(index, curve);
}

bool vcIccLutAtoBType::set_output_curve(int index, const iccTrc* curve) {
    if (!has_output_curves())
        reset_output_curves();
    return set_b_curve(index, curve);
}

const iccTrc* vcIccLutAtoBType::input_curve(int index) const {
    return curve_at(a_curves_, index);
}

const iccTrc* vcIccLutAtoBType::output_curve(int index) const {
    return curve_at(b_curves_, index);
}

template <typename Value>
bool vcIccLutAtoBType::run_elements(const Value* in, Value* out, std::vector<Value>& a_side,
                                    std::vector<Value>& b_side) {
    if (!ready_) {
        std::fill_n(out, size_t(output_channels_), Value(0));
        return false;
    }
    // The stages work in place on this copy, so the caller's input stays unchanged and may be the
    // same array as the output.
    std::copy_n(in, a_side.size(), a_side.begin());
    apply_mft_matrix(a_side.data());
    apply_curves(a_curves_, a_side.data(), input_channels_);
    if (!clut_)
        vc_lut::pass_across(a_side, b_side);
    else if (!interpolate(*clut_, a_side.data(), b_side.data())) {
        std::fill_n(out, size_t(output_channels_), Value(0));
        return false;
    }
    // A stage whose curve array or matrix is empty changes nothing, so all the accepted element
    // forms share this one path.
    apply_curves(m_curves_, b_side.data(), output_channels_);
    apply_matrix(b_side.data());
    apply_curves(b_curves_, b_side.data(), output_channels_);
    std::copy(b_side.begin(), b_side.end(), out);
    return true;
}

bool vcIccLutAtoBType::evaluate_16(const uint16_t* in, uint16_t* out) {
    return run_elements(in, out, a_side16_, b_side16_);
}

bool vcIccLutAtoBType::evaluate(const double* in, double* out) {
    return run_elements(in, out, a_side_real_, b_side_real_);
}
