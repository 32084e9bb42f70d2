#pragma once
// TIFF and HVF bytes spelled out from the layout tables of the container, in
// either byte order, for golden files and damaged ones.

#include "support/OrderedBytes.h"

#include <cstdint>
#include <string>

namespace hvf_test {

class TiffBytes : public test_support::OrderedBytes<TiffBytes> {
public:
    explicit TiffBytes(bool big_endian = false) : OrderedBytes(big_endian) {}

    // The two mark bytes, the magic number and the first IFD's offset.
    TiffBytes& header(const char* mark, uint16_t magic, uint32_t first_ifd) {
        return raw(std::string(mark, 2) + n16(magic) + n32(first_ifd));
    }
    TiffBytes& u16(uint16_t v) { return raw(n16(v)); }
    TiffBytes& u32(uint32_t v) { return raw(n32(v)); }
    // The number of entries of an IFD.
    TiffBytes& count(uint16_t entries) { return u16(entries); }
    // An entry whose 4-byte field is given as it lies in the file.
    TiffBytes& entry(uint16_t tag, uint16_t type, uint32_t values, const std::string& field) {
        return raw(n16(tag) + n16(type) + n32(values) + field +
                   std::string(4 - field.size(), '\0'));
    }
    // An entry holding one SHORT, or one LONG or an offset.
    TiffBytes& short_entry(uint16_t tag, uint16_t value) { return entry(tag, 3, 1, n16(value)); }
    TiffBytes& long_entry(uint16_t tag, uint16_t type, uint32_t values, uint32_t value) {
        return entry(tag, type, values, n32(value));
    }
    TiffBytes& next(uint32_t offset) { return u32(offset); }
};

} // namespace hvf_test
