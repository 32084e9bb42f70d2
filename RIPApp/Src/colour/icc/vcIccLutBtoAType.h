#pragma once
// A LUT whose A elements lie on the output side: PCS to data space (and the
// gamut tag, Lab to GRAY), from 'mBA ', 'mft1' or 'mft2' tags. Evaluates B
// curves, matrix, M curves, CLUT, A curves. A new one holds an 8-bit mft copy
// that maps every input to zeros.

#include "vcIccLutType.h"

class vcIccLutBtoAType : public vcIccLutType {
public:
    vcIccLutBtoAType(uint32_t input_space, uint32_t output_space);

    bool accepts_type(uint32_t type) const override;
    void size_input_buffers() override;
    void size_output_buffers() override;
    int a_side_channels() const override { return output_channels_; }
    int b_side_channels() const override { return input_channels_; }
    bool evaluate_16(const uint16_t* in, uint16_t* out) override;
    bool evaluate(const double* in, double* out) override;
    void reset_input_curves() override { reset_b_curves(input_channels_); }
    void reset_output_curves() override { reset_a_curves(output_channels_); }
    bool set_input_curve(int index, const iccTrc* curve) override;
    bool set_output_curve(int index, const iccTrc* curve) override;
    bool has_input_curves() const override { return !b_curves_.empty(); }
    bool has_output_curves() const override { return !a_curves_.empty(); }
    const iccTrc* input_curve(int index) const override;
    const iccTrc* output_curve(int index) const override;

private:
    template <typename Value>
    bool run_elements(const Value* in, Value* out, std::vector<Value>& b_side,
                      std::vector<Value>& a_side);

    std::vector<uint16_t> b_side16_;
    std::vector<double> b_side_real_;
    std::vector<uint16_t> a_side16_;
    std::vector<double> a_side_real_;
};
