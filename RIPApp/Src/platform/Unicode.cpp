/*
 * Converts text between wide strings, with one code point per wchar_t, and UTF-16 or UTF-8, and
 * folds case for comparing names. The encoders replace each invalid code point before writing it,
 * so their output is well formed; the decoders put U+FFFD where the input breaks and go on. Byte
 * order is a separate step on whole UTF-16 units, so stored bytes pass through utf16_from_bytes
 * and then from_utf16.
 */
#include "Unicode.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace platform {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

char32_t valid_or_replacement(char32_t c) {
    return (c > 0x10FFFF || is_surrogate(c)) ? replacement : c;
}

// Expects a valid code point. The lead byte shows the length and each later byte carries six bits:
// U+20AC gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The C.UTF-8 locale, made once, for case folding that does not depend on the
// locale of the thread that asks.
locale_t utf8_locale() {
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        // Without C.UTF-8 on the system, the "C" locale still folds ASCII letters.
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

} // namespace

std::u16string to_utf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const char32_t c = valid_or_replacement(static_cast<char32_t>(wc));
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Taking off 0x10000 leaves 20 bits, ten for each half: U+1F600 gives v = 0xF600 and
            // the pair D83D DE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::wstring from_utf16(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A high surrogate counts only with a low one right behind it. A lone half, also at the
        // end of the text, becomes one U+FFFD, and the next unit is read afresh.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out += static_cast<wchar_t>(c);
            ++i;
        } else if (is_surrogate(u)) {
            out += static_cast<wchar_t>(replacement);
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::string to_utf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
        append_utf8(out, valid_or_replacement(static_cast<char32_t>(wc)));
    return out;
}

std::wstring from_utf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes. Anything below it is an overlong form, so
        // C0 80 becomes U+FFFD and not U+0000.
        char32_t min = 0;
        if (b0 < 0x80) {
            out += static_cast<wchar_t>(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, c = b0 & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of F8 or above, costs one byte.
            out += static_cast<wchar_t>(replacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!ok || c < min) {
            // One mark stands for all bytes read so far: E2 82 41 gives U+FFFD and then "A".
            out += static_cast<wchar_t>(replacement);
            i = j; // a bad continuation byte starts the next sequence
            continue;
        }
        // Encoded surrogates and four-byte values above U+10FFFF pass the length test, so they are
        // caught here.
        out += static_cast<wchar_t>(valid_or_replacement(c));
        i = j;
    }
    return out;
}

// Splits units by arithmetic, so the machine's own byte order does not matter: "A" becomes 41 00
// or 00 41. No byte-order mark is added.
std::string utf16_to_bytes(std::u16string_view units, ByteOrder order) {
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        if (order == ByteOrder::little_endian) {
            out += lo;
            out += hi;
        } else {
            out += hi;
            out += lo;
        }
    }
    return out;
}

std::u16string utf16_from_bytes(std::span<const uint8_t> bytes, ByteOrder order) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t a = bytes[i];
        const char16_t b = bytes[i + 1];
        out += order == ByteOrder::little_endian ? static_cast<char16_t>(a | (b << 8))
                                                 : static_cast<char16_t>((a << 8) | b);
    }
    return out;
}

// Folds to upper case one character at a time, so the length never changes and no letter expands
// into two.
std::wstring fold_case(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out)
        c = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), utf8_locale()));
    return out;
}

// Agrees with comparing two fold_case results, but builds no strings; since folding keeps the
// length, different sizes cannot match.
bool equal_no_case(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (towupper_l(static_cast<wint_t>(a[i]), utf8_locale()) !=
            towupper_l(static_cast<wint_t>(b[i]), utf8_locale()))
            return false;
    return true;
}

} // namespace platform
