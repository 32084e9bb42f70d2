#pragma once
// The lut16Type ('mft2') and lut8Type ('mft1') tags as a ready-to-run
// transform: one input table per input channel, a CLUT, one output table per
// output channel, evaluated in 16 or 8 bits with a cache of the last pixel, or
// in doubles. The tag's matrix is kept, read and written; it is applied to the
// input, before the input tables, when the input space is XYZ (ICC uses it
// for no other space).
//
// Values are in the table's own encoding. For Lab that is the legacy 16-bit
// one in an 'mft2' table and the 8-bit one (widened by 257, the full-range
// form) in an 'mft1' table; the 8-bit pixel paths read Lab bytes in the
// table's encoding. No evaluation converts between the two: the LUT types
// around it do (vcIccLutType).
//
// Life: made empty, then read or allocated (identity tables, zero CLUT) and
// filled, then evaluated. A failed read or allocate leaves no tables, no grid
// and both counts 0; a failed single-table store leaves its slot empty. The
// evaluations refuse, zeroing their output, while a slot is empty or there is
// no grid. Every change of tables or grid empties the pixel caches.
//
// Threads: one LUT per raster stage. The pixel paths write the last-pixel
// caches and scratch buffers held in the object and in its grid, so a LUT is
// never shared between threads: each raster stage (a thread of its own) owns
// the LUTs it runs, and a stage that needs a LUT another stage or a profile
// also holds takes its own copy (clone_icc_lut16: deep, caches empty, the same
// class and the same results). The caches stay here, where the per-pixel
// paths reach them without an argument; the tables are small beside a page,
// so a copy per stage costs little. No error leaves an operation; each
// answers false.

#include "iccPixelCache.h"
#include "iccTransform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Lirp16;
class MdGrid16;
class iccCurve;

class iccLUT16 : public iccTransform {
public:
    enum class iccLUT16Error { short_data = 0, no_memory = 1, bad_format = 2, bad_index = 3 };

    static constexpr int min_entries = 2;
    static constexpr int max_entries = 4096;
    static constexpr int lab_written_entries = max_entries;

    iccLUT16(uint32_t input_space, uint32_t output_space);
    // Deep: tables curve by curve, the grid by its type; both caches empty.
    iccLUT16(const iccLUT16& other);
    ~iccLUT16() override;

    // The buffer covers exactly the tag. Smoothing is switched on for the
    // output tables, and for the input tables unless the input is Lab.
    bool read(iccEioBuffer* buffer, bool smoothing);
    // The 'mft2' form, always. The Lab input tables of an 'mft1' LUT are
    // re-sampled for it at the legacy encoding's positions (at
    // lab_written_entries entries), so that the tag read back gives the
    // colours this LUT gives.
    bool write(iccEioBuffer* buffer) const override { return write_tag(buffer); }
    uint64_t encoded_size() const override { return tag_size(); }
    double input_curve_value(int channel, double x) const override;
    bool evaluate(const double* in, double* out) override;

    virtual bool transform_8_to_16(const uint8_t* in, uint16_t* out);
    virtual bool transform_16_to_8(const uint16_t* in, uint8_t* out);
    // Strides in bytes. Pixels are zeroed while the result is false.
    virtual bool transform_8_run(const uint8_t* in, uint8_t* out, int count, int in_stride,
                                 int out_stride);
    virtual bool transform_8(const uint8_t* in, uint8_t* out);
    virtual bool transform_16(const uint16_t* in, uint16_t* out);

    bool allocate(int input_count, int input_entries, int output_count, int output_entries,
                  int grid_points);
    // Identity tables of `entries` entries on every channel of the side.
    bool set_input_tables(int count, int entries);
    bool set_output_tables(int count, int entries);
    bool set_grid(int grid_points);
    // Entries of the side's entry count, or null for the identity of that many.
    bool set_input_table(int index, const uint16_t* entries, bool no_smoothing);
    bool set_output_table(int index, const uint16_t* entries, bool no_smoothing);
    // Nine s15Fixed16 values, row by row.
    void set_matrix(const int32_t* values);
    // An XYZ input that goes through a matrix other than the identity.
    bool applies_matrix() const { return applies_matrix_; }
    // The matrix on three 16-bit inputs, each result held in 0..65535.
    void apply_matrix(const uint16_t* in, uint16_t* out) const;
    bool set_node(const int* indices, const uint16_t* values);
    // Brings Lab input and output tables to the encodings the LUT types
    // expect; runs once.
    bool prepare_lab();

    bool write_tag(iccEioBuffer* buffer) const;
    uint64_t tag_size() const;

    const iccCurve* input_table(int index) const;
    const iccCurve* output_table(int index) const;
    const MdGrid16* grid() const { return grid_.get(); }
    int grid_points() const { return grid_points_; }
    int input_entries() const { return input_entries_; }
    int output_entries() const { return output_entries_; }
    const std::array<double, 9>& matrix() const { return matrix_; }
    bool is_8bit() const { return eight_bit_; }
    void set_8bit(bool eight_bit) { eight_bit_ = eight_bit; }
    bool lab_prepared() const { return lab_prepared_; }

protected:
    // Every slot holds a curve and there is a grid.
    bool ready() const { return ready_; }
    // The Lirp16 of each table, beside the curves for the pixel paths.
    std::array<const Lirp16*, max_channels> input_lirp_ = {};
    std::array<const Lirp16*, max_channels> output_lirp_ = {};
    MdGrid16* clut() const { return grid_.get(); }
    // Empties the pixel caches; subclasses with caches of their own add theirs.
    virtual void forget_pixels();

private:
    enum class Side { input, output };

    void read_or_throw(iccEioBuffer& buffer, bool smoothing);
    bool set_side_tables(Side side, int count, int entries);
    void clear_tables();
    void changed();
    bool store_table(std::vector<std::unique_ptr<iccCurve>>& tables, int index,
                     const uint16_t* entries, int count, bool no_smoothing);
    bool prepare_lab_input();
    bool prepare_lab_output();
    // Whether the 16-bit form re-samples the input tables: 8-bit Lab input.
    bool rewrites_lab_input() const;
    int written_input_entries() const;
    // Input table `index` as the 16-bit form holds it.
    std::vector<uint16_t> written_input_table(int index) const;
    // Lab input channels whose 16-bit values are legacy: bytes widen by 256.
    size_t legacy_lab_inputs() const;

    std::vector<std::unique_ptr<iccCurve>> input_tables_;
    std::unique_ptr<MdGrid16> grid_;
    std::vector<std::unique_ptr<iccCurve>> output_tables_;
    int grid_points_ = 0;
    std::array<double, 9> matrix_ = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int input_entries_ = 0;
    int output_entries_ = 0;
    bool eight_bit_ = false;
    iccPixelCache<uint16_t> cache16_;
    iccPixelCache<uint8_t> cache8_;
    std::vector<uint16_t> in8_scratch_;
    std::vector<uint16_t> out16_scratch_;
    bool applies_matrix_ = false;
    bool lab_prepared_ = false;
    bool ready_ = false;
};
