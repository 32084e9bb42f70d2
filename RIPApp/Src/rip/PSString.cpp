/*
 * Decodes a PostScript string literal in one pass, counting parenthesis depth to find its end and
 * resolving backslash escapes on the way.
 */
#include "rip/PSString.h"

namespace {

char escaped(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    default:
        return c;
    }
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string unescape_ps_string(const std::string& text) {
    if (text.empty() || text[0] != '(')
        return text;
    std::string result;
    int depth = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Depth starts at 1 for the opening parenthesis, so text after its match is ignored.
            if (--depth == 0)
                break;
        } else if (c == '\\') {
            if (i + 1 >= text.size())
                break;
            // Stepping past the escaped character keeps \( and \) out of the depth count.
            const char next = text[++i];
            // A digit takes the two characters after it, whatever they are.
            if (is_digit(next) && i + 2 < text.size()) {
                // \101 gives 64 + 0 + 1 = 65, 'A'; \501 gives 321, which the mask cuts to 65.
                const int code = (next - '0') * 64 + (text[i + 1] - '0') * 8 + (text[i + 2] - '0');
                result += static_cast<char>(code & 0xFF);
                i += 2;
            } else {
                result += escaped(next);
            }
        } else {
            result += c;
        }
    }
    return result;
}
