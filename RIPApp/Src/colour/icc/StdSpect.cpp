/*
 * Lays measured samples onto a table with a fixed step that covers at least the standard range.
 * The constructor settles the range and length first, because fill_values needs both to place the
 * data and pad its ends.
 */
#include "StdSpect.h"

#include "CieTables_private.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned least_start = cie_tables::first_wavelength;
constexpr unsigned the_step = cie_tables::step;
constexpr unsigned least_end = least_start + the_step * (cie_tables::samples - 1);

} // namespace

StdSpect::StdSpect(unsigned start, unsigned step, const double* values, unsigned count,
                   std::string name)
    : name_(std::move(name)), step_(step) {
    if (step != the_step || count == 0 || !values)
        throw 1;
    // Computed in 64 bits, so that a large start or count cannot wrap round before the test.
    const uint64_t data_end = uint64_t(start) + uint64_t(step) * (count - 1);
    if (data_end > UINT32_MAX - the_step)
        throw 1;
    start_ = std::min(start, least_start);
    end_ = unsigned(std::max<uint64_t>(data_end, least_end));
    // The range decides the length; for data that begins after 380 nm and
    // ends after 730 nm that is more positions than samples.
    count_ = (end_ - start_) / step_ + 1;
    fill_values(start, values, count);
}

void StdSpect::fill_values(unsigned start, const double* values, unsigned count) {
    // Samples off the grid would fall between table positions.
    if (start % the_step != 0)
        throw 1;
    // For 31 samples over 400..700 nm the table has 36 positions: 0 and 1 take the first sample, 2
    // to 32 the data and 33 to 35 the last.
    values_.assign(count_, values[count - 1]);
    const unsigned first = (start - start_) / step_;
    std::fill(values_.begin(), values_.begin() + first, values[0]);
    const unsigned copied = std::min(count, count_ - first);
    std::copy(values, values + copied, values_.begin() + first);
}
