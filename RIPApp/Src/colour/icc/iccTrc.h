#pragma once
// The abstract tone curve: the input and output curves of the LUT tags and the
// tone reproduction curves of profiles. Every curve is evaluated through its
// 16-bit table (lirp()); the kinds differ in how the table is made and how they
// are stored in a profile. A failed set or read leaves a curve at its reset
// state, the identity, never with an empty table.
//
// Curves are owned by the LUT objects that hold them; evaluation only reads the
// table, sets happen while the owner builds the LUT.

#include "Lirp16.h"

#include <cstdint>
#include <memory>

class iccEioBuffer;

class iccTrc {
public:
    virtual ~iccTrc() = default;
    iccTrc& operator=(const iccTrc&) = delete;

    // The buffer stands at the curve's type signature; the padding to the next
    // multiple of 4 of the position is consumed when the buffer holds it.
    virtual bool read(iccEioBuffer* buffer) = 0;
    virtual bool write(iccEioBuffer* buffer) const = 0;
    // Encoded bytes, padding included.
    virtual uint32_t size() const = 0;
    // A new curve, or null when the curve has no inverse.
    virtual std::unique_ptr<iccTrc> invert() const = 0;

    bool set_table(const uint16_t* entries, uint32_t count) {
        return lirp_.set_table(entries, count);
    }
    uint32_t get_table(uint16_t* entries) const { return lirp_.get_table(entries); }
    const Lirp16& lirp() const { return lirp_; }

protected:
    iccTrc() = default;
    iccTrc(const iccTrc&) = default;

    Lirp16 lirp_;
};

// Reads the curve at the buffer's position by its type: 'curv' (its smoothing
// set first) or 'para'; null for any other type. A curve whose own decoding
// fails comes back as the identity.
std::unique_ptr<iccTrc> new_icc_trc(iccEioBuffer* buffer, bool smoothing);
// A deep copy of an exact iccCurve or iccParametricCurve; null for anything else.
std::unique_ptr<iccTrc> clone_icc_trc(const iccTrc* curve);
