/*
 * Checks file name patterns against a table of names. Case is ignored, beyond ASCII too, and the
 * pattern must cover the whole name.
 */
#include "platform/Wildcard.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, MatchesAsWindowsDoes) {
    // The dot is special: "*.*" and "Strings.*" also match names without one, and "*." matches
    // only those. For "abcabd" the star must try again after the first "ab" leads nowhere.
    const struct {
        std::wstring name, pattern;
        bool matches;
    } cases[] = {
        {L"a.hvp", L"*.hvp", true},
        {L"A.HVP", L"*.hvp", true},
        {L"a.hvpx", L"*.hvp", false},
        {L"a.ps", L"*.hvp", false},
        {L"noext", L"*.*", true},
        {L"a.b.c", L"*.*", true},
        {L"Strings.ENGLISH", L"Strings.*", true},
        {L"Strings", L"Strings.*", true},
        {L"Stringsx", L"Strings.*", false},
        {L"noext", L"*.", true},
        {L"a.ps", L"*.", false},
        {L"r 01.ps", L"r ??.ps", true},
        {L"r 1.ps", L"r ??.ps", false},
        {L"\u00c9t\u00e9.ps", L"\u00e9T\u00c9.PS", true},
        {L"abcabd", L"*abd", true},
        {L"", L"*", true},
        {L"x", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name + L" ~ " + c.pattern));
        EXPECT_EQ(platform::matches_wildcard(c.name, c.pattern), c.matches);
    }
}

} // namespace
