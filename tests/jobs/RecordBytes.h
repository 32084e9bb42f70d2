#pragma once
// Stored records spelled out value by value for golden tests, in this
// machine's byte order as the archives write them: bool one byte (0xFF true),
// integers and doubles raw, strings a 32-bit count of UTF-16 units, then the
// units.

#include "platform/Unicode.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace job_test {

struct RecordBytes {
    std::string out;

    template <class T>
    void raw(T value) {
        char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        out.append(b, sizeof(T));
    }
    void put(bool v) { out += v ? '\xFF' : '\x00'; }
    void put(int32_t v) { raw(v); }
    void put(int64_t v) { raw(v); }
    void put(uint64_t v) { raw(v); }
    void put(double v) { raw(v); }
    void put(const std::wstring& v) {
        const std::u16string units = platform::to_utf16(v);
        raw(uint32_t(units.size()));
        out += platform::utf16_to_bytes(units, platform::ByteOrder::little_endian);
    }
    void bytes(const std::string& block) { out += block; }
};

} // namespace job_test
