/*
 * Cuts PPD lines into their parts and turns translation strings into wide text. The trims and
 * splits return views into the caller's bytes, which must outlive them, while quoted_value and the
 * decoder return strings of their own. A decoder chooses its converter once, when it is built;
 * each call first turns hexadecimal substrings into bytes and only then converts the whole run,
 * because one character's bytes may be spread over several substrings.
 */
#include "printers/PPDText_private.h"

#include "foundation/StringConversion.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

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
    // The first digit of a pair, or -1 between pairs. Blanks are skipped even inside a pair: for
    // "3A" the 3 waits here, then A gives 3 << 4 | 10, the byte 0x3A.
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
    // An odd digit count or an empty substring fails. The bytes were gathered apart, so out is
    // still as it was.
    if (high >= 0 || bytes.empty())
        return false;
    out += bytes;
    return true;
}

// A "<" that opens no valid substring is kept as plain text and the search goes on right after it,
// so a later one still counts: "<x<3A>" gives "<x:".
std::string decode_hex_substrings(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        if (open == std::string_view::npos)
            break;
        out.append(text.substr(at, open - at));
        const size_t close = text.find('>', open + 1);
        if (close != std::string_view::npos &&
            decode_hex(text.substr(open + 1, close - open - 1), out)) {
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
    // With no quote both searches give npos; with a single one they meet at the same place. Quotes
    // between the outer two stay in the value.
    if (first == std::string_view::npos || last == first)
        return {};
    return std::string(text.substr(first + 1, last - first - 1));
}

namespace {

struct LanguageEncoding {
    std::string_view name;  // as *LanguageEncoding gives it
    const char* iconv_name; // null: the thread's locale
};

// The encodings the PPD format names, and the names files use for them.
// wchar_t holds UTF-32 here, which iconv writes as "WCHAR_T".
constexpr LanguageEncoding language_encodings[] = {
    {"None", nullptr},
    {"ISOLatin1", "ISO-8859-1"},
    {"ISOLatin2", "ISO-8859-2"},
    {"ISOLatin5", "ISO-8859-9"},
    {"WindowsANSI", "CP1252"},
    {"MacStandard", "MACINTOSH"},
    // Japanese PPDs are written on Windows: Shift-JIS with its Windows
    // additions, which CP932 holds.
    {"JIS83-RKSJ", "CP932"},
    {"Shift-JIS", "CP932"},
    {"ShiftJIS", "CP932"},
    {"UTF-8", "UTF-8"},
    {"Unicode", "UTF-8"},
};

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

TranslationDecoder::TranslationDecoder(std::string_view encoding) {
    if (encoding.empty())
        return;
    const auto entry = std::find_if(std::begin(language_encodings), std::end(language_encodings),
                                    [&](const LanguageEncoding& e) { return e.name == encoding; });
    if (entry == std::end(language_encodings)) {
        known_ = false;
        return;
    }
    if (entry->iconv_name == nullptr)
        return;
    const iconv_t converter = iconv_open("WCHAR_T", entry->iconv_name);
    // If iconv lacks the encoding, converter_ stays null and the locale's rule applies, though
    // known() still answers true: it speaks only of the table.
    if (converter != reinterpret_cast<iconv_t>(-1))
        converter_ = converter;
}

TranslationDecoder::~TranslationDecoder() {
    if (converter_ != nullptr)
        iconv_close(static_cast<iconv_t>(converter_));
}

std::wstring TranslationDecoder::operator()(std::string_view text) const {
    std::string bytes = decode_hex_substrings(text);
    if (converter_ == nullptr) {
        std::wstring wide = widen(bytes);
        // An empty result for bytes that are not empty is taken as a failed conversion. The step
        // through unsigned char keeps 0xE9 at U+00E9 where char is signed.
        if (wide.empty() && !bytes.empty())
            for (const char c : bytes)
                wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return wide;
    }
    const iconv_t converter = static_cast<iconv_t>(converter_);
    // Back to the initial shift state, so nothing left by an earlier text affects this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::wstring wide;
    char* in = bytes.data();
    size_t in_left = bytes.size();
    wchar_t buffer[256];
    while (in_left > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        size_t out_left = sizeof buffer;
        const size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        wide.append(buffer, static_cast<size_t>(reinterpret_cast<wchar_t*>(out) - buffer));
        // E2BIG only means that the buffer is full: a text of 300 wide characters needs a second
        // round. iconv has already moved in and in_left past what it converted.
        if (done != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // A sequence that is not text in the encoding, or one cut short.
        wide += L'\uFFFD';
        // Passing over one byte guarantees progress, and the bytes after it get a fresh try.
        ++in;
        --in_left;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return wide;
}

std::string_view declared_encoding(std::string_view bytes) {
    constexpr std::string_view keyword = "*LanguageEncoding:";
    for (size_t at = bytes.find(keyword); at != std::string_view::npos;
         at = bytes.find(keyword, at + 1)) {
        // The keyword counts only at the start of a line, after CR or LF or at the very first
        // byte; inside a comment or a value it is passed over.
        if (at > 0 && !is_line_end(bytes[at - 1]))
            continue;
        size_t end = at + keyword.size();
        while (end < bytes.size() && !is_line_end(bytes[end]))
            ++end;
        return trim(bytes.substr(at + keyword.size(), end - at - keyword.size()));
    }
    return {};
}

} // namespace ppd_text
