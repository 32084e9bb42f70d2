#pragma once
// A 16-bit piecewise-linear table over the input range 0..65535, the evaluation
// table of every tone curve: n + 1 samples, sample k at input k·65535/n, with a
// precomputed lookup for 8-bit inputs. A new table is the identity {0, 65535};
// it is empty only after a failed set_table, until its curve resets it.
// Evaluation reads the table only and allocates nothing; sets belong to the
// owner while it builds the table.

#include <cstdint>
#include <vector>

class Lirp16 {
public:
    enum class Lirp16Error { no_memory = 1, bad_count = 2 };

    static constexpr uint32_t min_entries = 2;
    static constexpr uint32_t max_entries = 4096;

    Lirp16();
    virtual ~Lirp16() = default;
    Lirp16(const Lirp16&) = default;
    Lirp16& operator=(const Lirp16&) = default;

    // 2..4096 entries; on failure the table is cleared and false returned.
    virtual bool set_table(const uint16_t* entries, uint32_t count);
    // The entry count (0 when empty); the entries are copied when the pointer is
    // not null.
    virtual uint32_t get_table(uint16_t* entries) const;
    // The entries as they stand; empty when the table is.
    const std::vector<uint16_t>& entries() const { return table_; }
    virtual void clear();

    // An empty table hands the input back.
    uint16_t evaluate(uint16_t x) const {
        if (segments_ == 0)
            return x;
        // x·n = 65535·i + w with 0 ≤ w ≤ 65535 and i ≤ n − 1.
        const uint32_t p = uint32_t(x) * segments_;
        uint32_t i = p >> 16;
        uint32_t w = p - 65535 * i;
        if (w > 65535) {
            ++i;
            w -= 65535;
        }
        const uint32_t a = table_[i], b = table_[i + 1];
        if (b > a)
            return uint16_t(a + ((b - a) * w + 0x7fff) / 65535);
        if (b < a)
            return uint16_t(a - ((a - b) * w + 0x7fff) / 65535);
        return uint16_t(a);
    }
    // 0 when there is no lookup.
    uint16_t lookup8(uint8_t x) const { return lookup8_.empty() ? 0 : lookup8_[x]; }
    uint8_t evaluate_to8(uint16_t x) const { return uint8_t((evaluate(x) + 128u) / 257u); }
    // x clamped to 0..65535 (not a number as 0); 0.0 on an empty table.
    double evaluate_double(double x) const;

    uint32_t segments() const { return segments_; }

private:
    uint32_t segments_ = 0;
    std::vector<uint16_t> table_;
    std::vector<uint16_t> lookup8_;
};
