/*
 * Feeds each table row's text to unescape_ps_string as its own parameterised test and compares the
 * result with the row's expected text, covering escapes, nested parentheses and strings cut short.
 */
#include "rip/PSString.h"

#include <gtest/gtest.h>

namespace {

struct UnescapeCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    std::string text;
    std::string expected;
};

// Octal codes keep their low eight bits: \777 is 511, which gives 255. The digit row computes 1*64
// + 49*8 + 50 = 506, which gives 250.
const UnescapeCase unescape_cases[] = {
    {"NotAString", "report.ps", "report.ps"},
    {"Empty", "", ""},
    {"Plain", "(Quarterly: Q1/Q2)", "Quarterly: Q1/Q2"},
    {"EscapedParentheses", "(a\\(b\\)c)", "a(b)c"},
    {"NestedParenthesesDropped", "(a(b)c)", "abc"},
    {"OctalCode", "(\\101BC)", "ABC"},
    {"OctalCodeModulo256", "(\\777)", "\xFF"},
    {"DigitTakesAnyTwoCharacters", "(\\1ab)",
     std::string(1, char((1 * 64 + ('a' - '0') * 8 + ('b' - '0')) & 0xFF))},
    {"DigitWithTooFewCharactersAfterIt", "(\\12", "12"},
    {"ControlEscapes", "(\\n\\r\\t\\b\\f)", "\n\r\t\b\f"},
    {"OtherEscapesStandForThemselves", "(\\\\\\q)", "\\q"},
    {"BackslashLast", "(ab\\", "ab"},
    {"NeverClosed", "(open", "open"},
    {"TextAfterTheStringIgnored", "(Bud Northern) (Mark Anderson Design)", "Bud Northern"},
    {"LineEndKept", "(two\\nlines)", "two\nlines"},
};

class UnescapePSString : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapePSString, GivesTheStringsText) {
    EXPECT_EQ(unescape_ps_string(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UnescapePSString, ::testing::ValuesIn(unescape_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
