/*
 * Checks the exception family: how osl_sys_error builds its message from a system error code and a
 * context, and which base types catch which exceptions. The message is composed from the system's
 * text for the code, so the cases first fix the composing alone and then the whole path from code
 * to what().
 */
#include "foundation/osl_exception.h"

#include "platform/Win32Error.h"

#include <gtest/gtest.h>

namespace {

// The text is cut at the first carriage return or line feed, and the context follows in brackets.
// The space before the bracket stays even when the system text is empty, which gives " (SF-4)".
TEST(OslSysError, MessageIsTheFirstLineOfTheSystemTextWithTheContext) {
    const struct {
        const char* name;
        std::wstring system_text;
        const wchar_t* context;
        std::wstring expected;
    } cases[] = {
        {"null_context", L"Access is denied.\r\n", nullptr, L"Access is denied."},
        {"with_context", L"Access is denied.\r\n", L"FS-3", L"Access is denied. (FS-3)"},
        {"several_lines", L"First line.\r\nSecond line.\r\n", L"FS-1", L"First line. (FS-1)"},
        {"line_feed_only", L"First.\nSecond.", nullptr, L"First."},
        {"empty_system_text", L"", L"SF-4", L" (SF-4)"},
        {"empty_everything", L"", nullptr, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(osl_sys_error::compose_message(c.system_text, c.context), c.expected);
    }
}

TEST(OslSysError, BuiltFromTheCodesTable) {
    const osl_sys_error sharing(platform::ERROR_SHARING_VIOLATION, L"FS-3");
    EXPECT_EQ(sharing.what(), L"The process cannot access the file because it is being used by "
                              L"another process. (FS-3)");
    EXPECT_EQ(sharing.code(), platform::ERROR_SHARING_VIOLATION);

    // A code without a system text still yields a message, made of the context alone, so the call
    // site is not lost.
    const osl_sys_error unknown(0x0FFFFFFF, L"SF-4");
    EXPECT_EQ(unknown.what(), L" (SF-4)");
    EXPECT_EQ(osl_sys_error(platform::ERROR_FILE_NOT_FOUND, nullptr).what(),
              L"The system cannot find the file specified.");
}

TEST(OslSysError, ACopyKeepsMessageAndCode) {
    const osl_sys_error original(platform::ERROR_DISK_FULL, L"SF-5");
    const osl_sys_error copy(original);
    EXPECT_EQ(copy.what(), original.what());
    EXPECT_EQ(copy.code(), platform::ERROR_DISK_FULL);
}

TEST(OslException, WhatReturnsACopy) {
    const osl_logic_error e(L"EventGroup::set : invalid event index");
    std::wstring text = e.what();
    text[0] = L'X';
    EXPECT_EQ(e.what(), L"EventGroup::set : invalid event index");
}

// The throw copies the object with its static type Thrown, so the answer depends only on whether
// Caught is that type or one of its bases.
template <class Caught, class Thrown>
bool caught_as(const Thrown& thrown) {
    try {
        throw thrown;
    } catch (const Caught&) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST(OslException, TheFamilyIsCaughtByItsBases) {
    EXPECT_TRUE(caught_as<osl_runtime_error>(osl_bad_file_error(L"JPEG")));
    EXPECT_FALSE(caught_as<osl_logic_error>(osl_bad_file_error(L"JPEG")));
    EXPECT_FALSE(caught_as<osl_runtime_error>(osl_logic_error(L"x")));
    EXPECT_TRUE(caught_as<osl_exception>(osl_logic_error(L"x")));
    EXPECT_TRUE(caught_as<osl_exception>(osl_runtime_error(L"x")));
    EXPECT_TRUE(caught_as<osl_exception>(osl_bad_file_error(L"x")));
    EXPECT_TRUE(caught_as<osl_exception>(osl_sys_error(2, nullptr)));

    try {
        // Catching by reference avoids slicing.
        throw osl_bad_file_error(L"FreeHand");
    } catch (const osl_exception& e) {
        EXPECT_EQ(e.what(), L"FreeHand") << "the text survives catching by the root";
    }
}

} // namespace
