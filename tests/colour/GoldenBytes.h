#pragma once
// Expected encodings written field by field from the layout tables, and a
// comparison that names the first differing offset and dumps both sides.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace colour_test {

using Bytes = std::vector<uint8_t>;

// Big-endian fields appended in file order.
class ByteBuilder {
public:
    ByteBuilder& u8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteBuilder& u16(uint16_t v) { return u8(uint8_t(v >> 8)).u8(uint8_t(v)); }
    ByteBuilder& u32(uint32_t v) { return u16(uint16_t(v >> 16)).u16(uint16_t(v)); }
    // Four characters of a signature.
    ByteBuilder& sig(const char (&s)[5]) { return text(std::string(s, 4)); }
    ByteBuilder& text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& zeros(size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    ByteBuilder& raw(const Bytes& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    Bytes build() const { return bytes_; }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Fails with the first differing offset and a hex dump of both sides near it.
::testing::AssertionResult same_bytes(const Bytes& actual, const Bytes& expected);

} // namespace colour_test
