/*
 * Checks how errno values become Windows error codes and how those codes become message texts,
 * which end in a full stop, a carriage return and a line feed.
 */
#include "platform/Win32Error.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

TEST(Win32Error, ErrnoMapsToTheCodesTheServerReports) {
    const struct {
        int err;
        uint32_t code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOSPC, ERROR_DISK_FULL},
        {ENOTDIR, ERROR_DIRECTORY},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(error_from_errno(c.err), c.code);
    }
}

TEST(Win32Error, UnmappedErrnoKeepsItsNumberAndText) {
    const uint32_t code = error_from_errno(ECONNREFUSED);
    // An errno without a Windows counterpart is kept in the low bits under the application bit, so
    // system_error_text can recover it and give the system's own text.
    EXPECT_EQ(code, APPLICATION_ERROR_BIT | ECONNREFUSED);
    EXPECT_EQ(system_error_text(code), L"Connection refused.\r\n");
}

TEST(Win32Error, TextsEndLikeTheMessageTable) {
    EXPECT_EQ(system_error_text(ERROR_FILE_NOT_FOUND),
              L"The system cannot find the file specified.\r\n");
    EXPECT_EQ(system_error_text(ERROR_SHARING_VIOLATION),
              L"The process cannot access the file because it is being used by another "
              L"process.\r\n");
    // A code with no known text gives an empty string, without even the line end.
    EXPECT_EQ(system_error_text(99999), L"");
}

} // namespace
