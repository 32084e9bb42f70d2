/*
 * Deletes, moves and copies files, answering in Win32 codes. Deleting and moving keep the share
 * table locked from the permission check through the system call, so no open that takes the same
 * lock can slip between. A move tries a plain rename first and falls back to copy and delete for a
 * regular file on another file system. Copies are written through AtomicSave and take their place
 * at commit.
 */
#include "platform/FileOps.h"

#include "platform/AtomicSave.h"
#include "platform/FileShareTable.h"
#include "platform/FileStatus.h"
#include "platform/FullIo.h"
#include "platform/KernelPath.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

uint32_t copy_native(const std::string& from, const std::string& to, const std::wstring& to_path,
                     bool replace) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the
    // regular-file test below then refuses it.
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return error_from_errno(errno);
    struct stat st {};
    uint32_t error = fstat(in, &st) == 0 ? ERROR_SUCCESS : error_from_errno(errno);
    if (error == ERROR_SUCCESS && !S_ISREG(st.st_mode))
        error = ERROR_ACCESS_DENIED;
    AtomicSave out;
    SaveRules rules;
    rules.mode = st.st_mode & 07777;
    rules.replace = replace;
    if (error == ERROR_SUCCESS)
        if (const int err = out.open(to, rules))
            error = path_error(err, to_path);
    char buffer[65536];
    // A short read marks the end: 70000 bytes go as 65536 and 4464, while exactly 65536 bytes need
    // a second round that reads 0.
    while (error == ERROR_SUCCESS) {
        size_t done = 0;
        if (const int err = read_fully(in, buffer, sizeof buffer, done))
            error = error_from_errno(err);
        else if (const int err = out.write(buffer, done))
            error = error_from_errno(err);
        else if (done < sizeof buffer)
            break;
    }
    close(in);
    if (error != ERROR_SUCCESS)
        return error;
    const int err = out.commit();
    if (err == EEXIST)
        return ERROR_ALREADY_EXISTS;
    return err == 0 ? ERROR_SUCCESS : error_from_errno(err);
}

// The share check for an operation that needs delete access to the file.
uint32_t check_removable(const std::string& native, const std::wstring& path, struct stat& st) {
    // lstat looks at a link itself, since unlink and rename also act on the link and not on its
    // target.
    if (lstat(native.c_str(), &st) != 0)
        return path_error(errno, path);
    if (!FileShareTable::process().may_remove({st.st_dev, st.st_ino}))
        return ERROR_SHARING_VIOLATION;
    return ERROR_SUCCESS;
}

// A copy moved across file systems keeps the file's permission bits.
uint32_t copy_across(const std::string& from, const std::string& to, const std::wstring& to_path) {
    // Refusing to replace matters for the cleanup below: the target it deletes is then the copy
    // made here, not an earlier file.
    const uint32_t error = copy_native(from, to, to_path, false);
    if (error == ERROR_SUCCESS && unlink(from.c_str()) != 0) {
        const int err = errno;
        // The original could not be removed, so the copy goes and the move leaves one file, not
        // two.
        unlink(to.c_str());
        return error_from_errno(err);
    }
    return error;
}

} // namespace

uint32_t remove_file(const std::wstring& path) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    // Held until return; the mutex is recursive, so may_remove can lock it again on this thread.
    auto guard = FileShareTable::process().lock();
    struct stat st {};
    if (const uint32_t error = check_removable(*native, path, st))
        return error;
    if (S_ISDIR(st.st_mode))
        return ERROR_ACCESS_DENIED;
    // Needed because unlink asks for write permission on the folder, not on the file.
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
    // RENAME_NOREPLACE lets the kernel test for a target and rename in one step; a separate test
    // could miss a file created in between.
    if (renameat2(AT_FDCWD, native_from->c_str(), AT_FDCWD, native_to->c_str(), RENAME_NOREPLACE) ==
        0)
        return ERROR_SUCCESS;
    const int err = errno;
    // Folders, links and devices are not copied across file systems; their EXDEV is reported as an
    // error.
    if (err == EXDEV && S_ISREG(st.st_mode))
        return copy_across(*native_from, *native_to, to);
    if (err == EEXIST)
        return ERROR_ALREADY_EXISTS;
    // The source was found just above, so ENOENT is put down to the target's path.
    return path_error(err, err == ENOENT ? to : from);
}

uint32_t copy_file(const std::wstring& from, const std::wstring& to, bool replace) {
    const auto native_from = kernel_path(from);
    const auto native_to = kernel_path(to);
    if (!native_from || !native_to)
        return ERROR_INVALID_NAME;
    return copy_native(*native_from, *native_to, to, replace);
}

} // namespace platform
