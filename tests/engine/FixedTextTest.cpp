// Texts formatted into fixed buffers are cut to fit with their terminator.

#include "engine/FixedText.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedText, ATextIsCutToLeaveRoomForItsTerminator) {
    struct Case {
        const wchar_t* text;
        size_t capacity;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"abcdef", 4, L"abc"}, {L"abc", 4, L"abc"}, {L"abcd", 4, L"abc"},
        {L"abc", 1, L""},       {L"abc", 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        EXPECT_EQ(fit_to_buffer(c.text, c.capacity), c.expected);
    }
}

} // namespace
