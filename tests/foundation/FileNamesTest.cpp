/*
 * Checks the rules for file names: which characters are illegal, which paths, components and plain
 * names are accepted, and how names are repaired. Two repairs run side by side on the same names
 * because they replace different sets of characters with underscores.
 */
#include "foundation/FileNames.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, IllegalCharacterTexts) {
    EXPECT_EQ(illegal_name_chars_text(false), L"\\/:*?\"<>|");
    EXPECT_EQ(illegal_name_chars_text(true), L"\\  /  :  *  ?  \"  <  >  |");
    EXPECT_EQ(&illegal_name_chars_text(true), &illegal_name_chars_text(true)) << "kept for the run";
}

// A colon passes only after the drive letter: C:\jobs is legal, C:\jobs:x is not. Folder parts are
// checked as well as the last name. U+F022 and U+F027 are refused, U+F028 is accepted.
TEST(FileNames, LegalFileNames) {
    const struct {
        std::wstring path;
        bool legal;
    } cases[] = {
        {L"C:\\jobs\\a.ps", true},     {L"/jobs/a.ps", true},        {L"a b;c.ps", true},
        {L"C:\\jobs\\a?.ps", false},   {L"/jobs/a*.ps", false},      {L"/jobs/a:b.ps", false},
        {L"C:\\jobs:x\\a.ps", false},  {L"/jo:bs/a.ps", false},      {L"/jo|bs/a.ps", false},
        {L"/jobs/a\uF022b.ps", false}, {L"/jobs/a\uF027.ps", false}, {L"/jobs/a\uF028.ps", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.path));
        EXPECT_EQ(is_legal_file_name(c.path), c.legal);
    }
}

// The first repair also replaces semicolons and tabs but keeps U+F020 and U+F027; the second does
// the reverse. So a:b;c becomes a_b_c or a_b;c.
TEST(FileNames, Repairs) {
    const struct {
        std::wstring name, replaced, made_legal;
        bool legal_chars;
    } cases[] = {
        {L"a:b;c", L"a_b_c", L"a_b;c", false},
        {L"a\tb", L"a_b", L"a\tb", true},
        {L"q?\"/\\<>*|", L"q________", L"q________", false},
        {L"mac\uF020\uF027", L"mac\uF020\uF027", L"mac__", false},
        {L"plain name.ps", L"plain name.ps", L"plain name.ps", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name));
        std::wstring replaced = c.name, made = c.name;
        replace_illegal_name_chars(replaced);
        make_legal_file_name(made);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(made, c.made_legal);
        EXPECT_EQ(has_legal_name_chars(c.name), c.legal_chars);
        // Only the second repair promises a name that this check accepts.
        EXPECT_TRUE(has_legal_name_chars(made));
    }
}

// A component must not be empty or begin or end with a space or a dot, though both may stand
// inside. A plain name may be empty, but a hyphen or a dot spoils it.
TEST(FileNames, PathComponentsAndPlainNames) {
    const struct {
        std::wstring component;
        bool legal;
    } components[] = {
        {L"spool", true}, {L"Named Job Sets", true},
        {L"a.b", true},   {L"", false},
        {L" a", false},   {L"a ", false},
        {L".a", false},   {L"a.", false},
        {L"\ta", false},  {L"..", false},
        {L"a:b", false},  {L"a\\b", false},
        {L"a/b", false},  {L"a\"b", false},
        {L"a|b", false},
    };
    for (const auto& c : components) {
        SCOPED_TRACE(platform::to_utf8(c.component));
        EXPECT_EQ(is_legal_path_component(c.component), c.legal);
    }
    EXPECT_TRUE(is_plain_name(L""));
    EXPECT_TRUE(is_plain_name(L"Job Set 12"));
    EXPECT_FALSE(is_plain_name(L"Job-Set"));
    EXPECT_FALSE(is_plain_name(L"a.b"));
}

} // namespace
