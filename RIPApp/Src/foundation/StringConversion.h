#pragma once
// Conversions between wide and narrow strings under the calling thread's C
// locale, number formatting, and length-prefixed byte strings.

#include <cstddef>
#include <cstdint>
#include <string>

// Multibyte to wide under the current locale; a conversion error gives "".
std::wstring widen(const std::string& text);
// Wide to multibyte under the current locale; a conversion error gives "".
std::string narrow(const std::wstring& text);

// printf-style formats; null or a format giving an empty text uses the default.
std::string to_string(int32_t value, const char* format = nullptr);       // "%d"
std::string to_string_f(double value, const char* format = nullptr);      // "%.2f"
std::wstring to_wstring(int32_t value, const char* format = nullptr);     // "%d"
std::wstring to_wstring_f(double value, const char* format = nullptr);    // "%.2f"

// Pascal-style strings (first byte is the length) to and from C strings.
bool counted_to_c_string(const uint8_t* counted, char* buffer, size_t size);
bool c_to_counted_string(const char* text, uint8_t* buffer, size_t size);
