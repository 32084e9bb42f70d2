/*
 * Translates errno values into Win32 error codes, and codes into message text, by searching two
 * constant tables from the top. An errno without a row is not lost: it travels inside the code,
 * marked by APPLICATION_ERROR_BIT, and system_error_text takes it out again and asks the C library
 * for its text. A code that fits neither way gives an empty string.
 */
#include "Win32Error.h"

#include "Unicode.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

struct ErrnoMapping {
    int err;
    uint32_t code;
};

// Several errnos share a code, so the mapping cannot be reversed: EPERM, EACCES and EISDIR all
// become ERROR_ACCESS_DENIED. The first match wins, so a second row for the same errno would have
// no effect. ENOENT does not tell a missing file from a missing folder, so it gives
// ERROR_FILE_NOT_FOUND for both.
constexpr std::array errno_table{
    ErrnoMapping{EPERM, ERROR_ACCESS_DENIED},
    ErrnoMapping{ENOENT, ERROR_FILE_NOT_FOUND},
    ErrnoMapping{EIO, ERROR_IO_DEVICE},
    ErrnoMapping{ENXIO, ERROR_NOT_READY},
    ErrnoMapping{EBADF, ERROR_INVALID_HANDLE},
    ErrnoMapping{EAGAIN, ERROR_LOCK_VIOLATION},
    ErrnoMapping{ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    ErrnoMapping{EACCES, ERROR_ACCESS_DENIED},
    ErrnoMapping{EBUSY, ERROR_BUSY},
    ErrnoMapping{EEXIST, ERROR_ALREADY_EXISTS},
    ErrnoMapping{EXDEV, ERROR_NOT_SAME_DEVICE},
    ErrnoMapping{ENODEV, ERROR_NOT_READY},
    ErrnoMapping{ENOTDIR, ERROR_DIRECTORY},
    ErrnoMapping{EISDIR, ERROR_ACCESS_DENIED},
    ErrnoMapping{EINVAL, ERROR_INVALID_PARAMETER},
    ErrnoMapping{ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    ErrnoMapping{EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    ErrnoMapping{ETXTBSY, ERROR_SHARING_VIOLATION},
    ErrnoMapping{EFBIG, ERROR_DISK_FULL},
    ErrnoMapping{ENOSPC, ERROR_DISK_FULL},
    ErrnoMapping{ESPIPE, ERROR_SEEK},
    ErrnoMapping{EROFS, ERROR_WRITE_PROTECT},
    ErrnoMapping{EPIPE, ERROR_BROKEN_PIPE},
    ErrnoMapping{ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    ErrnoMapping{ENOSYS, ERROR_INVALID_FUNCTION},
    ErrnoMapping{ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    ErrnoMapping{ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    ErrnoMapping{ENOTSUP, ERROR_NOT_SUPPORTED},
    ErrnoMapping{ETIMEDOUT, ERROR_TIMEOUT},
    ErrnoMapping{EDQUOT, ERROR_DISK_FULL},
    ErrnoMapping{EILSEQ, ERROR_INVALID_NAME},
};

// The text is a literal without a line end; system_error_text adds that.
struct ErrorText {
    uint32_t code;
    const wchar_t* text;
};

// Each code in errno_table has a row here. A new mapping there needs its text here too, or its
// message comes out empty. Some rows, such as ERROR_NO_MORE_FILES, have no errno behind them and
// serve codes set in other ways.
constexpr std::array text_table{
    ErrorText{ERROR_SUCCESS, L"The operation completed successfully."},
    ErrorText{ERROR_INVALID_FUNCTION, L"Incorrect function."},
    ErrorText{ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified."},
    ErrorText{ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified."},
    ErrorText{ERROR_TOO_MANY_OPEN_FILES, L"The system cannot open the file."},
    ErrorText{ERROR_ACCESS_DENIED, L"Access is denied."},
    ErrorText{ERROR_INVALID_HANDLE, L"The handle is invalid."},
    ErrorText{ERROR_NOT_ENOUGH_MEMORY,
              L"Not enough memory resources are available to process this command."},
    ErrorText{ERROR_NOT_SAME_DEVICE, L"The system cannot move the file to a different disk drive."},
    ErrorText{ERROR_NO_MORE_FILES, L"There are no more files."},
    ErrorText{ERROR_WRITE_PROTECT, L"The media is write protected."},
    ErrorText{ERROR_NOT_READY, L"The device is not ready."},
    ErrorText{ERROR_SEEK, L"The drive cannot locate a specific area or track on the disk."},
    ErrorText{ERROR_WRITE_FAULT, L"The system cannot write to the specified device."},
    ErrorText{ERROR_READ_FAULT, L"The system cannot read from the specified device."},
    ErrorText{ERROR_GEN_FAILURE, L"A device attached to the system is not functioning."},
    ErrorText{ERROR_SHARING_VIOLATION,
              L"The process cannot access the file because it is being used by another process."},
    ErrorText{ERROR_LOCK_VIOLATION, L"The process cannot access the file because another process "
                                    L"has locked a portion of the file."},
    ErrorText{ERROR_HANDLE_EOF, L"Reached the end of the file."},
    ErrorText{ERROR_HANDLE_DISK_FULL, L"The disk is full."},
    ErrorText{ERROR_NOT_SUPPORTED, L"The request is not supported."},
    ErrorText{ERROR_FILE_EXISTS, L"The file exists."},
    ErrorText{ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
    ErrorText{ERROR_BROKEN_PIPE, L"The pipe has been ended."},
    ErrorText{ERROR_OPEN_FAILED, L"The system cannot open the device or file specified."},
    ErrorText{ERROR_BUFFER_OVERFLOW, L"The file name is too long."},
    ErrorText{ERROR_DISK_FULL, L"There is not enough space on the disk."},
    ErrorText{ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small."},
    ErrorText{ERROR_INVALID_NAME,
              L"The filename, directory name, or volume label syntax is incorrect."},
    ErrorText{ERROR_MOD_NOT_FOUND, L"The specified module could not be found."},
    ErrorText{ERROR_PROC_NOT_FOUND, L"The specified procedure could not be found."},
    ErrorText{ERROR_DIR_NOT_EMPTY, L"The directory is not empty."},
    ErrorText{ERROR_BUSY, L"The requested resource is in use."},
    ErrorText{ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists."},
    ErrorText{ERROR_BAD_EXE_FORMAT, L"The file is not a valid application."},
    ErrorText{ERROR_FILENAME_EXCED_RANGE, L"The filename or extension is too long."},
    ErrorText{ERROR_DIRECTORY, L"The directory name is invalid."},
    ErrorText{ERROR_IO_DEVICE,
              L"The request could not be performed because of an I/O device error."},
    ErrorText{ERROR_TIMEOUT, L"This operation returned because the timeout period expired."},
    ErrorText{ERROR_CANT_RESOLVE_FILENAME,
              L"The name of the file cannot be resolved by the system."},
};

} // namespace

uint32_t error_from_errno(int err) {
    if (err == 0)
        return ERROR_SUCCESS;
    for (const auto& m : errno_table)
        if (m.err == err)
            return m.code;
    // Keeps the errno readable in the low bits. EINTR, which is 4 on Linux and has no row, becomes
    // the bit plus 4, and system_error_text gets the 4 back. The bit also keeps such a code apart
    // from the system's own, which leave it clear.
    return APPLICATION_ERROR_BIT | static_cast<uint32_t>(err);
}

// Call it straight after the failed call, on the same thread: errno is kept per thread, and a
// later library call may overwrite it.
uint32_t last_error() {
    return error_from_errno(errno);
}

// The result ends in a carriage return and line feed, as FormatMessage texts do, so callers that
// put it inside a line must trim it.
std::wstring system_error_text(uint32_t code) {
    for (const auto& t : text_table)
        if (t.code == code)
            return std::wstring(t.text) + L"\r\n";
    if (code & APPLICATION_ERROR_BIT) {
        const int err = static_cast<int>(code & ~APPLICATION_ERROR_BIT);
        // Linux keeps errno values below 4096. Zero, larger numbers and codes with other high bits
        // set fall through to the empty result.
        if (err > 0 && err < 4096) {
            char buffer[256];
            // This is the GNU form of strerror_r, which may return a constant string and leave
            // buffer untouched, so only the returned pointer may be read.
            const char* text = strerror_r(err, buffer, sizeof buffer);
            // The C library's text has no full stop, so one is added to match the sentences in
            // text_table.
            return from_utf8(text) + L".\r\n";
        }
    }
    return {};
}

} // namespace platform
