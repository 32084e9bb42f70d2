/*
 * Runs tables of paths through the functions that cut, split, join and normalise them as text.
 * Both slash and backslash count as separators in the inputs, and the expected results show which
 * separators survive. Functions that edit their argument get a fresh copy for each case, and the
 * trace names the path that failed.
 */
#include "foundation/PathNames.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace {

// A separator at the very end is passed over, and the cut falls at the one before it: "/a/b/"
// becomes "/a". With no earlier separator, as in "b/", the answer is false and the path stays as
// it was.
TEST(PathNames, StripFileName) {
    const struct {
        std::wstring path;
        bool stripped;
        std::wstring result;
    } cases[] = {
        {L"/a/b.txt", true, L"/a"},  {L"/a/b/", true, L"/a"},     {L"C:\\a\\b.txt", true, L"C:\\a"},
        {L"C:\\a\\", true, L"C:"},   {L"/a\\b.txt", true, L"/a"}, {L"/b.txt", true, L""},
        {L"b.txt", false, L"b.txt"}, {L"b/", false, L"b/"},       {L"", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.path));
        std::wstring path = c.path;
        EXPECT_EQ(strip_file_name(path), c.stripped);
        EXPECT_EQ(path, c.result);
    }
}

// The folder keeps its trailing separator and the extension its dot, so the three parts put
// together give the path back. Only the last dot after the last separator counts: "b.tar.gz"
// splits into "b.tar" and ".gz", while the dot in "/a.d/b" starts no extension.
TEST(PathNames, SplitPathAndFileName) {
    const struct {
        std::wstring path, folder, base, extension;
    } cases[] = {
        {L"/a/b.tar.gz", L"/a/", L"b.tar", L".gz"},
        {L"C:\\a\\b.tar.gz", L"C:\\a\\", L"b.tar", L".gz"},
        {L"/a.d/b", L"/a.d/", L"b", L""},
        {L"b.ps", L"", L"b", L".ps"},
        {L"name", L"", L"name", L""},
        {L"/a/.profile", L"/a/", L"", L".profile"},
        {L"/a/", L"/a/", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.path));
        // Filled beforehand, so a part that split_path leaves alone instead of clearing shows up
        // as "x".
        std::wstring folder = L"x", base = L"x", extension = L"x";
        split_path(c.path, folder, base, extension);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(extension, c.extension);
        EXPECT_EQ(get_file_name(c.path), c.base + c.extension);
    }
}

// A separator or dot is added only where the parts lack one, and an empty folder or extension
// brings none with it.
TEST(PathNames, Joining) {
    const struct {
        std::wstring folder, base, extension, made;
    } cases[] = {
        {L"/a", L"b", L"ps", L"/a/b.ps"},
        {L"/a/", L"b", L".ps", L"/a/b.ps"},
        {L"C:\\a\\", L"b", L"ps", L"C:\\a\\b.ps"},
        {L"", L"b", L"", L"b"},
        {L"/a", L"b", L"", L"/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.made));
        EXPECT_EQ(make_path(c.folder, c.base, c.extension), c.made);
    }

    const struct {
        std::wstring path, name, joined;
    } appends[] = {
        {L"/a", L"b", L"/a/b"}, {L"/a/", L"b", L"/a/b"}, {L"C:\\a\\", L"b", L"C:\\a\\b"},
        {L"", L"b", L"b"},      {L"/", L"b", L"/b"},
    };
    for (const auto& c : appends) {
        SCOPED_TRACE(platform::to_utf8(c.joined));
        std::wstring path = c.path;
        append_to_path(path, c.name);
        EXPECT_EQ(path, c.joined);
    }
}

// Unlike get_file_name, which gives nothing for a path ending in a separator, this names the
// folder before it. A path that is only a separator comes back whole.
TEST(PathNames, LastComponent) {
    const struct {
        std::wstring path, last;
    } cases[] = {
        {L"/a/b/", L"b"}, {L"C:\\a\\b\\", L"b"}, {L"/a/b", L"b"}, {L"b", L"b"},
        {L"b/", L"b"},    {L"/", L"/"},          {L"x", L"x"},    {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.path));
        EXPECT_EQ(get_last_component(c.path), c.last);
    }
}

// A colon separates components and a leading pair of colons goes up one folder, so "::Shared:x"
// becomes "../Shared/x". Slashes and spaces pass unchanged.
TEST(PathNames, TheServersOwnNotation) {
    const struct {
        std::wstring relative, normalised;
    } cases[] = {
        {L"Profiles:Output", L"Profiles/Output"},
        {L"::Shared:x", L"../Shared/x"},
        {L"::Color:ColorTargetAdjustments", L"../Color/ColorTargetAdjustments"},
        {L"psfs:CMYKControlScales", L"psfs/CMYKControlScales"},
        {L"Named Job Sets", L"Named Job Sets"},
        {L"VEK/Cached Links", L"VEK/Cached Links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.relative));
        EXPECT_EQ(normalise_relative_path(c.relative), c.normalised);
        // The base has no trailing separator, so the append must supply it; a ".." stays in the
        // text and is not resolved.
        std::wstring base = L"/opt/varonyx";
        append_relative_path(base, c.relative);
        EXPECT_EQ(base, L"/opt/varonyx/" + c.normalised);
    }
}

// Despite its name, has_backslash also answers true for a forward slash. Null is accepted by both
// functions and counts as an empty path.
TEST(PathNames, Separators) {
    EXPECT_TRUE(has_backslash(L"a\\b"));
    EXPECT_TRUE(has_backslash(L"a/b"));
    EXPECT_FALSE(has_backslash(L"ab"));
    EXPECT_FALSE(has_backslash(nullptr));
    EXPECT_EQ(to_wstring_path(nullptr), L"");
    EXPECT_EQ(to_wstring_path(L"/a"), L"/a");
}

} // namespace
