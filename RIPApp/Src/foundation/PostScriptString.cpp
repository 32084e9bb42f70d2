/*
 * Escapes a text for a PostScript string in one pass, byte by byte.
 */
#include "foundation/PostScriptString.h"

std::string escape_postscript_string(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            escaped += '\\';
            // Three digits every time, so that a digit following in the text stays separate: 10
            // gives \012, 127 gives \177.
            escaped += static_cast<char>('0' + (byte >> 6));
            escaped += static_cast<char>('0' + ((byte >> 3) & 7));
            escaped += static_cast<char>('0' + (byte & 7));
        } else {
            escaped += c;
        }
    }
    return escaped;
}
