#include "DeclaredSpotColours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* input;
    bool declared;
};

// Each job's input fed whole, and cut in two at every byte, since the pieces
// a job comes in may cut a line anywhere.
TEST(DeclaredSpotColoursTest, TellsADeclarationWhereverThePiecesCutTheLines) {
    const Case cases[] = {
        {"%!PS\n%%DocumentCustomColors: (Reflex Blue)\n%%EndComments\n", true},
        {"%!PS\r%%DocumentCustomColors: (Reflex Blue)\r%%EndComments\r", true},
        {"%!PS\r\n%%DocumentCustomColors:\r\n%%+ (Warm Red)\r\n", true},
        {"%!PS\n%%DocumentCustomColors:\n%%+ (Warm Red)\n", true},
        {"%!PS\n%%DocumentCustomColors: (atend)\n%%EndComments\n", false},
        {"%!PS\n%%DocumentCustomColors:\n%%EndComments\n%%+ (Warm Red)\n", false},
        // Only a line's start makes a comment.
        {"%!PS\nx%%DocumentCustomColors: (Reflex Blue)\n", false},
        {"%!PS\n0 0 moveto %%DocumentCustomColors: (Reflex Blue)\n", false},
        {"%!PS\nffffffffffffffffffffffffffffffff\n%%+ (Warm Red)\n", false},
        // A declaration after image data counts once its line has ended.
        {"%!PS\n00ff00ff00ff00ff00ff00ff00ff00ff00ff\n%%DocumentCustomColors: (A)", false},
        {"%!PS\n00ff00ff00ff00ff00ff00ff00ff00ff00ff\n%%DocumentCustomColors: (A)\n", true},
    };
    for (const Case& c : cases) {
        const std::string input = c.input;
        for (size_t cut = 0; cut <= input.size(); ++cut) {
            gs_rip::DeclaredSpotColours spots;
            spots.scan(std::string_view(input).substr(0, cut));
            EXPECT_EQ(spots.scan(std::string_view(input).substr(cut)), c.declared)
                << input << " cut at " << cut;
        }
    }
}

} // namespace
