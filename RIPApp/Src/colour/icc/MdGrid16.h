#pragma once
// The colour look-up table inside every LUT-based tag: an n-dimensional grid of
// 16-bit output vectors, one axis per input channel, evaluated by n-linear
// interpolation in 16-bit fixed point or in double precision.
//
// Storage: the outputs of one node lie together; nodes are numbered row-major,
// the first input varying slowest (the ICC order of CLUT entries). Corner c of a
// cell is the node reached by adding 1 to the index of input k for every bit k
// set in c.
//
// States: empty (bad counts, after release or a failed create) and valid (after
// create; the table is zero-filled until the owner fills it). Every operation on
// an empty grid answers false and leaves its outputs alone; no error escapes.
//
// All working memory is allocated by create, so evaluation allocates nothing.
// The evaluations write into that working memory: one grid must not be
// evaluated by two threads at once.

#include <cstddef>
#include <cstdint>
#include <vector>

class MdGrid16 {
public:
    enum class MdGrid16Error { no_memory = 1, bad_count = 2 };

    static constexpr int max_channels = 16;
    static constexpr int min_grid_count = 2;
    static constexpr int max_grid_count = 256;

    // Every input gets `count` grid points.
    MdGrid16(int inputs, int outputs, int count);
    // One grid count per input.
    MdGrid16(int inputs, int outputs, const int* counts);
    // Deep; the table is copied when both grids are valid.
    MdGrid16(const MdGrid16& other);
    MdGrid16& operator=(const MdGrid16&) = delete;
    virtual ~MdGrid16() = default;

    // in: one value per input, out: one per output, on the scale 0..65535.
    virtual bool interpolate(const uint16_t* in, uint16_t* out);
    // The same scale in double precision; outputs unrounded. Inputs belong in
    // 0..65535; one outside extrapolates from the edge cell.
    virtual bool interpolate_double(const double* in, double* out);

    // Rebuilds the grid, releasing what it held first.
    bool create(int inputs, int outputs, const int* counts);
    bool create_uniform(int inputs, int outputs, int count);
    void release();
    bool is_valid() const { return !table_.empty(); }

    // The node number of per-input grid indices, which must lie within the
    // grid counts.
    int node_index(const int* indices) const;
    bool get_node(const int* indices, uint16_t* values) const;
    bool set_node(const int* indices, const uint16_t* values);

    int inputs() const { return inputs_; }
    int outputs() const { return outputs_; }
    int node_count() const { return node_count_; }
    int grid_count(int input) const { return grid_counts_.at(size_t(input)); }
    // The raw table, node count x outputs values; empty on an empty grid.
    uint16_t* table() { return table_.data(); }
    const uint16_t* table() const { return table_.data(); }
    size_t table_size() const { return table_.size(); }

protected:
    std::vector<uint16_t> table_;
    int inputs_ = 0;
    int outputs_ = 0;
    int node_count_ = 0;

private:
    void build(int inputs, int outputs, const int* counts);

    std::vector<uint16_t> cell_index_;
    std::vector<uint16_t> cell_weight_;
    std::vector<int> integer_corners_; // 2^inputs vectors of `outputs`
    std::vector<double> real_corners_;
    std::vector<double> fractions_;
    std::vector<int> corner_offsets_;
    std::vector<int> grid_counts_;
};
