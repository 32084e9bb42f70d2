#pragma once
// The 'curv' tone curve: the identity (count 0), a gamma (count 1, the exponent
// as u8Fixed8) sampled into 256 entries, or a table of 2..4096 entries,
// optionally smoothed when it is set. Always written in table form.
//
// The smoothing flag outlives the table: it stays on for later sets. With it
// on, a table read from a file is smoothed while reading and again when set.

#include "iccTrc.h"

#include <cstdint>
#include <memory>

class iccCurve : public iccTrc {
public:
    enum class iccCurveError { failed = 0 };

    // The identity.
    iccCurve();
    iccCurve(const iccCurve&) = default;

    bool read(iccEioBuffer* buffer) override;
    bool write(iccEioBuffer* buffer) const override;
    uint32_t size() const override;
    // Identity for identity, the reciprocal gamma for a gamma, and for a table
    // a 1024-entry table through the swapped points.
    std::unique_ptr<iccTrc> invert() const override;

    // Count 0 the identity, 1 a gamma word, 2 or more a table. Any failure
    // leaves the identity and gives false.
    bool set_curve(const uint16_t* values, int count);
    // The count; copies no values for the identity, the gamma word for a gamma,
    // the (possibly smoothed) table otherwise, when values is not null.
    int get_curve(uint16_t* values) const;
    void reset();
    // Turning it on smooths a table already held, once.
    bool set_smoothing(bool on);
    // Smooths a table in place (tables below 50 entries stay as they are) and
    // marks the curve smoothed.
    bool smooth_table(uint16_t* values, int count);

    int count() const { return count_; }
    uint16_t gamma() const { return gamma_; }
    bool smoothing() const { return smoothing_; }
    bool smoothed() const { return smoothed_; }

private:
    void set_curve_or_throw(const uint16_t* values, int count);

    int count_ = 0;
    uint16_t gamma_ = 0;
    bool smoothing_ = false;
    bool smoothed_ = false;
};
