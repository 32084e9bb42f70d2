#pragma once
// Byte strings for golden data and file contents: bytes written out as hex,
// and text as the UTF-16LE bytes the server's files hold.

#include "platform/Unicode.h"

#include <sstream>
#include <string>
#include <string_view>

namespace test_support {

// "FF 05 00" -> the three bytes; white space (line breaks too) between pairs.
inline std::string hex_bytes(std::string_view hex) {
    std::string out;
    std::istringstream in{std::string(hex)};
    std::string pair;
    while (in >> pair)
        out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

inline std::string utf16le(const std::wstring& text) {
    return platform::utf16_to_bytes(platform::to_utf16(text), platform::ByteOrder::little_endian);
}

} // namespace test_support
