// The element model of a LUT: construction, the element operations and the
// ready test, and the element stages the subclasses chain.
#include "vcIccLutType.h"

#include "MdGrid16Factory.h"
#include "iccColorSpace.h"
#include "iccFixed_private.h"
#include "iccLUT16.h"
#include "iccSignature.h"

#include <algorithm>
#include <new>

namespace {

// Nine coefficients, row by row, then three offsets; apply_matrix finds the offset of row k at 9 +
// k.
constexpr size_t matrix_values = 12;

// An unknown space has 0 channels, which keeps the LUT from being ready.
int channels_of(uint32_t space) {
    const iccColorSpaceInfo* info = icc_color_space(space);
    return info ? info->channels : 0;
}

uint32_t known_or_none(uint32_t space) {
    return icc_color_space(space) ? space : icc_no_signature;
}

} // namespace

// Only spaces and counts are set here. The working buffers are sized by virtual calls, so each
// subclass constructor sets both spaces again.
vcIccLutType::vcIccLutType(uint32_t input_space, uint32_t output_space)
    : input_space_(known_or_none(input_space)), output_space_(known_or_none(output_space)),
      input_channels_(channels_of(input_space)), output_channels_(channels_of(output_space)),
      tag_type_(icc_no_signature) {}

vcIccLutType::~vcIccLutType() = default;

// The channel count must be updated before size_input_buffers, which takes its length from it. An
// unknown space gives empty buffers and false.
bool vcIccLutType::set_input_space(uint32_t space) {
    input_space_ = known_or_none(space);
    input_channels_ = channels_of(space);
    const size_t n = size_t(input_channels_);
    input_scratch_.assign(n, 0);
    cache16_.size_inputs(n);
    cache8_.size_inputs(n);
    size_input_buffers();
    return input_channels_ != 0;
}

bool vcIccLutType::set_output_space(uint32_t space) {
    output_space_ = known_or_none(space);
    output_channels_ = channels_of(space);
    const size_t m = size_t(output_channels_);
    output_scratch_.assign(m, 0);
    cache16_.size_outputs(m);
    cache8_.size_outputs(m);
    size_output_buffers();
    return output_channels_ != 0;
}

// A refused type also erases the one held before, so tag_type_ holds either an accepted type or
// icc_no_signature.
bool vcIccLutType::set_tag_type(uint32_t type) {
    const bool accepted = accepts_type(type);
    tag_type_ = accepted ? type : icc_no_signature;
    return accepted;
}

void vcIccLutType::delete_curves(CurveArray& curves) {
    curves.clear();
}

// An index outside the array and an empty slot both give null.
const iccTrc* vcIccLutType::curve_at(const CurveArray& curves, int index) {
    return index >= 0 && size_t(index) < curves.size() ? curves[size_t(index)].get() : nullptr;
}

// The two overloads let the run_elements templates pick the grid's 16-bit or double interpolation
// by value type.
bool vcIccLutType::interpolate(MdGrid16& grid, const uint16_t* in, uint16_t* out) {
    return grid.interpolate(in, out);
}

bool vcIccLutType::interpolate(MdGrid16& grid, const double* in, double* out) {
    return grid.interpolate_double(in, out);
}

void vcIccLutType::clear() {
    delete_curves(b_curves_);
    matrix_.clear();
    delete_curves(m_curves_);
    clut_.reset();
    grid_counts_.fill(0);
    delete_curves(a_curves_);
    mft_.reset();
    tag_type_ = icc_no_signature;
    sixteen_bit_ = true;
    // Called to drop the cached results; with no B curves left, no element form fits and the LUT
    // is not ready.
    validate();
    ready_ = false;
}

void vcIccLutType::clear_clut() {
    clut_.reset();
    // The counts describe the CLUT and are cleared with it, so grid_count does not report a grid
    // that is gone.
    grid_counts_.fill(0);
    validate();
}

void vcIccLutType::clear_matrix() {
    matrix_.clear();
    validate();
}

// Leaves the array with empty slots, so the LUT is not ready until each has a curve. A count of 0
// or less leaves no array, which validate takes as an absent stage.
void vcIccLutType::reset_a_curves(int count) {
    delete_curves(a_curves_);
    a_curves_.resize(size_t(std::max(count, 0)));
    validate();
}

void vcIccLutType::reset_b_curves(int count) {
    delete_curves(b_curves_);
    b_curves_.resize(size_t(std::max(count, 0)));
    validate();
}

// The curve is copied, so the caller keeps its own. The copy is made before the old curve in the
// slot is released, so passing that same curve works. An index outside the array stores nothing
// and returns false.
bool vcIccLutType::set_curve(CurveArray& curves, int index, const iccTrc* curve) {
    bool stored = false;
    if (index >= 0 && size_t(index) < curves.size()) {
        // A curve of another kind cannot be copied: its slot stays empty, and
        // an array with an empty slot keeps the LUT from being ready.
        curves[size_t(index)] = clone_icc_trc(curve);
        stored = curves[size_t(index)] != nullptr;
    }
    validate();
    return stored;
}

bool vcIccLutType::set_a_curve(int index, const iccTrc* curve) {
    return set_curve(a_curves_, index, curve);
}

bool vcIccLutType::set_b_curve(int index, const iccTrc* curve) {
    return set_curve(b_curves_, index, curve);
}

// The values are 16.16 fixed point: 65536 becomes 1.0, 32768 becomes 0.5 and -65536 becomes -1.0.
// Null removes the matrix and returns false.
bool vcIccLutType::set_matrix(const int32_t* values) {
    matrix_.clear();
    if (values)
        for (size_t k = 0; k < matrix_values; ++k)
            matrix_.push_back(values[k] / 65536.0);
    validate();
    return values != nullptr;
}

bool vcIccLutType::set_clut(const MdGrid16* grid) {
    clut_.reset();
    grid_counts_.fill(0);
    // The grid must fit the current channel counts, so the spaces have to be set before the CLUT.
    // A grid that does not fit leaves the LUT without one.
    if (grid && grid->is_valid() && grid->inputs() == input_channels_ &&
        grid->outputs() == output_channels_) {
        clut_ = clone_md_grid16(grid);
        if (clut_ && clut_->is_valid())
            for (int k = 0; k < input_channels_; ++k)
                grid_counts_[size_t(k)] = clut_->grid_count(k);
        else
            clut_.reset();
    }
    validate();
    return clut_ != nullptr;
}

int vcIccLutType::grid_count(int input) const {
    return input >= 0 && input < max_grid_inputs ? grid_counts_[size_t(input)] : 0;
}

// An empty array passes as a stage that is not there; whether the stage may be missing is decided
// by the form test in validate.
bool vcIccLutType::curves_fill(const CurveArray& curves, int channels) const {
    if (curves.empty())
        return true;
    return curves.size() == size_t(channels) &&
           std::all_of(curves.begin(), curves.end(),
                       [](const auto& curve) { return curve != nullptr; });
}

// Every element change ends here, because cached results belong to the old elements and ready_ is
// what the evaluations rely on.
bool vcIccLutType::validate() {
    cache16_.forget();
    cache8_.forget();
    const bool b = !b_curves_.empty(), m = !m_curves_.empty(), x = !matrix_.empty(),
               c = clut_ != nullptr, a = !a_curves_.empty();
    // The matrix handles exactly three values, so the forms that contain it need three channels on
    // the B side.
    const bool three = b_side_channels() == 3;
    // B curves alone convert nothing between spaces, so both must be equal. Matrix and M curves
    // come only as a pair, and A curves only with a CLUT: B, CLUT and A fit, but B and A without a
    // CLUT do not.
    const bool form = (b && !x && !m && !c && !a && input_space_ == output_space_) ||
                      (b && x && m && !c && !a && three) || (b && c && a && !x && !m) ||
                      (b && c && a && x && m && three);
    // Beyond the forms: every present curve array has one curve per channel of
    // its side, and the CLUT maps this LUT's channels, so that no evaluation
    // meets an empty slot or runs past a buffer.
    const bool complete = curves_fill(a_curves_, a_side_channels()) &&
                          curves_fill(m_curves_, b_side_channels()) &&
                          curves_fill(b_curves_, b_side_channels()) &&
                          (!c || (clut_->is_valid() && clut_->inputs() == input_channels_ &&
                                  clut_->outputs() == output_channels_));
    ready_ = input_channels_ != 0 && output_channels_ != 0 && form && complete;
    return ready_;
}

// Slots are not tested for null here; validate has ruled out empty ones before an evaluation gets
// this far. An empty array leaves the values as they are.
void vcIccLutType::apply_curves(const CurveArray& curves, uint16_t* values, int count) {
    for (size_t i = 0; i < curves.size() && i < size_t(count); ++i)
        values[i] = curves[i]->lirp().evaluate(values[i]);
}

void vcIccLutType::apply_curves(const CurveArray& curves, double* values, int count) {
    for (size_t i = 0; i < curves.size() && i < size_t(count); ++i)
        values[i] = curves[i]->lirp().evaluate_double(values[i]);
}

void vcIccLutType::apply_matrix(uint16_t* values) const {
    if (matrix_.empty())
        return;
    // The inputs are saved first, because values[0] is overwritten before the second row needs it.
    const double x0 = values[0], x1 = values[1], x2 = values[2];
    for (size_t k = 0; k < 3; ++k) {
        const double v = matrix_[3 * k] * x0 + matrix_[3 * k + 1] * x1 + matrix_[3 * k + 2] * x2 +
                         matrix_[9 + k];
        // Clamping keeps the cast from wrapping: a row that gives 70000 is stored as 65535, and
        // one that gives -200 as 0.
        values[k] = uint16_t(std::clamp(icc_fixed::truncate_half_up(v), 0, 65535));
    }
}

// Unlike the 16-bit form this neither rounds nor clamps, so a result below 0 or above 65535 goes
// on to the next stage.
void vcIccLutType::apply_matrix(double* values) const {
    if (matrix_.empty())
        return;
    const double x0 = values[0], x1 = values[1], x2 = values[2];
    for (size_t k = 0; k < 3; ++k)
        values[k] = matrix_[3 * k] * x0 + matrix_[3 * k + 1] * x1 + matrix_[3 * k + 2] * x2 +
                    matrix_[9 + k];
}

void vcIccLutType::apply_mft_matrix(uint16_t* values) const {
    if (!mft_ || !mft_->applies_matrix())
        return;
    // The values are both source and target, so the inputs are passed as a separate copy.
    const uint16_t in[3] = {values[0], values[1], values[2]};
    mft_->apply_matrix(in, values);
}

void vcIccLutType::apply_mft_matrix(double* values) const {
    if (!mft_ || !mft_->applies_matrix())
        return;
    const std::array<double, 9>& m = mft_->matrix();
    const double x0 = values[0], x1 = values[1], x2 = values[2];
    // This matrix has nine coefficients and no offsets, and the double form clamps too: a row of
    // 2, 0, 0 turns 40000 into 80000, which is held at 65535.
    for (size_t k = 0; k < 3; ++k)
        values[k] = std::clamp(m[3 * k] * x0 + m[3 * k + 1] * x1 + m[3 * k + 2] * x2, 0.0, 65535.0);
}
