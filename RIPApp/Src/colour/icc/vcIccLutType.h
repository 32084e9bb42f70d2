#pragma once
// The colour transform of a LUT-based tag: up to five elements in the order of
// the lutAtoB and lutBtoA types (A curves, CLUT, M curves, matrix, B curves).
// The two subclasses (vcIccLutAtoBType, vcIccLutBtoAType) decide which side
// the A and B elements lie on, evaluate them and say which tag types they take.
// A LUT read from an 'mft1' or 'mft2' tag, or assigned from an iccLUT16, also
// keeps that LUT (the mft copy), and its pixel transforms run the copy.
//
// Lab reaches and leaves the pixel transforms in the full-range 16-bit
// encoding (L* 100 = 65535). Around the mft copy they convert to and from the
// legacy encoding of 'mft2' tags; an 'mft1' copy takes its 8-bit Lab, widened
// by 257, as it is and gives legacy Lab like an 'mft2' one; the element model of an 'mft2' tag is
// adapted to the full range when it is read (adapt_mft2_lab), and 'mAB ' and
// 'mBA ' tags hold the full range already, so the element evaluations convert
// nothing.
//
// Life: made with its two colour spaces, then read once (or filled through the
// element operations), then used for transforms. Every element operation
// recomputes `ready`, the validate test, and empties the pixel caches; every
// transform refuses, zeroing its output, while the LUT is not ready. A failed
// read leaves the LUT cleared.
//
// The transforms write the caches and scratch buffers of the object: one LUT
// serves one thread at a time. vcException never leaves an operation.

#include "iccPixelCache.h"
#include "iccTrc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MdGrid16;
class iccEioBuffer;
class iccLUT16;

class vcIccLutType {
public:
    using CurveArray = std::vector<std::unique_ptr<iccTrc>>;

    static constexpr int max_grid_inputs = 16;

    virtual ~vcIccLutType();
    vcIccLutType(const vcIccLutType&) = delete;
    vcIccLutType& operator=(const vcIccLutType&) = delete;

    virtual bool accepts_type(uint32_t type) const = 0;
    virtual void size_input_buffers() = 0;
    virtual void size_output_buffers() = 0;
    virtual int a_side_channels() const = 0;
    virtual int b_side_channels() const = 0;
    // One vector through the elements, on the 0..65535 scale.
    virtual bool evaluate_16(const uint16_t* in, uint16_t* out) = 0;
    virtual bool evaluate(const double* in, double* out) = 0;
    virtual void reset_input_curves() = 0;
    virtual void reset_output_curves() = 0;
    // Store a copy; the side's slots are made first when it has none.
    virtual bool set_input_curve(int index, const iccTrc* curve) = 0;
    virtual bool set_output_curve(int index, const iccTrc* curve) = 0;
    virtual bool has_input_curves() const = 0;
    virtual bool has_output_curves() const = 0;
    // Null for an empty slot or an index beyond the slots.
    virtual const iccTrc* input_curve(int index) const = 0;
    virtual const iccTrc* output_curve(int index) const = 0;

    // Reads one tag from a buffer that covers exactly the tag, standing at its
    // first byte. The smoothing option goes to the 'curv' curves of the tag.
    bool read(iccEioBuffer* buffer, bool smoothing);
    bool set_tag_type(uint32_t type);

    void clear();
    void clear_clut();
    void clear_matrix();
    void reset_a_curves(int count);
    void reset_b_curves(int count);
    // Copies of an iccCurve or iccParametricCurve only.
    bool set_a_curve(int index, const iccTrc* curve);
    bool set_b_curve(int index, const iccTrc* curve);
    // Twelve s15Fixed16 values: the 3x3 coefficients row by row, then the
    // three offsets, added on the 0..65535 scale as they stand. Null empties it.
    bool set_matrix(const int32_t* values);
    bool set_clut(const MdGrid16* grid);
    bool validate();
    // The element model of an iccLUT16 and a copy of it as the mft copy.
    bool assign_lut16(const iccLUT16& lut);
    bool adapt_mft2_lab();

    bool transform_16(const uint16_t* in, uint16_t* out);
    bool transform_8(const uint8_t* in, uint8_t* out);
    // Strides in 16-bit samples. Once a pixel fails, it and the rest are zero.
    bool transform_16_pixels(const uint16_t* in, uint16_t* out, int count, int in_stride,
                             int out_stride);
    // Strides in bytes.
    bool transform_8_pixels(const uint8_t* in, uint8_t* out, int count, int in_stride,
                            int out_stride);

    uint32_t input_space() const { return input_space_; }
    uint32_t output_space() const { return output_space_; }
    int input_channels() const { return input_channels_; }
    int output_channels() const { return output_channels_; }
    uint32_t tag_type() const { return tag_type_; }
    bool is_ready() const { return ready_; }
    bool sixteen_bit() const { return sixteen_bit_; }
    int grid_count(int input) const;
    const MdGrid16* clut() const { return clut_.get(); }
    const std::vector<double>& matrix() const { return matrix_; }
    const CurveArray& a_curves() const { return a_curves_; }
    const CurveArray& m_curves() const { return m_curves_; }
    const CurveArray& b_curves() const { return b_curves_; }
    const iccLUT16* mft_copy() const { return mft_.get(); }

protected:
    // Stores the spaces and their channel counts; the subclass constructor then
    // runs set_input_space and set_output_space.
    vcIccLutType(uint32_t input_space, uint32_t output_space);

    bool set_input_space(uint32_t space);
    bool set_output_space(uint32_t space);
    static void delete_curves(CurveArray& curves);
    // The curve of a slot, or null.
    static const iccTrc* curve_at(const CurveArray& curves, int index);
    static bool interpolate(MdGrid16& grid, const uint16_t* in, uint16_t* out);
    static bool interpolate(MdGrid16& grid, const double* in, double* out);

    bool read_lut_ab(iccEioBuffer& buffer, bool smoothing);
    bool read_curve_set(iccEioBuffer& buffer, uint32_t offset, int count, CurveArray& curves,
                        bool smoothing);
    bool read_clut(iccEioBuffer& buffer, uint32_t offset);
    bool read_lut_mft(iccEioBuffer& buffer, bool smoothing);

    // The element stages the subclasses chain; an absent element changes nothing.
    static void apply_curves(const CurveArray& curves, uint16_t* values, int count);
    static void apply_curves(const CurveArray& curves, double* values, int count);
    // On three values; 16-bit results are held in 0..65535.
    void apply_matrix(uint16_t* values) const;
    void apply_matrix(double* values) const;
    // The matrix an 'mft' tag with XYZ input applies before its input tables,
    // as the mft copy applies it on the pixel paths; nothing otherwise.
    void apply_mft_matrix(uint16_t* values) const;
    void apply_mft_matrix(double* values) const;

    uint32_t input_space_;
    uint32_t output_space_;
    int input_channels_;
    int output_channels_;
    CurveArray a_curves_;
    std::unique_ptr<MdGrid16> clut_;
    std::array<int, max_grid_inputs> grid_counts_ = {};
    CurveArray m_curves_;
    std::vector<double> matrix_;
    CurveArray b_curves_;
    std::unique_ptr<iccLUT16> mft_;
    bool ready_ = false;
    uint32_t tag_type_;
    bool sixteen_bit_ = true;

private:
    void read_lut_ab_or_throw(iccEioBuffer& buffer, bool smoothing);
    void read_clut_or_throw(iccEioBuffer& buffer, uint32_t offset);
    bool read_lut_mft_or_throw(iccEioBuffer& buffer, bool smoothing);
    bool assign_lut16_or_throw(const iccLUT16& lut);
    void adapt_lab_input();
    void adapt_lab_output();
    bool set_curve(CurveArray& curves, int index, const iccTrc* curve);
    bool curves_fill(const CurveArray& curves, int channels) const;
    // The copy's 16-bit transform, or the element model, on one vector.
    bool run(const uint16_t* in, uint16_t* out);
    bool runs_on_copy() const;

    std::vector<uint16_t> input_scratch_;
    std::vector<uint16_t> output_scratch_;
    iccPixelCache<uint16_t> cache16_;
    iccPixelCache<uint8_t> cache8_;
};
