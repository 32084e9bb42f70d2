#pragma once
// Job archive bytes spelled out from the layout tables of the format, in
// either byte order, for golden files and damaged archives.

#include <cstdint>
#include <string>

namespace archive_test {

class ArchiveBytes {
public:
    explicit ArchiveBytes(bool big_endian = false) : big_(big_endian) {}

    // Each value in the chosen byte order.
    std::string n16(uint16_t v) const { return number(v, 2); }
    std::string n32(uint32_t v) const { return number(v, 4); }
    std::string n64(uint64_t v) const { return number(v, 8); }
    // ASCII text as UTF-16 units with a terminating zero.
    std::string units(const std::string& ascii) const {
        std::string out;
        for (const char c : ascii)
            out += n16(uint16_t(uint8_t(c)));
        return out + n16(0);
    }

    // The signature, the byte-order word and the first directory's offset.
    ArchiveBytes& header(uint64_t first_directory) {
        bytes_ += std::string("\x89Zel\r\n\x1A\n", 8) + n32(0x01020304) + n64(first_directory);
        return *this;
    }
    ArchiveBytes& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    ArchiveBytes& count(uint16_t entries) { return raw(n16(entries)); }
    // An entry with its values inside, padded to 8 bytes with zeros.
    ArchiveBytes& entry(uint16_t tag, uint16_t type, uint32_t values, const std::string& inside) {
        return raw(n16(tag) + n16(type) + n32(values) + inside + std::string(8 - inside.size(), '\0'));
    }
    // An entry whose values lie at offset.
    ArchiveBytes& entry_at(uint16_t tag, uint16_t type, uint32_t values, uint64_t offset) {
        return raw(n16(tag) + n16(type) + n32(values) + n64(offset));
    }
    ArchiveBytes& next(uint64_t offset) { return raw(n64(offset)); }

    size_t size() const { return bytes_.size(); }
    const std::string& str() const { return bytes_; }

private:
    std::string number(uint64_t v, int size) const {
        std::string out(size_t(size), '\0');
        for (int i = 0; i < size; ++i)
            out[size_t(big_ ? size - 1 - i : i)] = char((v >> (8 * i)) & 0xFF);
        return out;
    }

    bool big_;
    std::string bytes_;
};

} // namespace archive_test
