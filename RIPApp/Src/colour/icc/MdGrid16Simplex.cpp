/*
 * Evaluates a table by walking from the lowest node of a cell towards the opposite corner, one
 * axis at a time in order of decreasing weight. The constructor fixes the strides and the step;
 * interpolate uses them to split each input into a node index and a weight, sorts the weights and
 * sums the differences between successive nodes.
 */
#include "MdGrid16Simplex.h"

#include <bit>

template <int Inputs, int Outputs>
MdGrid16Simplex<Inputs, Outputs>::MdGrid16Simplex(int count) : MdGrid16(Inputs, Outputs, count) {
    if (!is_valid())
        return;
    // The last input varies fastest: for 4 inputs, 3 outputs and 17 points the strides are 14739,
    // 867, 51 and 3.
    int stride = Outputs;
    for (int k = Inputs - 1; k >= 0; --k) {
        strides_[size_t(k)] = stride;
        stride *= count;
    }
    step_ = 65536 / (count - 1);
    // A count of 17 gives step 4096 and shift 12. A count of 2 gives step 65536, which is left to
    // the division.
    step_is_power_of_two_ = step_ < 65536 && std::has_single_bit(unsigned(step_));
    shift_ = step_is_power_of_two_ ? std::countr_zero(unsigned(step_)) : 0;
    last_index_ = count - 1;
    expected_size_ = table_size();
}

template <int Inputs, int Outputs>
bool MdGrid16Simplex<Inputs, Outputs>::interpolate(const uint16_t* in, uint16_t* out) {
    if (table_.size() != expected_size_ || expected_size_ == 0 || inputs_ != Inputs ||
        outputs_ != Outputs)
        return false;

    const unsigned step = unsigned(step_);
    unsigned weight[Inputs];
    int base = 0;
    for (int k = 0; k < Inputs; ++k) {
        const unsigned x = in[k];
        unsigned q, f;
        if (step_is_power_of_two_) {
            q = x >> shift_;
            f = x & (step - 1);
        } else {
            q = x / step;
            f = x % step;
        }
        // Past the last grid point there is no node to walk to.
        if (int(q) >= last_index_) {
            q = unsigned(last_index_);
            f = 0;
        }
        weight[k] = f;
        base += int(q) * strides_[size_t(k)];
    }

    // Inputs by decreasing weight; a tie keeps the lower-numbered input first.
    int order[Inputs];
    for (int k = 0; k < Inputs; ++k) {
        int j = k;
        for (; j > 0 && weight[order[j - 1]] < weight[k]; --j)
            order[j] = order[j - 1];
        order[j] = k;
    }

    const uint16_t* table = table_.data();
    const uint16_t* v0 = table + base;
    if (weight[order[0]] == 0) {
        for (int o = 0; o < Outputs; ++o)
            out[o] = v0[o];
        return true;
    }

    // Exact signed sums: with two grid points a weight reaches 65535.
    int64_t acc[Outputs] = {};
    const uint16_t* previous = v0;
    int node = base;
    // Take step 4096, node values 100, 200, 180 and weights 3072, 1024, 0: the sum is 100·3072 −
    // 20·1024 = 286720, the shift gives 70 and the output is 170.
    for (int s = 0; s < Inputs; ++s) {
        const int k = order[s];
        const int64_t f = weight[k];
        if (f == 0)
            break;
        node += strides_[size_t(k)];
        const uint16_t* current = table + node;
        for (int o = 0; o < Outputs; ++o)
            acc[o] += (int64_t(current[o]) - previous[o]) * f;
        previous = current;
    }
    for (int o = 0; o < Outputs; ++o) {
        // The shift rounds a negative sum down, while the division rounds it towards zero.
        const int64_t delta = step_is_power_of_two_ ? (acc[o] >> shift_) : acc[o] / int64_t(step);
        out[o] = uint16_t(v0[o] + delta);
    }
    return true;
}

template class MdGrid16Simplex<3, 3>;
template class MdGrid16Simplex<3, 4>;
template class MdGrid16Simplex<4, 3>;
template class MdGrid16Simplex<4, 4>;
