/*
 * Builds PostScript fragments as strings and keeps no state between calls.
 */
#include "rip/marks/PostScriptText.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>

std::string ps_number(double value) {
    // std::round takes halves away from zero; the rounded value is whole, so
    // "%1.0f" then writes it without rounding again.
    return fmt::sprintf("%1.0f", std::round(value));
}

std::string single_line(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Both characters of a CR LF pair become blanks, so the text keeps its length.
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

std::string select_latin1_font(std::string_view font, int size) {
    // Doubled braces are fmt's escape for single ones in the output. The PostScript loop copies
    // the font's entries except FID, since definefont gives the new font its own.
    return fmt::format("/{0} findfont\n"
                       "dup length dict begin\n"
                       "{{ 1 index /FID ne\n"
                       "{{ def}}\n"
                       "{{pop pop}}\n"
                       "ifelse\n"
                       "}} forall\n"
                       "/Encoding ISOLatin1Encoding def\n"
                       "currentdict\n"
                       "end\n"
                       "/{0}-ISOLatin1 exch definefont pop\n"
                       "/{0}-ISOLatin1 findfont {1} scalefont setfont\n",
                       font, size);
}
