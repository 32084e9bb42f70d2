#pragma once
// Bytes as upper-case hexadecimal text and back, for the stored forms of the
// roles. Nothing outside the core includes this header.

#include <cstddef>
#include <cstdint>
#include <string>

namespace hex_text {

// The digit's value, or -1 for anything but 0-9, A-F, a-f.
inline int digit_value(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// The low digits of value, most significant first.
inline void append(std::wstring& text, uint32_t value, size_t digits) {
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    for (size_t i = digits; i-- > 0;)
        text += hex[(value >> (4 * i)) & 0xF];
}

// count bytes from the 2 * count digits at pos, which the caller has checked
// are there; false at a character that is no digit.
inline bool read_bytes(const std::wstring& text, size_t pos, uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int high = digit_value(text[pos + 2 * i]);
        const int low = digit_value(text[pos + 2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

} // namespace hex_text
