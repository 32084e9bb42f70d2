// LUTs from 'mft1' and 'mft2' tags and from iccLUT16 objects: the mft copy
// that runs the pixel transforms, the element model beside it, and the
// adaptation of an 'mft2' element model with Lab on a side to the full-range
// Lab encoding.
#include "vcIccLutType.h"

#include "Lirp16.h"
#include "MdGrid16Factory.h"
#include "iccCurve.h"
#include "iccEioBuffer.h"
#include "iccLUT16.h"
#include "iccLUT16Factory.h"
#include "iccSignature.h"
#include "vcException.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <typeinfo>

namespace {

constexpr uint32_t mft1 = icc_signature("mft1");
constexpr uint32_t mft2 = icc_signature("mft2");
constexpr uint32_t lab = icc_signature("Lab ");
constexpr uint32_t xyz = icc_signature("XYZ ");
// 'mft1' tags carry no table lengths, so both the input and the output tables have this fixed
// size; 'mft2' tags state theirs.
constexpr int mft1_entries = 256;

// Fills values with count samples on the 16-bit scale. Bytes are widened by 257 so that both ends
// are met: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
void read_table(iccEioBuffer& buffer, bool eight_bit, uint16_t* values, uint32_t count) {
    if (!eight_bit) {
        if (!buffer.read_u16s(values, count))
            throw vcIccProfileReadError();
        return;
    }
    std::vector<uint8_t> bytes(count);
    if (!buffer.read_bytes(bytes.data(), count))
        throw vcIccProfileReadError();
    for (uint32_t i = 0; i < count; ++i)
        values[i] = uint16_t(257 * bytes[i]);
}

// typeid compares the exact class, so a parametric curve or a class derived from iccCurve does not
// count. adapt_lab_output leaves such curves as they are.
bool is_table_curve(const iccTrc* curve) {
    return curve && typeid(*curve) == typeid(iccCurve);
}

// A copy of a table curve with every table entry mapped.
template <typename Map>
std::unique_ptr<iccTrc> mapped(const iccTrc& curve, Map map) {
    // The source curve is not touched, so a caller may pass the curve of a slot and then store the
    // result in that same slot.
    std::unique_ptr<iccTrc> copy = clone_icc_trc(&curve);
    if (!copy)
        throw std::bad_alloc();
    std::vector<uint16_t> entries = curve.lirp().entries();
    for (auto& t : entries)
        t = map(t);
    copy->set_table(entries.data(), uint32_t(entries.size()));
    return copy;
}

// The first of the sizes nearest to n.
int nearest_table_size(int n) {
    static constexpr int sizes[] = {256, 512, 1024, 2048, 4096};
    int best = sizes[0];
    for (int size : sizes)
        if (std::abs(size - n) < std::abs(best - n))
            best = size;
    return best;
}

} // namespace

// An exception clears everything, the mft copy included. A false result without one means that a
// curve was not stored or adapted; the elements then stay until read clears them.
bool vcIccLutType::read_lut_mft(iccEioBuffer& buffer, bool smoothing) {
    try {
        return read_lut_mft_or_throw(buffer, smoothing);
    } catch (const vcException&) {
    } catch (const std::bad_alloc&) {
    }
    clear();
    return false;
}

bool vcIccLutType::read_lut_mft_or_throw(iccEioBuffer& buffer, bool smoothing) {
    // The copy reads first: it checks that every table and node is in the tag,
    // so the second pass below reads only what is there.
    mft_ = new_icc_lut16(input_space_, output_space_);
    if (!mft_ || !mft_->read(&buffer, smoothing))
        throw vcIccProfileReadError();
    // The copy has consumed the tag, and the element pass parses it again from the type signature
    // on.
    buffer.reset();

    uint32_t type = 0, reserved = 0;
    uint8_t inputs = 0, outputs = 0, grid_points = 0, padding = 0;
    buffer.read_u32(type);
    if ((type != mft1 && type != mft2) || !set_tag_type(type))
        throw vcIccProfileReadError();
    const bool eight_bit = type == mft1;
    sixteen_bit_ = !eight_bit;
    buffer.read_u32(reserved)
        .read_u8(inputs)
        .read_u8(outputs)
        .read_u8(grid_points)
        .read_u8(padding);
    if (inputs != input_channels_ || outputs != output_channels_)
        throw vcDataError();
    uint32_t matrix[9];
    if (!buffer.read_u32s(matrix, 9))
        throw vcDataError();
    // With XYZ output only the identity matrix is taken. k % 4 == 0 picks the diagonal (0, 4, 8),
    // where 65536 is 1.0 in s15Fixed16. The nine words are not stored in matrix_, which belongs to
    // the matrix element.
    if (output_space_ == xyz)
        for (int k = 0; k < 9; ++k)
            if (matrix[k] != (k % 4 == 0 ? 65536u : 0u))
                throw vcIccProfileUnImpError();
    // The first count is for the input tables, the second for the output tables. An 'mft1' tag
    // keeps the 256 set here, and nothing is read for it.
    uint16_t entries[2] = {mft1_entries, mft1_entries};
    if (!eight_bit && !buffer.read_u16s(entries, 2))
        throw vcIccProfileReadError();

    bool stored = true;
    // One buffer serves the input and the output tables, hence the larger of the two counts.
    std::vector<uint16_t> table(size_t(std::max(entries[0], entries[1])));
    reset_input_curves();
    for (int i = 0; i < inputs; ++i) {
        read_table(buffer, eight_bit, table.data(), entries[0]);
        iccCurve curve;
        curve.set_smoothing(smoothing && input_space_ != lab);
        if (!curve.set_curve(table.data(), entries[0]))
            throw vcDataError();
        // The call stands before `&& stored` so that each curve is still attempted after one has
        // failed.
        stored = set_input_curve(i, &curve) && stored;
    }

    std::unique_ptr<MdGrid16> grid = new_md_grid16(inputs, outputs, grid_points);
    if (!grid || !grid->is_valid())
        throw vcDataError();
    read_table(buffer, eight_bit, grid->table(), uint32_t(grid->table_size()));
    clut_ = std::move(grid);
    // An 'mft' tag gives a single grid count, which holds for each input.
    for (int k = 0; k < inputs; ++k)
        grid_counts_[size_t(k)] = grid_points;

    reset_output_curves();
    for (int o = 0; o < outputs; ++o) {
        read_table(buffer, eight_bit, table.data(), entries[1]);
        iccCurve curve;
        curve.set_smoothing(smoothing);
        if (!curve.set_curve(table.data(), entries[1]))
            throw vcDataError();
        stored = set_output_curve(o, &curve) && stored;
    }
    // An 'mft1' model needs no adaptation here: widening by 257 already puts L* 100 (byte 255) at
    // 65535.
    if (type == mft2 && (input_space_ == lab || output_space_ == lab))
        stored = adapt_mft2_lab() && stored;
    validate();
    return stored;
}

// After an exception the LUT is cleared. When only the Lab adaptation runs out of memory, the
// result is false but the elements and the copy stay.
bool vcIccLutType::assign_lut16(const iccLUT16& lut) {
    try {
        return assign_lut16_or_throw(lut);
    } catch (const vcException&) {
    } catch (const std::bad_alloc&) {
    }
    clear();
    return false;
}

bool vcIccLutType::assign_lut16_or_throw(const iccLUT16& lut) {
    clear();
    mft_ = clone_icc_lut16(&lut);
    if (!mft_)
        throw vcIccProfileReadError();
    set_tag_type(lut.is_8bit() ? mft1 : mft2);
    if (lut.input_channels() != input_channels_ || lut.output_channels() != output_channels_)
        throw vcIccProfileReadError();
    reset_input_curves();
    for (int i = 0; i < input_channels_; ++i)
        if (!set_input_curve(i, lut.input_table(i)))
            throw vcIccProfileReadError();
    if (!set_clut(lut.grid()))
        throw vcIccProfileReadError();
    reset_output_curves();
    for (int o = 0; o < output_channels_; ++o)
        if (!set_output_curve(o, lut.output_table(o)))
            throw vcIccProfileReadError();
    sixteen_bit_ = !lut.is_8bit();
    // The adaptation looks at 'mft2' LUTs only; an 8-bit one is adapted too.
    set_tag_type(mft2);
    if (!validate())
        throw vcIccProfileReadError();
    bool adapted = true;
    if (input_space_ == lab || output_space_ == lab)
        adapted = adapt_mft2_lab();
    // The borrowed type goes back to that of the source once the adaptation is done, and `ready`
    // is computed again for it.
    set_tag_type(lut.is_8bit() ? mft1 : mft2);
    validate();
    return adapted;
}

// Acts only when the L* curve is already near full scale at 65408, just above the legacy L* 100
// (65280). A curve that reaches 65535 by 65280 is resampled; an identity curve gives 65408 there,
// which is below the limit, and nothing changes.
void vcIccLutType::adapt_lab_input() {
    const iccTrc* l_curve = input_curve(0);
    if (!l_curve || l_curve->lirp().evaluate(0xFF80) <= 0xFFF7)
        return;
    // The size must be taken before the loop: storing channel 0 replaces the curve l_curve points
    // to. All resampled channels share this size.
    const int n = nearest_table_size(int(l_curve->lirp().entries().size()));
    std::vector<uint16_t> entries(static_cast<size_t>(n));
    for (int c = 0; c < 3 && c < input_channels_; ++c) {
        const iccTrc* curve = input_curve(c);
        if (!curve)
            continue;
        // L* comes in full range: sample the legacy-range curve at 65280/65535.
        const uint64_t top = c == 0 ? 65280 : 65535, d = uint64_t(n - 1);
        // Adding d before dividing by 2d rounds to the nearest position. With n = 256, entry j of
        // L* is sampled at 256·j, so the last one lands on 65280.
        for (int j = 0; j < n; ++j)
            entries[size_t(j)] =
                curve->lirp().evaluate(uint16_t((uint64_t(j) * top * 2 + d) / (2 * d)));
        iccCurve resampled;
        if (!resampled.set_curve(entries.data(), n))
            throw std::bad_alloc();
        set_input_curve(c, &resampled);
    }
}

// Finds where the L* range ends and stretches that stage: the output tables if the L* table stops
// below 65535, otherwise the CLUT, or only the tables after L* if the CLUT already reaches 65535.
void vcIccLutType::adapt_lab_output() {
    const iccTrc* l_curve = output_curve(0);
    if (!l_curve)
        return;
    const uint32_t h = l_curve->lirp().evaluate(65535);
    if (h < 65535) {
        // The floor of 65280 limits the stretch to 65535/65280, so a LUT whose white is darker
        // than L* 100 is not brightened to it.
        const uint32_t e = std::max<uint32_t>(h, 65280);
        for (int o = 0; o < output_channels_; ++o)
            if (is_table_curve(output_curve(o)))
                set_output_curve(o, mapped(*output_curve(o), [e](uint16_t t) {
                                        return uint16_t(
                                            std::min<uint32_t>(65535, (65535u * t + e / 2) / e));
                                    }).get());
        return;
    }
    if (!clut_)
        return;
    uint16_t* table = clut_->table();
    const size_t size = clut_->table_size(), step = size_t(output_channels_);
    uint32_t highest = 65280;
    // Each node holds its outputs side by side, so stepping by the output count visits the L*
    // values only.
    for (size_t k = 0; k < size; k += step)
        highest = std::max<uint32_t>(highest, table[k]);
    if (highest == 65535) {
        for (int o = 1; o < output_channels_; ++o)
            if (is_table_curve(output_curve(o)))
                set_output_curve(o, mapped(*output_curve(o), [](uint16_t t) {
                                        return uint16_t(
                                            std::min<uint32_t>(65535, (257u * t + 128) / 256));
                                    }).get());
        return;
    }
    // All outputs of each node are scaled in place by the factor found from L*, not just L*
    // itself.
    for (size_t k = 0; k < size; ++k)
        table[k] = uint16_t(std::min<uint32_t>(65535, (65535u * table[k] + highest / 2) / highest));
}

// Changes the element model only. The mft copy keeps its legacy tables, and run converts Lab
// around it. For a type other than 'mft2' there is nothing to do, which counts as success.
bool vcIccLutType::adapt_mft2_lab() {
    if (tag_type_ != mft2)
        return true;
    bool adapted = true;
    try {
        if (input_space_ == lab && has_input_curves())
            adapt_lab_input();
        if (output_space_ == lab && has_output_curves())
            adapt_lab_output();
    } catch (const std::bad_alloc&) {
        // Curves replaced before the memory ran out stay replaced, so false can mean a partly
        // adapted model.
        adapted = false;
    }
    validate();
    return adapted;
}
