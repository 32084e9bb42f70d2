/*
 * Builds an n-dimensional grid of 16-bit output vectors and interpolates in it. create validates
 * the counts, allocates the table and the scratch buffers, and precomputes the distance from a
 * cell's base node to each of its corners. Both evaluations then take the same path: find the cell
 * and the position inside it for each input, blend the corners in pairs, and halve their number
 * per input until one output vector is left. The integer version rounds at each blend, the double
 * version not at all. build reports failure by throwing, which create turns into false and an
 * empty grid.
 */
#include "MdGrid16.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

using Error = MdGrid16::MdGrid16Error;

// a + (b - a)·w/65535 rounded to nearest, an exact half rounding down.
inline int blend(uint32_t a, uint32_t b, uint32_t w) {
    // Subtracting the smaller value from the larger keeps the unsigned difference from wrapping.
    // The largest sum, 65535 × 65535 + 32767 = 4294868992, still fits in 32 bits.
    if (b > a)
        return int(a + ((b - a) * w + 0x7fff) / 65535);
    if (b < a)
        return int(a - ((a - b) * w + 0x7fff) / 65535);
    return int(a);
}

} // namespace

MdGrid16::MdGrid16(int inputs, int outputs, int count) {
    create_uniform(inputs, outputs, count);
}

MdGrid16::MdGrid16(int inputs, int outputs, const int* counts) {
    create(inputs, outputs, counts);
}

MdGrid16::MdGrid16(const MdGrid16& other) {
    // Only the table is copied; create rebuilds the offsets and scratch buffers. An empty source
    // has no inputs, so create fails and the copy is empty too.
    if (create(other.inputs_, other.outputs_, other.grid_counts_.data()) && other.is_valid())
        std::copy(other.table_.begin(), other.table_.end(), table_.begin());
}

void MdGrid16::release() {
    // Swapping with empty vectors gives the memory back, unlike clear().
    table_ = {};
    cell_index_ = {};
    cell_weight_ = {};
    integer_corners_ = {};
    real_corners_ = {};
    fractions_ = {};
    corner_offsets_ = {};
    grid_counts_ = {};
    inputs_ = 0;
    outputs_ = 0;
    node_count_ = 0;
}

void MdGrid16::build(int inputs, int outputs, const int* counts) {
    if (inputs < 1 || inputs > max_channels || outputs < 1 || outputs > max_channels || !counts)
        throw Error::bad_count;
    int64_t nodes = 1;
    for (int k = 0; k < inputs; ++k) {
        if (counts[k] < min_grid_count || counts[k] > max_grid_count)
            throw Error::bad_count;
        // Testing after each axis keeps the 64-bit product from overflowing. Three axes of 256
        // with 4 outputs need 67108864 values and pass; a fourth axis of 256 would need
        // 17179869184 and is refused.
        nodes *= counts[k];
        // Table offsets are ints: a table they cannot address cannot exist.
        if (nodes * outputs > INT_MAX)
            throw Error::no_memory;
    }
    try {
        grid_counts_.assign(counts, counts + inputs);
        table_.assign(size_t(nodes * outputs), 0);
        const size_t corners = size_t(1) << inputs;
        cell_index_.assign(size_t(inputs), 0);
        cell_weight_.assign(size_t(inputs), 0);
        integer_corners_.assign(corners * size_t(outputs), 0);
        real_corners_.assign(corners * size_t(outputs), 0.0);
        fractions_.assign(size_t(inputs), 0.0);
        corner_offsets_.assign(corners, 0);
    } catch (const std::bad_alloc&) {
        throw Error::no_memory;
    }
    // These must be set before the loop below, because node_index reads inputs_.
    inputs_ = inputs;
    outputs_ = outputs;
    node_count_ = int(nodes);

    std::vector<int> indices(size_t(inputs), 0);
    // With counts {3, 4} and 3 outputs, corner 1 steps input 0 and lies 4 nodes or 12 values on,
    // corner 2 steps input 1 and lies 3 values on, and corner 3 does both, 15 values on.
    for (size_t c = 0; c < corner_offsets_.size(); ++c) {
        for (int k = 0; k < inputs; ++k)
            indices[size_t(k)] = int((c >> k) & 1);
        corner_offsets_[c] = node_index(indices.data()) * outputs;
    }
}

bool MdGrid16::create(int inputs, int outputs, const int* counts) {
    // The counts may be this grid's own: keep them before releasing.
    std::vector<int> kept;
    if (counts && inputs > 0 && inputs <= max_channels)
        kept.assign(counts, counts + inputs);
    release();
    try {
        // An input count out of range leaves kept empty, so build receives null and rejects it as
        // a bad count.
        build(inputs, outputs, kept.empty() ? nullptr : kept.data());
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    // Drops whatever build had allocated before it failed.
    release();
    return false;
}

bool MdGrid16::create_uniform(int inputs, int outputs, int count) {
    // Tested before the vector is sized, since a negative count converted to size_t would be
    // enormous.
    if (inputs < 1 || inputs > max_channels) {
        release();
        return false;
    }
    const std::vector<int> counts(size_t(inputs), count);
    return create(inputs, outputs, counts.data());
}

int MdGrid16::node_index(const int* indices) const {
    int node = 0;
    // With counts {3, 4}, the indices {2, 1} give node 2 × 4 + 1 = 9. The indices are not checked
    // here.
    for (int k = 0; k < inputs_; ++k)
        node = node * grid_counts_[size_t(k)] + indices[k];
    return node;
}

bool MdGrid16::get_node(const int* indices, uint16_t* values) const {
    if (!is_valid())
        return false;
    const uint16_t* node = &table_[size_t(node_index(indices)) * size_t(outputs_)];
    for (int o = 0; o < outputs_; ++o)
        values[o] = node[o];
    return true;
}

bool MdGrid16::set_node(const int* indices, const uint16_t* values) {
    if (!is_valid())
        return false;
    uint16_t* node = &table_[size_t(node_index(indices)) * size_t(outputs_)];
    for (int o = 0; o < outputs_; ++o)
        node[o] = values[o];
    return true;
}

bool MdGrid16::interpolate(const uint16_t* in, uint16_t* out) {
    if (!is_valid())
        return false;
    int base = 0;
    for (int k = 0; k < inputs_; ++k) {
        // x·(g − 1) = 65535·i + w with 0 ≤ w ≤ 65535 and i ≤ g − 2.
        const uint32_t g = uint32_t(grid_counts_[size_t(k)]);
        // Since p = 65536·i + r equals 65535·i + (i + r), the shift replaces a division by 65535
        // and i + r is the weight, with one carry if it exceeds 65535. For x = 65535 and g = 3, p
        // = 131070 gives i = 1 and w = 65535: the last node is reached at full weight from the
        // last cell, never as the base of a cell outside the grid.
        const uint32_t p = uint32_t(in[k]) * (g - 1);
        uint32_t i = p >> 16;
        uint32_t w = i + (p & 0xFFFF);
        if (w > 65535) {
            ++i;
            w -= 65535;
        }
        cell_index_[size_t(k)] = uint16_t(i);
        cell_weight_[size_t(k)] = uint16_t(w);
        base = base * int(g) + int(i);
    }
    base *= outputs_;

    // Collapse the cell one input at a time, the last input first.
    const size_t m = size_t(outputs_);
    // The last input owns the highest corner bit, so corners j and j + h differ in that input
    // alone. This first pass moves from the table into the scratch buffer; three inputs go from 8
    // corners to 4 here, then to 2 and 1 below.
    size_t h = size_t(1) << (inputs_ - 1);
    uint32_t w = cell_weight_[size_t(inputs_ - 1)];
    for (size_t j = 0; j < h; ++j) {
        const uint16_t* a = &table_[size_t(base + corner_offsets_[j])];
        const uint16_t* b = &table_[size_t(base + corner_offsets_[j + h])];
        int* r = &integer_corners_[j * m];
        for (size_t o = 0; o < m; ++o)
            r[o] = blend(a[o], b[o], w);
    }
    for (int k = inputs_ - 2; k >= 0; --k) {
        h >>= 1;
        w = cell_weight_[size_t(k)];
        // Working in place is possible because results go to slots below h while the second
        // operand comes from h upwards, which this pass does not overwrite.
        for (size_t j = 0; j < h; ++j) {
            int* a = &integer_corners_[j * m];
            const int* b = &integer_corners_[(j + h) * m];
            for (size_t o = 0; o < m; ++o)
                a[o] = blend(uint32_t(a[o]), uint32_t(b[o]), w);
        }
    }
    // A blend stays between its two operands, so the result fits in 16 bits.
    for (size_t o = 0; o < m; ++o)
        out[o] = uint16_t(integer_corners_[o]);
    return true;
}

bool MdGrid16::interpolate_double(const double* in, double* out) {
    if (!is_valid())
        return false;
    int base = 0;
    for (int k = 0; k < inputs_; ++k) {
        const int g = grid_counts_[size_t(k)];
        const double t = in[k] * (1.0 / 65535.0) * (g - 1);
        // The cell is held inside the grid whatever the input, so that an
        // input out of range can never address a node outside the table.
        int i = 0;
        if (t >= g - 2)
            i = g - 2;
        else if (t > 0)
            i = int(t);
        // Measured from the held cell, so it leaves 0..1 when the input is out of range: with g =
        // 2, an input of -65535 gives t = -1, cell 0 and fraction -1, which extends the edge
        // cell's slope.
        fractions_[size_t(k)] = t - i;
        base = base * g + i;
    }
    base *= outputs_;

    const size_t m = size_t(outputs_);
    size_t h = size_t(1) << (inputs_ - 1);
    double f = fractions_[size_t(inputs_ - 1)];
    for (size_t j = 0; j < h; ++j) {
        const uint16_t* a = &table_[size_t(base + corner_offsets_[j])];
        const uint16_t* b = &table_[size_t(base + corner_offsets_[j + h])];
        double* r = &real_corners_[j * m];
        for (size_t o = 0; o < m; ++o)
            r[o] = a[o] + f * (double(b[o]) - a[o]);
    }
    for (int k = inputs_ - 2; k >= 0; --k) {
        h >>= 1;
        f = fractions_[size_t(k)];
        for (size_t j = 0; j < h; ++j) {
            double* a = &real_corners_[j * m];
            const double* b = &real_corners_[(j + h) * m];
            for (size_t o = 0; o < m; ++o)
                a[o] = a[o] + f * (b[o] - a[o]);
        }
    }
    // Nothing is clamped here, so an extrapolated output may fall outside 0..65535.
    for (size_t o = 0; o < m; ++o)
        out[o] = real_corners_[o];
    return true;
}
