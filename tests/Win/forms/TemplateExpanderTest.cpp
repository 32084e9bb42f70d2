// The template expander's token and line rules, on template files written
// byte for byte.

#include "Win/forms/TemplateExpander.h"

#include "support/ByteDiff.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using forms::expand_template;
using test_support::TempFolder;

// Both tests that expect output read from this one map. STARS has markers inside its value, so a
// second scan of the output would show up as a replaced NAME. EMPTY is a known key with nothing to
// insert, while NOPE is left out on purpose; both leave no text behind. Keys are matched by case,
// so **name** counts as unknown.
const std::map<std::string, std::string> tokens = {
    {"NAME", "Tray 1"}, {"SIZE", "612"}, {"OFF", "%"}, {"STARS", "a**NAME**b"}, {"EMPTY", ""},
};

TEST(TemplateExpanderTest, TokenAndLineRules) {
    struct Case {
        const char* name;
        std::string templ;
        std::string expected;
    };
    // The rows use this at exactly 2046 characters and again with "yz" added. The 2048 characters
    // of the second row must come out as a line of 2046 and a line "yz", so both sides of the
    // limit are covered.
    const std::string long_line(2046, 'x');
    const Case cases[] = {
        {"two known tokens with text around them", "a **NAME** b **SIZE** c",
         "a Tray 1 b 612 c\r\n"},
        {"two unknown tokens vanish, markers and all", "a **NOPE** b **name** c", "a  b  c\r\n"},
        {"a lone marker at the end is kept", "50 ** 2", "50 ** 2\r\n"},
        {"a lone marker in the middle is kept", "x**y", "x**y\r\n"},
        {"three markers: value, then the rest with the third", "**NAME**tail**rest",
         "Tray 1tail**rest\r\n"},
        {"markers do not overlap: the key of ***NAME** is *NAME", "***NAME**", "\r\n"},
        {"four markers vanish, joining the text", "left****right", "leftright\r\n"},
        {"a value holding markers is not scanned again", "**STARS****SIZE**", "a**NAME**b612\r\n"},
        {"a comment switch at the line start", "**OFF** 0 0 moveto", "% 0 0 moveto\r\n"},
        {"a line of empty values still ends", "**EMPTY****NOPE**", "\r\n"},
        {"an empty template gives one empty line", "", "\r\n"},
        {"a final line end gives one more empty line", "one\ntwo\nthree\n",
         "one\r\ntwo\r\nthree\r\n\r\n"},
        {"no final line end: one line each", "one\ntwo", "one\r\ntwo\r\n"},
        {"a CR before LF belongs to the line end", "one\r\ntwo\r\n", "one\r\ntwo\r\n\r\n"},
        {"a CR elsewhere is text", "a\rb\n", "a\rb\r\n\r\n"},
        {"a token does not span lines", "a **NA\nME** b", "a **NA\r\nME** b\r\n"},
        {"empty lines between stay", "a\n\nb", "a\r\n\r\nb\r\n"},
        {"a line of 2046 characters is one line", long_line + "\n", long_line + "\r\n\r\n"},
        {"a longer line is split after 2046 characters", long_line + "yz\nq",
         long_line + "\r\nyz\r\nq\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        test_support::write_file(folder / "form.txt", c.templ);
        std::ostringstream out;
        EXPECT_TRUE(expand_template(tokens, (folder / "form.txt").string(), out));
        // An empty result means that the two texts are equal; otherwise the failure message shows
        // what first_difference returned.
        EXPECT_EQ(test_support::first_difference(c.expected, out.str()), "");
    }
}

TEST(TemplateExpanderTest, TemplatesAppendToOneStream) {
    TempFolder folder;
    test_support::write_file(folder / "hdr.txt", "%!PS **NAME**");
    test_support::write_file(folder / "page.txt", "**SIZE** showpage");
    std::ostringstream out;
    ASSERT_TRUE(expand_template(tokens, (folder / "hdr.txt").string(), out));
    // The second call brings its own map, so SIZE must come out as 792 and not as the 612 of the
    // shared one. Neither file ends in a line end, yet the page starts on a new line because each
    // expansion ends its last line itself.
    ASSERT_TRUE(expand_template({{"SIZE", "792"}}, (folder / "page.txt").string(), out));
    EXPECT_EQ(out.str(), "%!PS Tray 1\r\n792 showpage\r\n");
}

TEST(TemplateExpanderTest, WhatIsNoTemplateGivesFalseAndWritesNothing) {
    TempFolder folder;
    const std::string cases[] = {(folder / "missing.txt").string(), folder.path().string(), ""};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        std::ostringstream out;
        // Text already in the stream lets the check below notice a failed call that clears the
        // stream as well as one that adds to it.
        out << "before";
        EXPECT_FALSE(expand_template(tokens, path, out));
        EXPECT_EQ(out.str(), "before");
    }
}

} // namespace
