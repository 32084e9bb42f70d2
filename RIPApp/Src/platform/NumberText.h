#pragma once
// Numbers in text, as PostScript, PPD and DSC files and the server's own
// fields and texts write them: "." is the decimal point whatever the calling
// thread's locale (std::from_chars, never the C library's locale-bound
// readers), and a number too big for its type is no number, never wrapped.
// No state; any thread.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

inline bool is_number_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The number at the start of text after any blanks, with an optional "+";
// text then goes on after it. Nothing, and text as it was, when no number of
// the type begins there or it does not fit.
template <class T>
std::optional<T> take_number(std::string_view& text) {
    std::string_view rest = text;
    while (!rest.empty() && is_number_blank(rest.front()))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text = rest.substr(size_t(end - rest.data()));
    return value;
}

// The whole text as one number, with blanks around it; nothing otherwise.
template <class T>
std::optional<T> number_of(std::string_view text) {
    const std::optional<T> value = take_number<T>(text);
    while (!text.empty() && is_number_blank(text.front()))
        text.remove_prefix(1);
    return text.empty() ? value : std::nullopt;
}

// The same of wide text (a control's, a catalogue's): no number holds a
// character beyond ASCII.
template <class T>
std::optional<T> number_of(std::wstring_view text) {
    std::string narrow;
    for (const wchar_t c : text) {
        if (c < 0 || c > 0x7F)
            return std::nullopt;
        narrow += char(c);
    }
    return number_of<T>(std::string_view(narrow));
}

} // namespace platform
