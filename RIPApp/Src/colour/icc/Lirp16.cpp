/*
 * Fills and evaluates the piecewise-linear table. set_table stores the entries and then derives
 * the 8-bit lookup from them through evaluate; a segments_ of 0 marks the empty state that the
 * evaluations test for.
 */
#include "Lirp16.h"

#include <cmath>
#include <new>

Lirp16::Lirp16() {
    const uint16_t identity[] = {0, 65535};
    set_table(identity, 2);
}

bool Lirp16::set_table(const uint16_t* entries, uint32_t count) {
    try {
        // The upper limit also keeps the product in evaluate within 32 bits: 65535 × 4095 is about
        // 2.7e8.
        if (count < min_entries || count > max_entries || !entries)
            throw Lirp16Error::bad_count;
        try {
            table_.assign(entries, entries + count);
            lookup8_.resize(256);
        } catch (const std::bad_alloc&) {
            throw Lirp16Error::no_memory;
        }
        // Must precede the loop, since evaluate works from segments_.
        segments_ = count - 1;
        // Multiplying by 257 spreads 0..255 over the full range: 255 × 257 = 65535.
        for (uint32_t i = 0; i < 256; ++i)
            lookup8_[i] = evaluate(uint16_t(i * 257));
        return true;
    } catch (Lirp16Error) {
        clear();
        return false;
    }
}

uint32_t Lirp16::get_table(uint16_t* entries) const {
    if (segments_ == 0)
        return 0;
    if (entries)
        for (size_t k = 0; k < table_.size(); ++k)
            entries[k] = table_[k];
    return segments_ + 1;
}

void Lirp16::clear() {
    segments_ = 0;
    table_ = {};
    lookup8_ = {};
}

double Lirp16::evaluate_double(double x) const {
    if (segments_ == 0)
        return 0.0;
    if (!(x > 0))
        x = 0;
    else if (x > 65535)
        x = 65535;
    const double n = segments_;
    const double d = x * (1.0 / 65535.0) * n;
    uint32_t i = uint32_t(std::floor(d));
    // At full input with three entries d is 2, so i drops to 1 and the fraction becomes 1, which
    // gives the last entry without reading past it.
    if (i >= segments_)
        i = segments_ - 1;
    return table_[i] + (double(table_[i + 1]) - table_[i]) * (d - i);
}
