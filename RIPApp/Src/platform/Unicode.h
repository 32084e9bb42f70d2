#pragma once
// Conversions between the server's wide strings (wchar_t, UTF-32 here) and the
// encodings of the outside world: UTF-16 for the files and records that store
// wide text, UTF-8 for paths handed to the kernel. Every conversion of that kind
// goes through these functions. Malformed input (a lone surrogate, a bad UTF-8
// sequence) becomes U+FFFD; nothing throws.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

std::u16string to_utf16(std::wstring_view text);
std::wstring from_utf16(std::u16string_view text);

std::string to_utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view text);

// UTF-16 code units as bytes in the given byte order, and back. A trailing odd
// byte is ignored when decoding.
enum class ByteOrder { little_endian, big_endian };
std::string utf16_to_bytes(std::u16string_view units, ByteOrder order);
std::u16string utf16_from_bytes(std::span<const uint8_t> bytes, ByteOrder order);

// Compares or folds names the way Windows compares file and registry names:
// without regard to case.
std::wstring fold_case(std::wstring_view text);
bool equal_no_case(std::wstring_view a, std::wstring_view b);

} // namespace platform
