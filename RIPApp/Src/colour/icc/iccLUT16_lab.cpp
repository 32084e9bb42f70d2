// Lab tables of 'mft' LUTs. The LUT types hand Lab to 'mft2' tables in the
// legacy encoding (to 'mft1' tables in their 8-bit one) and take it back from
// both in the legacy encoding; these
// adjustments make tables built for the full-range encoding give the same
// colours:
// - an L* input table that does not reach the top by 0xFF80 is taken to expect
//   a grid whose last L* node is L* 100, so its results are stretched by
//   257/256 (at 515 entries, so that the stretch is resolved finely);
// - an L* output table that rises above 0xFF80 over the grid's L* values is
//   taken to give full-range values, so they are brought to the legacy scale.
#include "iccLUT16.h"

#include "Lirp16.h"
#include "MdGrid16.h"
#include "iccCurve.h"
#include "iccLUT16_private.h"
#include "iccLabEncoding.h"
#include "iccSignature.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr uint32_t lab = icc_signature("Lab ");
constexpr int lab_input_entries = 515;
constexpr int min_lab_output_entries = 1024;

template <typename Map>
std::vector<uint16_t> resample(const Lirp16& table, int n, Map map) {
    std::vector<uint16_t> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        entries[size_t(i)] = map(table.evaluate(icc_lut16::sample_position(i, n)));
    return entries;
}

uint16_t unchanged(uint16_t v) {
    return v;
}

} // namespace

bool iccLUT16::prepare_lab_input() {
    const iccCurve* l_table = input_table(0);
    if (!l_table || l_table->lirp().evaluate(0xFF80) >= 0xFFF7)
        return true;
    const int n = lab_input_entries;
    std::vector<std::vector<uint16_t>> tables;
    tables.push_back(resample(l_table->lirp(), n, icc_lab::legacy_to_full));
    if (n != input_entries_)
        for (int c = 1; c < input_channels_; ++c)
            tables.push_back(resample(input_table(c)->lirp(), n, unchanged));
    input_entries_ = n;
    for (size_t c = 0; c < tables.size(); ++c)
        if (!set_input_table(int(c), tables[c].data(), true))
            return false;
    return true;
}

bool iccLUT16::prepare_lab_output() {
    const iccCurve* l_table = output_table(0);
    const MdGrid16* grid = clut();
    if (!l_table || !grid)
        return true;
    uint16_t highest = 0;
    const uint16_t* table = grid->table();
    for (size_t k = 0; k < grid->table_size(); k += size_t(output_channels_))
        highest = std::max(highest, table[k]);
    if (l_table->lirp().evaluate(highest) <= 0xFF80)
        return true;
    const int n = std::max(output_entries_, min_lab_output_entries);
    std::vector<std::vector<uint16_t>> tables;
    tables.push_back(resample(l_table->lirp(), n, icc_lab::full_to_legacy));
    if (n != output_entries_)
        for (int c = 1; c < output_channels_; ++c)
            tables.push_back(resample(output_table(c)->lirp(), n, unchanged));
    output_entries_ = n;
    for (size_t c = 0; c < tables.size(); ++c)
        if (!set_output_table(int(c), tables[c].data(), true))
            return false;
    return true;
}

bool iccLUT16::prepare_lab() {
    if (lab_prepared_)
        return true;
    try {
        const bool lab_side = input_space_ == lab || output_space_ == lab;
        if (lab_side && !ready())
            return false;
        // An 'mft1' table takes Lab in its 8-bit encoding, which the LUT
        // types hand it as it is: only legacy input tables are stretched.
        if ((input_space_ == lab && !eight_bit_ && !prepare_lab_input()) ||
            (output_space_ == lab && !prepare_lab_output()))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    lab_prepared_ = true;
    return true;
}
