#include "platform/FileOps.h"

#include "platform/FullIo.h"
#include "platform/FileShareTable.h"
#include "platform/FileStatus.h"
#include "platform/KernelPath.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The share check for an operation that needs delete access to the file.
uint32_t check_removable(const std::string& native, const std::wstring& path, struct stat& st) {
    if (lstat(native.c_str(), &st) != 0)
        return path_error(errno, path);
    if (!FileShareTable::process().may_remove({st.st_dev, st.st_ino}))
        return ERROR_SHARING_VIOLATION;
    return ERROR_SUCCESS;
}

uint32_t copy_contents(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return error_from_errno(errno);
        }
        if (n == 0)
            return fsync(to) == 0 ? ERROR_SUCCESS : error_from_errno(errno);
        if (const int err = write_fully(to, buffer, static_cast<size_t>(n)))
            return error_from_errno(err);
    }
}

// The move of a plain file to another file system: copy, then delete.
uint32_t copy_across(const std::string& from, const std::string& to, const std::wstring& to_path,
                     mode_t mode) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return error_from_errno(errno);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        const int err = errno;
        close(in);
        return err == EEXIST ? ERROR_ALREADY_EXISTS : path_error(err, to_path);
    }
    uint32_t error = copy_contents(in, out);
    close(in);
    if (close(out) != 0 && error == ERROR_SUCCESS)
        error = error_from_errno(errno);
    if (error == ERROR_SUCCESS && unlink(from.c_str()) != 0)
        error = error_from_errno(errno);
    if (error != ERROR_SUCCESS)
        unlink(to.c_str());
    return error;
}

} // namespace

uint32_t remove_file(const std::wstring& path) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    auto guard = FileShareTable::process().lock();
    struct stat st {};
    if (const uint32_t error = check_removable(*native, path, st))
        return error;
    if (S_ISDIR(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (S_ISREG(st.st_mode) && is_read_only_mode(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (unlink(native->c_str()) != 0)
        return path_error(errno, path);
    return ERROR_SUCCESS;
}

uint32_t move_file(const std::wstring& from, const std::wstring& to) {
    const auto native_from = kernel_path(from);
    const auto native_to = kernel_path(to);
    if (!native_from || !native_to)
        return ERROR_INVALID_NAME;
    auto guard = FileShareTable::process().lock();
    struct stat st {};
    if (const uint32_t error = check_removable(*native_from, from, st))
        return error;
    if (renameat2(AT_FDCWD, native_from->c_str(), AT_FDCWD, native_to->c_str(), RENAME_NOREPLACE) ==
        0)
        return ERROR_SUCCESS;
    const int err = errno;
    if (err == EXDEV && S_ISREG(st.st_mode))
        return copy_across(*native_from, *native_to, to, st.st_mode);
    if (err == EEXIST)
        return ERROR_ALREADY_EXISTS;
    return path_error(err, err == ENOENT ? to : from);
}

} // namespace platform
