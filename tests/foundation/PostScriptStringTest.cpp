// The one escaping of text put into PostScript strings, which forms, marks,
// the interpreter host and the interpreter plug-in all write through.

#include "foundation/PostScriptString.h"

#include <gtest/gtest.h>

namespace {

TEST(PostScriptStringTest, EscapesWhatCouldEndTheStringOrReachTheInterpreterRaw) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain text passes", "Tray 1 A4", "Tray 1 A4"},
        {"parentheses", "a) show (b", "a\\) show \\(b"},
        {"unbalanced parentheses", "unbalanced) show (", "unbalanced\\) show \\("},
        {"backslash first, so escapes cannot be forged", "\\) x", "\\\\\\) x"},
        {"a path with backslashes", "C:\\Jobs\\a.ps", "C:\\\\Jobs\\\\a.ps"},
        {"line ends and tab", "a\r\n\tb", "a\\015\\012\\011b"},
        {"text with line breaks stays on one line", "two\r\nlines\n", "two\\015\\012lines\\012"},
        {"zero, escape and delete", std::string("\0\x1b\x7f", 3), "\\000\\033\\177"},
        {"8-bit text passes", "caf\xe9", "caf\xe9"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escape_postscript_string(c.text), c.expected);
    }
}

} // namespace
