/*
 * Pulls two values out of PostScript code by plain text search, without running or parsing it: the
 * first occurrence of a key is found and what follows it is read. Each reader gives an empty or
 * zero value when the key is missing, and copy_cut hands a text over to a fixed-size buffer.
 */
#include "rip/PSMediaCode_private.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t max_media_class = 32;

} // namespace

std::string read_media_class(const char* code) {
    if (code == nullptr)
        return {};
    const char* key = std::strstr(code, "/MediaClass");
    if (key == nullptr)
        return {};
    const std::string_view rest(key);
    const size_t open = rest.find('(');
    if (open == std::string_view::npos)
        return {};
    const size_t close = rest.find(')', open + 1);
    // An unclosed parenthesis takes the rest of the code: both "/MediaClass (Gloss)" and
    // "/MediaClass (Gloss" give "Gloss".
    const std::string_view inside = rest.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                           : close - open - 1);
    return std::string(inside.substr(0, max_media_class));
}

double read_media_weight(const char* code) {
    if (code == nullptr)
        return 0;
    const char* key = std::strstr(code, "/MediaWeight");
    if (key == nullptr)
        return 0;
    // Read with "." as the decimal point whatever the thread's locale.
    const char* number = key + std::strlen("/MediaWeight");
    const char* end = number + std::strlen(number);
    while (number != end && (*number == ' ' || *number == '\t' || *number == '\r' || *number == '\n'))
        ++number;
    // from_chars accepts a minus sign but no leading plus, so the plus is stepped over here.
    if (number != end && *number == '+')
        ++number;
    double weight = 0;
    const auto result = std::from_chars(number, end, weight);
    // Text after the number is ignored, so "90.5 /X" gives 90.5; no digits or a value out of range
    // gives 0.
    return result.ec == std::errc() ? weight : 0;
}

void copy_cut(const std::string& text, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
