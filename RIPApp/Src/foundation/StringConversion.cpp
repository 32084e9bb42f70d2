/*
 * Converts text between multibyte and wide form, formats numbers, and copies strings to and from
 * length-prefixed byte form. The checked conversions do the work and report failure as an empty
 * optional; the plain ones reduce that to an empty string. The number functions all go through one
 * template, which takes the caller's format, a default and a length limit.
 */
#include "StringConversion.h"

#include "StringConversion_private.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t max_narrow_number = 255;
constexpr size_t max_wide_number = 511;

// A format from code or from a translation may not suit the value; fmt throws
// rather than reading a wrong argument, and the caller gets the default.
template <typename Char, typename Value>
std::basic_string<Char> format_number(std::basic_string_view<Char> format,
                                      std::basic_string_view<Char> fallback, Value value,
                                      size_t max_length) {
    std::basic_string<Char> out;
    if (!format.empty()) {
        try {
            out = fmt::sprintf(format, value);
        } catch (const fmt::format_error&) {
            out.clear();
        }
    }
    if (out.empty())
        out = fmt::sprintf(fallback, value);
    if (out.size() > max_length)
        out.resize(max_length);
    return out;
}

std::string_view narrow_format(const char* format) {
    return format ? std::string_view(format) : std::string_view();
}

std::wstring wide_format(const char* format) {
    // A format that cannot be widened comes back empty, which format_number treats as absent, so
    // the default applies.
    return format ? widen(format) : std::wstring();
}

} // namespace

std::optional<std::wstring> widen_checked(const std::string& text) {
    // The first call only counts, so the string can be sized exactly. Conversion stops at the
    // first null character; anything after one embedded in the text is dropped.
    const size_t n = std::mbstowcs(nullptr, text.c_str(), 0);
    if (n == static_cast<size_t>(-1))
        return std::nullopt;
    std::wstring out(n, L'\0');
    // n + 1 lets the call write the terminator too, onto the null the string already keeps after
    // its last character.
    std::mbstowcs(out.data(), text.c_str(), n + 1);
    return out;
}

std::optional<std::string> narrow_checked(const std::wstring& text) {
    const size_t n = std::wcstombs(nullptr, text.c_str(), 0);
    if (n == static_cast<size_t>(-1))
        return std::nullopt;
    std::string out(n, '\0');
    std::wcstombs(out.data(), text.c_str(), n + 1);
    return out;
}

std::wstring widen(const std::string& text) {
    return widen_checked(text).value_or(std::wstring());
}

std::string narrow(const std::wstring& text) {
    return narrow_checked(text).value_or(std::string());
}

std::string to_string(int32_t value, const char* format) {
    return format_number<char>(narrow_format(format), "%d", value, max_narrow_number);
}

std::string to_string_f(double value, const char* format) {
    return format_number<char>(narrow_format(format), "%.2f", value, max_narrow_number);
}

std::wstring to_wstring(int32_t value, const char* format) {
    return format_number<wchar_t>(wide_format(format), L"%d", value, max_wide_number);
}

std::wstring to_wstring_f(double value, const char* format) {
    return format_number<wchar_t>(wide_format(format), L"%.2f", value, max_wide_number);
}

bool counted_to_c_string(const uint8_t* counted, char* buffer, size_t size) {
    if (size == 0)
        return false;
    const size_t length = counted[0];
    // One byte is kept for the terminator: with size 5, a length of 4 is copied whole and gives
    // true, while a length of 5 copies 4 bytes and gives false.
    const size_t copied = std::min(length, size - 1);
    std::memcpy(buffer, counted + 1, copied);
    buffer[copied] = '\0';
    return length < size;
}

bool c_to_counted_string(const char* text, uint8_t* buffer, size_t size) {
    if (size == 0)
        return false;
    // The size includes the length byte, so a text of 255 characters still fits, and one of 256 is
    // cut to 255 and gives false.
    size = std::min<size_t>(size, 256);
    const size_t length = std::strlen(text);
    const size_t copied = std::min(length, size - 1);
    buffer[0] = static_cast<uint8_t>(copied);
    std::memcpy(buffer + 1, text, copied);
    return length < size;
}
