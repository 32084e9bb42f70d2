// Reading a LUT tag: the dispatch by tag type, and the 'mAB '/'mBA ' reader
// with its curve-set and CLUT element readers.
//
// 'mAB '/'mBA ' layout: type, 4 reserved bytes, input channels, output
// channels, 2 padding bytes, then the offsets from the tag start of the B
// curves, the matrix, the M curves, the CLUT and the A curves (0: absent).
// CLUT: 16 grid-count bytes, the precision (1 or 2 bytes per value), 3
// padding bytes, then the nodes, first input slowest.
#include "vcIccLutType.h"

#include "MdGrid16Factory.h"
#include "iccEioBuffer.h"
#include "iccSignature.h"
#include "vcException.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t mft1 = icc_signature("mft1");
constexpr uint32_t mft2 = icc_signature("mft2");
constexpr size_t matrix_values = 12;

} // namespace

// True means that the elements were read and also passed validate, so the LUT is ready for
// transforms. Whatever fails, the LUT ends up cleared, and a previous content is gone in either
// case.
bool vcIccLutType::read(iccEioBuffer* buffer, bool smoothing) {
    clear();
    try {
        if (!buffer)
            throw vcIccProfileReadError();
        // Peeking leaves the position at the start of the tag, since the reader chosen below reads
        // the signature itself.
        const uint32_t type = buffer->peek_u32();
        if (!set_tag_type(type))
            throw vcIccProfileReadError();
        const bool read = type == mft1 || type == mft2 ? read_lut_mft(*buffer, smoothing)
                                                       : read_lut_ab(*buffer, smoothing);
        if (!read || !validate())
            throw vcIccProfileReadError();
        return true;
    } catch (const vcException&) {
    } catch (const std::bad_alloc&) {
    }
    clear();
    return false;
}

bool vcIccLutType::read_lut_ab(iccEioBuffer& buffer, bool smoothing) {
    try {
        read_lut_ab_or_throw(buffer, smoothing);
        return true;
    } catch (const vcException&) {
    } catch (const std::bad_alloc&) {
    }
    clear();
    return false;
}

void vcIccLutType::read_lut_ab_or_throw(iccEioBuffer& buffer, bool smoothing) {
    uint32_t type = 0, reserved = 0;
    uint8_t inputs = 0, outputs = 0;
    uint16_t padding = 0;
    buffer.read_u32(type);
    if (!set_tag_type(type))
        throw vcIccProfileReadError();
    buffer.read_u32(reserved).read_u8(inputs).read_u8(outputs).read_u16(padding);
    // The counts must match the colour spaces given at construction, because the curve sets and
    // the CLUT are sized from those and not from the tag.
    if (inputs != input_channels_ || outputs != output_channels_)
        throw vcDataError();
    uint32_t offsets[5];
    if (!buffer.read_u32s(offsets, 5))
        throw vcIccProfileReadError();
    const auto [b_offset, matrix_offset, m_offset, clut_offset, a_offset] = offsets;

    // B and M curves both lie on the side of b_side_channels; only the A curves use
    // a_side_channels.
    if (!read_curve_set(buffer, b_offset, b_side_channels(), b_curves_, smoothing))
        throw vcIccProfileReadError();
    if (matrix_offset != 0) {
        uint32_t words[matrix_values];
        if (!buffer.seek(matrix_offset) || !buffer.read_u32s(words, matrix_values))
            throw vcIccProfileReadError();
        int32_t values[matrix_values];
        // The words are read unsigned and reinterpreted as signed s15Fixed16: 0xFFFF8000 becomes
        // -32768, which is -0.5 as a coefficient.
        for (size_t k = 0; k < matrix_values; ++k)
            values[k] = int32_t(words[k]);
        set_matrix(values);
    }
    // The chain stops at the first element that fails; the exception then makes read_lut_ab clear
    // what was read before it.
    if (!read_curve_set(buffer, m_offset, b_side_channels(), m_curves_, smoothing) ||
        !read_clut(buffer, clut_offset) ||
        !read_curve_set(buffer, a_offset, a_side_channels(), a_curves_, smoothing))
        throw vcIccProfileReadError();
}

// Replaces the set as a whole. Offset 0 leaves it empty and succeeds; a failure also leaves it
// empty, never partly filled.
bool vcIccLutType::read_curve_set(iccEioBuffer& buffer, uint32_t offset, int count,
                                  CurveArray& curves, bool smoothing) {
    delete_curves(curves);
    if (offset == 0)
        return true;
    try {
        if (!buffer.seek(offset))
            throw vcIccProfileReadError();
        curves.resize(size_t(std::max(count, 0)));
        // There is one offset for the whole set and no seek between curves, so new_icc_trc has to
        // leave the buffer at the start of the next curve.
        for (auto& curve : curves)
            if (!(curve = new_icc_trc(&buffer, smoothing)))
                throw vcIccProfileReadError();
        return true;
    } catch (const vcException&) {
    } catch (const std::bad_alloc&) {
    }
    delete_curves(curves);
    return false;
}

// An absent CLUT (offset 0) is a success with no grid and zero counts. A failed one leaves the
// same state but returns false.
bool vcIccLutType::read_clut(iccEioBuffer& buffer, uint32_t offset) {
    clut_.reset();
    grid_counts_.fill(0);
    bool read = true;
    if (offset != 0) {
        try {
            read_clut_or_throw(buffer, offset);
        } catch (const vcException&) {
            read = false;
        } catch (const std::bad_alloc&) {
            read = false;
        }
        if (!read) {
            clut_.reset();
            grid_counts_.fill(0);
        }
    }
    // Runs on success and failure alike, as the CLUT was replaced or dropped either way and
    // `ready` must follow.
    validate();
    return read;
}

void vcIccLutType::read_clut_or_throw(iccEioBuffer& buffer, uint32_t offset) {
    // The tag has sixteen count bytes whatever the number of inputs; those beyond input_channels_
    // are read but not used.
    uint8_t counts[max_grid_inputs], precision = 0, padding[3];
    if (!buffer.seek(offset) || !buffer.read_bytes(counts, max_grid_inputs) ||
        !buffer.read_bytes(&precision, 1) || !buffer.read_bytes(padding, 3))
        throw vcIccProfileReadError();
    if (precision != 1 && precision != 2)
        throw vcIccProfileMiscError();
    sixteen_bit_ = precision == 2;

    // The nodes must be in the tag before a grid is made for them.
    const int inputs = input_channels_, outputs = output_channels_;
    int grid_counts[max_grid_inputs] = {};
    // Room is counted in values, not bytes: 5000 bytes left at precision 2 hold 2500 values.
    const uint64_t room = buffer.remaining() / precision;
    uint64_t values = uint64_t(outputs);
    for (int k = 0; k < inputs && k < max_grid_inputs; ++k) {
        grid_counts[k] = counts[k];
        values *= counts[k];
        // Testing after each factor, and not once at the end, keeps the product from growing until
        // it wraps. Three inputs of 17 points with three outputs need 3·17·17·17 = 14739 values,
        // or 29478 bytes at precision 2. A count of 0 passes here and is left to the grid's own
        // check.
        if (values > room)
            throw vcIccProfileReadError();
    }
    std::unique_ptr<MdGrid16> grid = new_md_grid16_per_input(inputs, outputs, grid_counts);
    if (!grid || !grid->is_valid())
        throw vcIccProfileMiscError();

    uint16_t* table = grid->table();
    const uint32_t size = uint32_t(grid->table_size());
    if (precision == 2) {
        if (!buffer.read_u16s(table, size))
            throw vcIccProfileReadError();
    } else {
        std::vector<uint8_t> bytes(size);
        if (!buffer.read_bytes(bytes.data(), size))
            throw vcIccProfileReadError();
        // One-byte nodes are widened to the full scale, 255 to 65535, so the grid holds 16-bit
        // values at either precision.
        for (uint32_t i = 0; i < size; ++i)
            table[i] = uint16_t(257 * bytes[i]);
    }
    // The grid is handed over only after all its nodes are read, so clut_ never holds a
    // half-filled table.
    clut_ = std::move(grid);
    for (int k = 0; k < inputs; ++k)
        grid_counts_[size_t(k)] = grid_counts[k];
}
