// The names a spool file takes from outside never leave its folder.

#include "engine/SpoolFileName.h"

#include "foundation/osl_exception.h"

#include <gtest/gtest.h>

namespace {

// A path is cut to what follows its last slash or backslash, the extension goes, and characters
// such as * ? : or a tab turn into underscores: C:\In\report.eps gives report.
TEST(SpoolFileName, AStreamsNameIsTheBaseNameOfAPathRepaired) {
    struct Case {
        const wchar_t* name;
        const wchar_t* spool_name;
    } cases[] = {
        {L"net job", L"net job"},
        {L"../../etc/passwd", L"passwd"},
        {L"C:\\In\\report.eps", L"report"},
        {L"a*b?c\"d<e>f|g.ps", L"a_b_c_d_e_f_g"},
        {L"tab\tname", L"tab_name"},
        {L"line\nbreak", L"line_break"},
        {L"..", L"42"},
        {L".", L"42"},
        {L"dir/", L"42"},
        {L"", L"42"},
        {L" . ", L"42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << testing::PrintToString(std::wstring(c.name)));
        // The number 42 becomes the name when nothing usable is left, as with dir/, whose base
        // name is empty, or a lone dot between spaces.
        EXPECT_EQ(spool_name_from_stream(c.name, 42), c.spool_name);
    }
}

// Unlike a stream's name, a title is not cut at separators: ..\..\x becomes the single name
// .._.._x, and the .2 of v1.2 stays. With no number to fall back on, an unusable title gives an
// empty string.
TEST(SpoolFileName, ATitleIsRepairedWholeOrGivesNoName) {
    struct Case {
        const wchar_t* title;
        const wchar_t* spool_name;
    } cases[] = {
        {L"Quarterly: Q1/Q2", L"Quarterly_ Q1_Q2"},
        {L"..\\..\\x", L".._.._x"},
        {L"Report v1.2", L"Report v1.2"},
        {L"", L""},
        {L"..", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "title " << testing::PrintToString(std::wstring(c.title)));
        EXPECT_EQ(spool_name_from_title(c.title), c.spool_name);
    }
}

TEST(SpoolFileName, ThePathLiesDirectlyInsideTheFolder) {
    EXPECT_EQ(spool_file_path(L"/spool/", L"report", L".ps"), L"/spool/report.ps");
    EXPECT_EQ(spool_file_path(L"/spool", L"report", L".ps"), L"/spool/report.ps");
    // Nothing is repaired at this step: an empty name, a dot name or one holding either separator
    // throws.
    for (const wchar_t* name : {L"", L".", L"..", L"a/b", L"a\\b"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_THROW((void)spool_file_path(L"/spool", name, L".ps"), osl_logic_error);
    }
}

} // namespace
