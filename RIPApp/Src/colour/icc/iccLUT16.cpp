// Construction, copies and the filling of an iccLUT16: tables, grid, matrix.
#include "iccLUT16.h"

#include "MdGrid16Factory.h"
#include "iccCurve.h"
#include "iccLUT16_private.h"
#include "iccSignature.h"

#include <new>

namespace {

using Error = iccLUT16::iccLUT16Error;

constexpr uint32_t xyz = icc_signature("XYZ ");

// Each entry holds its own position on the 16-bit scale. Serves both new tables and a null
// `entries` in store_table.
std::vector<uint16_t> identity_table(int n) {
    std::vector<uint16_t> table(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        table[size_t(i)] = icc_lut16::sample_position(i, n);
    return table;
}

} // namespace

iccLUT16::iccLUT16(uint32_t input_space, uint32_t output_space)
    : iccTransform(input_space, output_space) {}

// The caches and scratch buffers are copied for their sizes, which the pixel paths rely on;
// changed() then empties the caches. The Lirp16 pointers and ready_ are not copied, since the
// pointers would lead into the other object's curves: changed() derives them from the new ones.
iccLUT16::iccLUT16(const iccLUT16& other)
    : iccTransform(other), grid_points_(other.grid_points_), matrix_(other.matrix_),
      input_entries_(other.input_entries_), output_entries_(other.output_entries_),
      eight_bit_(other.eight_bit_), cache16_(other.cache16_), cache8_(other.cache8_),
      in8_scratch_(other.in8_scratch_), out16_scratch_(other.out16_scratch_),
      applies_matrix_(other.applies_matrix_), lab_prepared_(other.lab_prepared_) {
    for (const auto& table : other.input_tables_)
        input_tables_.push_back(table ? std::make_unique<iccCurve>(*table) : nullptr);
    for (const auto& table : other.output_tables_)
        output_tables_.push_back(table ? std::make_unique<iccCurve>(*table) : nullptr);
    grid_ = clone_md_grid16(other.grid_.get());
    // A null clone is an error only if there was a grid to copy; a LUT without one copies to a LUT
    // without one.
    if (other.grid_ && !grid_)
        throw std::bad_alloc();
    changed();
}

iccLUT16::~iccLUT16() = default;

void iccLUT16::forget_pixels() {
    cache16_.forget();
    cache8_.forget();
}

// Must follow every replacement of a curve or grid: input_lirp_ and output_lirp_ point into the
// curves and would dangle otherwise. Also recomputes ready_, which needs the grid and both table
// lists to agree with the channel counts. While a LUT is being filled they may disagree, and
// ready_ is then simply false.
void iccLUT16::changed() {
    forget_pixels();
    input_lirp_.fill(nullptr);
    output_lirp_.fill(nullptr);
    bool ready = input_channels_ > 0 && output_channels_ > 0 && grid_ && grid_->is_valid() &&
                 grid_->inputs() == input_channels_ && grid_->outputs() == output_channels_ &&
                 input_tables_.size() == size_t(input_channels_) &&
                 output_tables_.size() == size_t(output_channels_);
    for (size_t i = 0; i < input_tables_.size() && i < input_lirp_.size(); ++i) {
        ready = ready && input_tables_[i];
        input_lirp_[i] = input_tables_[i] ? &input_tables_[i]->lirp() : nullptr;
    }
    for (size_t o = 0; o < output_tables_.size() && o < output_lirp_.size(); ++o) {
        ready = ready && output_tables_[o];
        output_lirp_[o] = output_tables_[o] ? &output_tables_[o]->lirp() : nullptr;
    }
    ready_ = ready;
}

void iccLUT16::clear_tables() {
    input_tables_.clear();
    output_tables_.clear();
    grid_.reset();
    grid_points_ = 0;
    input_entries_ = 0;
    output_entries_ = 0;
    set_input_count(0);
    set_output_count(0);
    changed();
}

// The order matters: set_grid takes its dimensions from the channel counts that the two table
// calls set. A failure at any step clears what the earlier ones made.
bool iccLUT16::allocate(int input_count, int input_entries, int output_count, int output_entries,
                        int grid_points) {
    try {
        if (!set_input_tables(input_count, input_entries) ||
            !set_output_tables(output_count, output_entries) || !set_grid(grid_points))
            throw Error::bad_format;
        return true;
    } catch (Error) {
    }
    clear_tables();
    return false;
}

// Replaces one side's tables with identities and leaves the grid alone, so after a change of
// channel count the LUT is not ready until set_grid runs again. The old tables go first and are
// lost even if the new count or entry count is refused.
bool iccLUT16::set_side_tables(Side side, int count, int entries) {
    const bool input = side == Side::input;
    auto& tables = input ? input_tables_ : output_tables_;
    tables.clear();
    (input ? input_entries_ : output_entries_) = 0;
    try {
        if (!(input ? set_input_count(count) : set_output_count(count)) || entries < min_entries ||
            entries > max_entries)
            throw Error::bad_format;
        const std::vector<uint16_t> identity = identity_table(entries);
        for (int i = 0; i < count; ++i) {
            auto table = std::make_unique<iccCurve>();
            if (!table->set_curve(identity.data(), entries))
                throw Error::no_memory;
            tables.push_back(std::move(table));
        }
        // Caches and scratch follow the channel count of their side: in8_scratch_ has a slot per
        // input, out16_scratch_ one per output. The entry count is set last, so it is still 0 if
        // an allocation here throws.
        if (input) {
            cache16_.size_inputs(size_t(count));
            cache8_.size_inputs(size_t(count));
        } else {
            cache16_.size_outputs(size_t(count));
            cache8_.size_outputs(size_t(count));
        }
        (input ? in8_scratch_ : out16_scratch_).assign(size_t(count), 0);
        (input ? input_entries_ : output_entries_) = entries;
        changed();
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    // Reached after a refusal or a lack of memory, perhaps with some curves already made; the side
    // goes back to no tables and count 0.
    tables.clear();
    input ? set_input_count(0) : set_output_count(0);
    changed();
    return false;
}

bool iccLUT16::set_input_tables(int count, int entries) {
    return set_side_tables(Side::input, count, entries);
}

bool iccLUT16::set_output_tables(int count, int entries) {
    return set_side_tables(Side::output, count, entries);
}

// Needs both channel counts set. The old grid is released before the new one is tried, so a
// refusal leaves no grid and grid_points_ 0.
bool iccLUT16::set_grid(int grid_points) {
    grid_.reset();
    grid_points_ = 0;
    bool made = false;
    if (input_channels_ >= 1 && output_channels_ >= 1 && grid_points >= 2) {
        grid_ = new_md_grid16(input_channels_, output_channels_, grid_points);
        made = grid_ && grid_->is_valid();
        if (made)
            grid_points_ = grid_points;
        else
            grid_.reset();
    }
    changed();
    return made;
}

// `entries` must hold `count` values, the entry count of that side. A bad index changes nothing;
// later failures leave the slot empty and the LUT not ready.
bool iccLUT16::store_table(std::vector<std::unique_ptr<iccCurve>>& tables, int index,
                           const uint16_t* entries, int count, bool no_smoothing) {
    if (index < 0 || size_t(index) >= tables.size())
        return false;
    tables[size_t(index)].reset();
    try {
        auto table = std::make_unique<iccCurve>();
        const bool stored = entries ? table->set_curve(entries, count)
                                    : table->set_curve(identity_table(count).data(), count);
        // The curve enters its slot only once complete: if smoothing was asked for and fails, it
        // is discarded.
        if (stored && (no_smoothing || table->set_smoothing(true)))
            tables[size_t(index)] = std::move(table);
    } catch (const std::bad_alloc&) {
    }
    // Runs after a failure too, because the former curve is gone and its Lirp16 pointer must go
    // with it.
    changed();
    return tables[size_t(index)] != nullptr;
}

bool iccLUT16::set_input_table(int index, const uint16_t* entries, bool no_smoothing) {
    return store_table(input_tables_, index, entries, input_entries_, no_smoothing);
}

bool iccLUT16::set_output_table(int index, const uint16_t* entries, bool no_smoothing) {
    return store_table(output_tables_, index, entries, output_entries_, no_smoothing);
}

// Compares the raw words, so identity means exactly 65536 at k = 0, 4 and 8 and 0 elsewhere; 65537
// on the diagonal already counts as a matrix to apply. Tables and grid are untouched, so emptying
// the caches is enough.
void iccLUT16::set_matrix(const int32_t* values) {
    bool identity = true;
    for (size_t k = 0; k < matrix_.size(); ++k) {
        matrix_[k] = values[k] / 65536.0;
        identity = identity && values[k] == (k % 4 == 0 ? 65536 : 0);
    }
    applies_matrix_ = input_space_ == xyz && !identity;
    forget_pixels();
}

// Node values change the colours but not the readiness or the curve pointers, so only the cached
// pixels go.
bool iccLUT16::set_node(const int* indices, const uint16_t* values) {
    const bool set = grid_ && grid_->set_node(indices, values);
    forget_pixels();
    return set;
}

// Null for an index out of range and for an empty slot alike. The pointer holds until that slot is
// stored again or the tables are cleared.
const iccCurve* iccLUT16::input_table(int index) const {
    return index >= 0 && size_t(index) < input_tables_.size() ? input_tables_[size_t(index)].get()
                                                              : nullptr;
}

const iccCurve* iccLUT16::output_table(int index) const {
    return index >= 0 && size_t(index) < output_tables_.size() ? output_tables_[size_t(index)].get()
                                                               : nullptr;
}

// The curve works on 0..65535 and the caller on 0..1, so x = 0.5 is looked up at 32767.5 and the
// result scaled back.
double iccLUT16::input_curve_value(int channel, double x) const {
    const iccCurve* table = input_table(channel);
    return table ? table->lirp().evaluate_double(65535.0 * x) / 65535.0 : 0.0;
}
