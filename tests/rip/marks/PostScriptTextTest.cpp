// Numbers and comment text in the generated PostScript.

#include "rip/marks/PostScriptText.h"

#include <gtest/gtest.h>

namespace {

// The pair 224.5 and 225.5 tells this rounding from rounding to even, which would give 224 for the
// first. A small negative value keeps its sign and prints as "-0".
TEST(PostScriptTextTest, NumbersAreWholePointsWithHalvesAwayFromZero) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},       {206, "206"},    {205.4, "205"},   {205.6, "206"}, {224.5, "225"},
        {225.5, "226"}, {0.5, "1"},      {-0.5, "-1"},     {-10, "-10"},   {-10.5, "-11"},
        {-0.3, "-0"},   {612.49, "612"}, {1e6, "1000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ps_number(c.value)) << c.value;
}

TEST(PostScriptTextTest, CommentTextHasNoLineBreaks) {
    // Each break character becomes one blank, so "\r\n" leaves two. A break left in would end the
    // PostScript comment and let "showpage" run.
    EXPECT_EQ("Title  showpage end", single_line("Title\r\nshowpage\rend"));
    EXPECT_EQ("(kept) as it is", single_line("(kept) as it is"));
}

} // namespace
