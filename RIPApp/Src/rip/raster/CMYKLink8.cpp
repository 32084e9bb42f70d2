/*
 * Converts CMYK pixels through tables copied once from a 16-bit LUT transform. make checks that
 * the transform fits, then folds the input curves into per-byte cells and the output curves into
 * byte tables. transform packs each pixel into one word and calls evaluate only when the word
 * differs from the last one. evaluate adds the cell offsets, walks the grid from that node and
 * maps the results through the byte tables.
 */
#include "rip/raster/CMYKLink8.h"

#include "colour/icc/Lirp16.h"
#include "colour/icc/MdGrid16Simplex.h"
#include "colour/icc/iccCurve.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccSignature.h"
#include "colour/icc/vcIccLutType.h"

#include <bit>

std::unique_ptr<CMYKLink8> CMYKLink8::make(const vcIccLutType& transform) {
    constexpr uint32_t cmyk = icc_signature("CMYK");
    const iccLUT16* lut = transform.mft_copy();
    // The library's 8-bit runs go straight to the unrolled LUT only in this case.
    if (!transform.is_ready() || lut == nullptr || transform.input_space() != cmyk ||
        transform.output_space() != cmyk || lut->input_channels() != channels ||
        lut->output_channels() != channels || lut->applies_matrix())
        return nullptr;
    const auto* grid = dynamic_cast<const MdGrid16_4to4*>(lut->grid());
    if (grid == nullptr || !grid->is_valid())
        return nullptr;
    for (int c = 0; c < channels; ++c)
        if (lut->input_table(c) == nullptr || lut->output_table(c) == nullptr ||
            lut->input_table(c)->lirp().segments() == 0 ||
            lut->output_table(c)->lirp().segments() == 0)
            return nullptr;

    std::unique_ptr<CMYKLink8> link(new CMYKLink8());
    const int count = grid->grid_count(0);
    link->nodes_.assign(grid->table(), grid->table() + grid->table_size());
    // The last input varies fastest: with 17 nodes per input the strides are 19652, 1156, 68 and
    // 4.
    int stride = channels;
    for (int k = channels - 1; k >= 0; --k) {
        link->strides_[size_t(k)] = stride;
        stride *= count;
    }
    // 17 nodes give a step of 4096 and a shift of 12; 10 nodes give 7281, which needs real
    // division.
    link->step_ = 65536u / unsigned(count - 1);
    link->step_is_power_of_two_ = link->step_ < 65536 && std::has_single_bit(link->step_);
    link->shift_ = link->step_is_power_of_two_ ? std::countr_zero(link->step_) : 0;
    const unsigned last_index = unsigned(count - 1);
    for (int k = 0; k < channels; ++k) {
        const Lirp16& curve = lut->input_table(k)->lirp();
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned x = curve.lookup8(uint8_t(b));
            unsigned q = link->step_is_power_of_two_ ? x >> link->shift_ : x / link->step_;
            unsigned f = link->step_is_power_of_two_ ? x & (link->step_ - 1) : x % link->step_;
            // With 10 nodes, 65535 / 7281 is 9 with remainder 6, already on the last node. Weight
            // 0 there makes evaluate stop before it steps past the table.
            if (q >= last_index) {
                q = last_index;
                f = 0;
            }
            link->cells_[size_t(k)][b] = {int32_t(q) * link->strides_[size_t(k)], f};
        }
        const Lirp16& out_curve = lut->output_table(k)->lirp();
        // One entry for every 16-bit value, so evaluate can index without a range check.
        link->output_bytes_[size_t(k)].resize(65536);
        for (uint32_t v = 0; v < 65536; ++v)
            link->output_bytes_[size_t(k)][v] = out_curve.evaluate_to8(uint16_t(v));
    }
    link->cached_in_ = 0;
    // Must follow the tables: a first pixel of four zero bytes matches cached_in_ and is answered
    // from here without a call to evaluate.
    link->cached_out_ = link->evaluate(0);
    return link;
}

uint32_t CMYKLink8::evaluate(uint32_t packed_in) const {
    uint32_t weight[channels];
    int32_t base = 0;
    for (int k = 0; k < channels; ++k) {
        const uint8_t b = uint8_t(packed_in >> (8 * k));
        const Cell& cell = cells_[size_t(k)][b];
        base += cell.offset;
        weight[k] = cell.weight;
    }
    // Inputs by decreasing weight, a tie keeping the lower-numbered input
    // first: the simplex the grid itself walks. Each input's rank is counted
    // without branches, since the weights change from pixel to pixel.
    int order[channels];
    // Weights 5, 9, 5, 0 get ranks 1, 0, 2, 3, so the order is 1, 0, 2, 3. The tie rule makes the
    // ranks distinct, so every entry of order is filled.
    for (int k = 0; k < channels; ++k) {
        int rank = 0;
        for (int j = 0; j < channels; ++j)
            rank += int(weight[j] > weight[k]) + int(j < k && weight[j] == weight[k]);
        order[rank] = k;
    }
    const uint16_t* v0 = nodes_.data() + base;
    uint16_t values[channels];
    if (weight[order[0]] == 0) {
        for (int o = 0; o < channels; ++o)
            values[o] = v0[o];
    } else {
        // 64 bits are needed because on a 2-node grid a difference and a weight can both be near
        // 65535.
        int64_t acc[channels] = {};
        const uint16_t* previous = v0;
        int32_t node = base;
        for (int s = 0; s < channels; ++s) {
            const int k = order[s];
            const int64_t f = weight[k];
            // The weights are sorted, so the rest are 0 too, and stepping on could leave the
            // table.
            if (f == 0)
                break;
            node += strides_[size_t(k)];
            const uint16_t* current = nodes_.data() + node;
            for (int o = 0; o < channels; ++o)
                acc[o] += (int64_t(current[o]) - previous[o]) * f;
            previous = current;
        }
        for (int o = 0; o < channels; ++o) {
            // The two forms round negative sums differently: -1 shifted by 12 gives -1, while -1 /
            // 7281 gives 0. Swapping one for the other would change output values.
            const int64_t delta =
                step_is_power_of_two_ ? (acc[o] >> shift_) : acc[o] / int64_t(step_);
            // The weights are below the step and do not increase along the walk, so the result
            // lies between the visited nodes' values and fits 16 bits.
            values[o] = uint16_t(v0[o] + delta);
        }
    }
    uint32_t packed_out = 0;
    for (int o = 0; o < channels; ++o)
        packed_out |= uint32_t(output_bytes_[size_t(o)][values[o]]) << (8 * o);
    return packed_out;
}

void CMYKLink8::transform(const uint8_t* in, uint8_t* out, int32_t count) {
    for (int32_t p = 0; p < count; ++p, in += channels, out += channels) {
        // All four bytes are read before any is written, which lets in and out be the same buffer.
        const uint32_t packed_in =
            uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
        if (packed_in != cached_in_) {
            cached_out_ = evaluate(packed_in);
            cached_in_ = packed_in;
        }
        for (int c = 0; c < channels; ++c)
            out[c] = uint8_t(cached_out_ >> (8 * c));
    }
}
