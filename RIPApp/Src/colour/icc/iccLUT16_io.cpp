// Reading the 'mft1' and 'mft2' tags and writing the 'mft2' form.
//
// Layout: type, 4 reserved bytes, input channels, output channels, grid
// points, 1 padding byte, nine s15Fixed16 matrix values, for 'mft2' the input
// and output entry counts (16-bit), then the input tables, the CLUT nodes
// (first input slowest) and the output tables; 16-bit values for 'mft2',
// bytes for 'mft1' (256 entries per table).
#include "iccLUT16.h"

#include "Lirp16.h"
#include "MdGrid16.h"
#include "iccCurve.h"
#include "iccEioBuffer.h"
#include "iccFixed_private.h"
#include "iccLUT16_private.h"
#include "iccLabEncoding.h"
#include "iccSignature.h"

#include <algorithm>
#include <new>

namespace {

using Error = iccLUT16::iccLUT16Error;

constexpr uint32_t mft1 = icc_signature("mft1");
constexpr uint32_t mft2 = icc_signature("mft2");
constexpr uint32_t lab = icc_signature("Lab ");
constexpr int mft1_entries = 256;

// Values of one table or of the CLUT: 16-bit as they stand, bytes times `scale`.
void read_values(iccEioBuffer& buffer, bool eight_bit, uint16_t scale, uint16_t* values,
                 uint32_t count) {
    if (!eight_bit) {
        if (!buffer.read_u16s(values, count))
            throw Error::short_data;
        return;
    }
    std::vector<uint8_t> bytes(count);
    if (!buffer.read_bytes(bytes.data(), count))
        throw Error::short_data;
    for (uint32_t i = 0; i < count; ++i)
        values[i] = uint16_t(bytes[i] * scale);
}

// Whether the tables and nodes the counts call for fit in what remains of the
// tag, computed so that nothing can overflow: the tag is checked before
// anything is allocated for it.
bool fits(uint32_t remaining, uint32_t width, int inputs, int input_entries, int outputs,
          int output_entries, int grid_points) {
    const uint64_t tables =
        uint64_t(inputs) * uint64_t(input_entries) + uint64_t(outputs) * uint64_t(output_entries);
    const uint64_t room = remaining / width;
    if (tables > room)
        return false;
    uint64_t nodes = 1;
    for (int k = 0; k < inputs; ++k) {
        nodes *= uint64_t(grid_points);
        if (nodes * uint64_t(outputs) > room - tables)
            return false;
    }
    return true;
}

} // namespace

void iccLUT16::read_or_throw(iccEioBuffer& buffer, bool smoothing) {
    const uint32_t type = buffer.peek_u32();
    if (type != mft1 && type != mft2)
        throw Error::bad_format;
    const bool eight_bit = type == mft1;
    uint32_t ignored = 0;
    uint8_t inputs = 0, outputs = 0, grid_points = 0, padding = 0;
    buffer.read_u32(ignored)
        .read_u32(ignored)
        .read_u8(inputs)
        .read_u8(outputs)
        .read_u8(grid_points)
        .read_u8(padding);
    uint32_t words[9];
    if (!buffer.read_u32s(words, 9))
        throw Error::short_data;
    int32_t matrix[9];
    for (int k = 0; k < 9; ++k)
        matrix[k] = int32_t(words[k]);
    set_matrix(matrix);
    uint16_t entries[2] = {mft1_entries, mft1_entries};
    if (!eight_bit && !buffer.read_u16s(entries, 2))
        throw Error::short_data;
    const int n = entries[0], m = entries[1];
    if (inputs < 1 || inputs > max_channels || outputs < 1 || outputs > max_channels ||
        n < min_entries || n > max_entries || m < min_entries || m > max_entries || grid_points < 2)
        throw Error::bad_format;
    if (!fits(buffer.remaining(), eight_bit ? 1 : 2, inputs, n, outputs, m, grid_points))
        throw Error::short_data;
    if (!allocate(inputs, n, outputs, m, grid_points))
        throw Error::bad_format;
    eight_bit_ = eight_bit;

    std::vector<uint16_t> table(size_t(std::max(n, m)));
    const bool lab_in = input_space_ == lab;
    for (int i = 0; i < inputs; ++i) {
        read_values(buffer, eight_bit, 257, table.data(), uint32_t(n));
        if (!set_input_table(i, table.data(), !(smoothing && !lab_in)))
            throw Error::no_memory;
    }
    MdGrid16* grid = clut();
    read_values(buffer, eight_bit, 257, grid->table(), uint32_t(grid->table_size()));
    const uint16_t output_scale = output_space_ == lab ? 256 : 257;
    for (int o = 0; o < outputs; ++o) {
        read_values(buffer, eight_bit, output_scale, table.data(), uint32_t(m));
        if (!set_output_table(o, table.data(), !smoothing))
            throw Error::no_memory;
    }
    if (!prepare_lab())
        throw Error::no_memory;
}

bool iccLUT16::read(iccEioBuffer* buffer, bool smoothing) {
    try {
        if (!buffer)
            throw Error::short_data;
        read_or_throw(*buffer, smoothing);
        changed();
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    clear_tables();
    return false;
}

bool iccLUT16::rewrites_lab_input() const {
    return eight_bit_ && input_space_ == lab;
}

int iccLUT16::written_input_entries() const {
    return rewrites_lab_input() ? std::max(input_entries_, lab_written_entries) : input_entries_;
}

// An 'mft1' Lab table reads the full-range value v at v; an 'mft2' table
// reads the legacy value full_to_legacy(v) at its place. Entry j of the
// written table is what the 'mft1' table gives for the full-range value whose
// legacy form lies at entry j's position (the top of the legacy scale, above
// L* 100, keeps the last value). The reader of an 'mft2' tag stretches an L*
// table that stays below the top by 257/256; an L* table written for that
// stretch is brought down by its inverse first.
std::vector<uint16_t> iccLUT16::written_input_table(int index) const {
    const iccCurve* table = input_table(index);
    if (!table || table->get_curve(nullptr) != input_entries_)
        throw iccLUT16Error::short_data;
    std::vector<uint16_t> entries(static_cast<size_t>(input_entries_));
    table->get_curve(entries.data());
    if (!rewrites_lab_input())
        return entries;
    const Lirp16& lirp = table->lirp();
    const bool stretched_when_read = index == 0 && lirp.evaluate(0xFFFF) < 0xFFF7;
    const int n = written_input_entries();
    entries.resize(size_t(n));
    for (int j = 0; j < n; ++j) {
        const uint16_t v = lirp.evaluate(icc_lab::legacy_to_full(icc_lut16::sample_position(j, n)));
        entries[size_t(j)] = stretched_when_read ? icc_lab::full_to_legacy(v) : v;
    }
    return entries;
}

bool iccLUT16::write_tag(iccEioBuffer* buffer) const {
    if (!buffer || !grid_)
        return false;
    try {
        buffer->write_u32(mft2).write_u32(0);
        buffer->write_u8(uint8_t(input_channels_)).write_u8(uint8_t(output_channels_));
        buffer->write_u8(uint8_t(grid_points_)).write_u8(0);
        for (double value : matrix_)
            buffer->write_u32(uint32_t(icc_fixed::round_half_up(value * 65536.0)));
        const int written_entries = written_input_entries();
        buffer->write_u16(uint16_t(written_entries)).write_u16(uint16_t(output_entries_));
        for (int i = 0; i < input_channels_; ++i) {
            const std::vector<uint16_t> entries = written_input_table(i);
            buffer->write_u16s(entries.data(), uint32_t(entries.size()));
        }
        buffer->write_u16s(grid_->table(), uint32_t(grid_->table_size()));
        std::vector<uint16_t> entries(static_cast<size_t>(output_entries_));
        for (const auto& table : output_tables_) {
            if (!table || table->get_curve(nullptr) != output_entries_)
                throw Error::short_data;
            table->get_curve(entries.data());
            buffer->write_u16s(entries.data(), uint32_t(output_entries_));
        }
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

uint64_t iccLUT16::tag_size() const {
    const uint64_t nodes = grid_ ? uint64_t(grid_->table_size()) : 0;
    return 52 + 2 * uint64_t(written_input_entries()) * uint64_t(input_channels_) + 2 * nodes +
           2 * uint64_t(output_entries_) * uint64_t(output_channels_);
}
