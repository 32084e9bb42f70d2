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
inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_leading(std::string_view text);
std::string_view trim_trailing(std::string_view text);
inline std::string_view trim(std::string_view text) {
    return trim_trailing(trim_leading(text));
}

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

// Translation strings as the user reads them, in the encoding the file
// declares with *LanguageEncoding: hexadecimal substrings ("<3A>") decoded,
// then the bytes converted from that encoding; a byte sequence that is not
// text there becomes U+FFFD. A file that declares none, "None" or one this
// table lacks has its texts widened under the thread's locale, bytes that are
// not text there taken as ISO Latin-1. One object per read: not shared
// between threads.
class TranslationDecoder {
public:
    // The value of the file's *LanguageEncoding line, "" when it has none.
    explicit TranslationDecoder(std::string_view encoding);
    ~TranslationDecoder();
    TranslationDecoder(const TranslationDecoder&) = delete;
    TranslationDecoder& operator=(const TranslationDecoder&) = delete;

    // False for a declared encoding that is not in the table.
    bool known() const { return known_; }
    std::wstring operator()(std::string_view text) const;

private:
    void* converter_ = nullptr; // iconv_t, null for the locale's rule
    bool known_ = true;
};

// The value of the first line that begins with "*LanguageEncoding:", blanks
// trimmed; "" when there is none.
std::string_view declared_encoding(std::string_view bytes);

} // namespace ppd_text
