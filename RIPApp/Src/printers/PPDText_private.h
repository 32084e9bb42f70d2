#pragma once
// The text operations the PPD reader builds its lines from: blanks, splits,
// quoted values and translations. Nothing outside printers/ includes this.
//
// A split at a character gives the text before its first occurrence and the
// text after it; when the character does not occur the first part is the
// whole text and the second is either the whole text too (copy) or empty.

#include <string>
#include <string_view>

namespace ppd_text {

// Spaces and tabs separate the words of a PPD line.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_leading(std::string_view text);
std::string_view trim_trailing(std::string_view text);
inline std::string_view trim(std::string_view text) { return trim_trailing(trim_leading(text)); }

enum class Missing { copy, empty };

struct Split {
    std::string_view first;
    std::string_view second;
};

Split split_at(std::string_view text, char c, Missing missing);
// At the first blank; the second part starts after the run of blanks there.
Split split_at_blank(std::string_view text, Missing missing);

// The bytes between the first and the last double quote; empty when the text
// holds fewer than two.
std::string quoted_value(std::string_view text);

// A translation string as the user reads it: its hexadecimal substrings
// ("<3A>") decoded, then widened under the thread's locale; bytes that are
// not text there are taken as ISO Latin-1, the PPD files' own encoding.
std::wstring translation(std::string_view text);

} // namespace ppd_text
