#pragma once
// Bytes of a file format spelled out value by value in the byte order a test
// chooses, for golden files and damaged ones. Formats add their own layout
// pieces in a class derived as class X : public OrderedBytes<X>, so that
// every piece chains.

#include <cstdint>
#include <string>

namespace test_support {

template <class Derived>
class OrderedBytes {
public:
    explicit OrderedBytes(bool big_endian) : big_(big_endian) {}

    // Each value in the chosen byte order.
    std::string n16(uint16_t v) const { return number(v, 2); }
    std::string n32(uint32_t v) const { return number(v, 4); }
    std::string n64(uint64_t v) const { return number(v, 8); }

    Derived& raw(const std::string& bytes) {
        bytes_ += bytes;
        return static_cast<Derived&>(*this);
    }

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

} // namespace test_support
