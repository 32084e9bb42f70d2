#pragma once
// Job archive bytes spelled out from the layout tables of the format, in
// either byte order, for golden files and damaged archives.

#include "support/OrderedBytes.h"

#include <cstdint>
#include <string>

namespace archive_test {

class ArchiveBytes : public test_support::OrderedBytes<ArchiveBytes> {
public:
    explicit ArchiveBytes(bool big_endian = false) : OrderedBytes(big_endian) {}
    // ASCII text as UTF-16 units with a terminating zero.
    std::string units(const std::string& ascii) const {
        std::string out;
        for (const char c : ascii)
            out += n16(uint16_t(uint8_t(c)));
        return out + n16(0);
    }

    // The signature, the byte-order word and the first directory's offset.
    ArchiveBytes& header(uint64_t first_directory) {
        return raw(std::string("\x89Zel\r\n\x1A\n", 8) + n32(0x01020304) + n64(first_directory));
    }
    ArchiveBytes& count(uint16_t entries) { return raw(n16(entries)); }
    // An entry with its values inside, padded to 8 bytes with zeros.
    ArchiveBytes& entry(uint16_t tag, uint16_t type, uint32_t values, const std::string& inside) {
        return raw(n16(tag) + n16(type) + n32(values) + inside +
                   std::string(8 - inside.size(), '\0'));
    }
    // An entry whose values lie at offset.
    ArchiveBytes& entry_at(uint16_t tag, uint16_t type, uint32_t values, uint64_t offset) {
        return raw(n16(tag) + n16(type) + n32(values) + n64(offset));
    }
    ArchiveBytes& next(uint64_t offset) { return raw(n64(offset)); }
};

} // namespace archive_test
