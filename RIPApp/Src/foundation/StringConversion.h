#pragma once
// Conversions between wide and narrow strings under the calling thread's C
// locale, number formatting, and length-prefixed byte strings. All of these
// are plain functions of their arguments and the thread's locale; any thread
// may call them at any time.

#include <cstddef>
#include <cstdint>
#include <string>

// Multibyte to wide under the current locale (mbstowcs, which follows the
// thread's locale set by LocaleGuard); a conversion error gives "".
std::wstring widen(const std::string& text);
// Wide to multibyte under the current locale; the whole string is converted
// however many bytes a character takes; a conversion error gives "".
std::string narrow(const std::wstring& text);

// printf-style formats through fmt, so a format that does not suit the value
// cannot crash: null, a bad format or a format giving an empty text uses the
// default. Numbers are written with "." whatever the locale. Results are cut to
// 255 characters (narrow) or 511 (wide); the wide forms widen the format first.
std::string to_string(int32_t value, const char* format = nullptr);    // "%d"
std::string to_string_f(double value, const char* format = nullptr);   // "%.2f"
std::wstring to_wstring(int32_t value, const char* format = nullptr);  // "%d"
std::wstring to_wstring_f(double value, const char* format = nullptr); // "%.2f"

// Pascal-style strings (first byte is the length n) to C strings: copies
// min(n, size - 1) bytes and a terminator; true when the whole string fitted.
// A size of 0 writes nothing and answers false.
bool counted_to_c_string(const uint8_t* counted, char* buffer, size_t size);
// C strings of length L to Pascal-style: a length byte, then min(L, size - 1)
// bytes; true when L < size. Sizes above 256 count as 256, so the length fits
// its byte; a size of 0 writes nothing and answers false.
bool c_to_counted_string(const char* text, uint8_t* buffer, size_t size);
