#include "printers/PPDText_private.h"

#include "foundation/StringConversion.h"

#include <algorithm>

namespace ppd_text {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of a hexadecimal substring's inside ("3A 2C"), or nothing when it
// holds anything but digit pairs and blanks.
bool decode_hex(std::string_view inside, std::string& out) {
    std::string bytes;
    int high = -1;
    for (const char c : inside) {
        if (is_blank(c))
            continue;
        const int digit = hex_digit(c);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high << 4 | digit);
            high = -1;
        }
    }
    if (high >= 0 || bytes.empty())
        return false;
    out += bytes;
    return true;
}

std::string decode_hex_substrings(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        if (open == std::string_view::npos)
            break;
        out.append(text.substr(at, open - at));
        const size_t close = text.find('>', open + 1);
        if (close != std::string_view::npos && decode_hex(text.substr(open + 1, close - open - 1), out)) {
            at = close + 1;
        } else {
            out += '<';
            at = open + 1;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

} // namespace

std::string_view trim_leading(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), is_blank);
    return text.substr(static_cast<size_t>(first - text.begin()));
}

std::string_view trim_trailing(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && is_blank(text[n - 1]))
        --n;
    return text.substr(0, n);
}

Split split_at(std::string_view text, char c, Missing missing) {
    const size_t at = text.find(c);
    if (at == std::string_view::npos)
        return {text, missing == Missing::copy ? text : std::string_view()};
    return {text.substr(0, at), text.substr(at + 1)};
}

Split split_at_blank(std::string_view text, Missing missing) {
    const auto blank = std::find_if(text.begin(), text.end(), is_blank);
    if (blank == text.end())
        return {text, missing == Missing::copy ? text : std::string_view()};
    const size_t at = static_cast<size_t>(blank - text.begin());
    return {text.substr(0, at), trim_leading(text.substr(at))};
}

std::string quoted_value(std::string_view text) {
    const size_t first = text.find('"');
    const size_t last = text.rfind('"');
    if (first == std::string_view::npos || last == first)
        return {};
    return std::string(text.substr(first + 1, last - first - 1));
}

std::wstring translation(std::string_view text) {
    const std::string bytes = decode_hex_substrings(text);
    std::wstring wide = widen(bytes);
    if (wide.empty() && !bytes.empty())
        for (const char c : bytes)
            wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

} // namespace ppd_text
