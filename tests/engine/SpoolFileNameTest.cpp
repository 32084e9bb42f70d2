// A stream's name becomes a spool file name that never leaves its folder.

#include "engine/SpoolFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(SpoolFileName, OnlyTheLastComponentRepairedInsideTheFolder) {
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {L"net job", L"/spool/net job - 00000042.ps"},
        {L"../../etc/passwd", L"/spool/passwd - 00000042.ps"},
        {L"C:\\Users\\x\\report.ps", L"/spool/report.ps - 00000042.ps"},
        {L"a*b?c\"d<e>f|g", L"/spool/a_b_c_d_e_f_g - 00000042.ps"},
        {L"tab\tname", L"/spool/tab_name - 00000042.ps"},
        {L"..", L"/spool/Job - 00000042.ps"},
        {L"dir/", L"/spool/Job - 00000042.ps"},
        {L"", L"/spool/Job - 00000042.ps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(make_spool_file_path(L"/spool/", c.name, 42), c.path);
        EXPECT_EQ(make_spool_file_path(L"/spool", c.name, 42), c.path);
    }
}

} // namespace
