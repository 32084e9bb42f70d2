/*
 * Reads a file's type, size, time and write bits from stat, and keeps the hidden state apart, in
 * the name or an extended attribute. Hidden is true for a leading dot or for the mark, so clearing
 * the mark can unhide only names without the dot.
 */
#include "platform/FileStatus.h"

#include "platform/KernelPath.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace platform {
namespace {

constexpr const char* hidden_mark = "user.varonyx.hidden";

// For "/a/.b" the last slash is at 2, so the character at 3 decides; a path ending in a slash has
// no name and gives false.
bool dot_name(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'/');
    const size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    return name < path.size() && path[name] == L'.';
}

} // namespace

bool is_read_only_mode(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

uint32_t get_file_status(const std::wstring& path, FileStatus& status) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    struct stat st {};
    // When the target is missing, lstat still describes the link itself; if that fails too, the
    // first error is the one reported.
    if (stat(native->c_str(), &st) != 0) {
        const int err = errno;
        if (lstat(native->c_str(), &st) != 0)
            return path_error(err, path);
    }
    status.folder = S_ISDIR(st.st_mode);
    // A link can show up here only when its target could not be reached, and it then counts as a
    // plain file.
    status.system = !status.folder && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
    status.read_only = !status.folder && is_read_only_mode(st.st_mode);
    status.size = status.folder ? 0 : static_cast<uint64_t>(st.st_size);
    status.last_write = st.st_mtim.tv_sec;
    return ERROR_SUCCESS;
}

bool is_hidden(const std::wstring& path) {
    const auto native = kernel_path(path);
    if (!native)
        return false;
    if (dot_name(path))
        return true;
    // Size 0 asks only for the value's length, so the mark counts by being there, whatever it
    // holds.
    return getxattr(native->c_str(), hidden_mark, nullptr, 0) >= 0;
}

uint32_t set_hidden_mark(const std::wstring& path, bool hidden) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    if (!hidden && dot_name(path))
        return ERROR_NOT_SUPPORTED;
    // Removing a mark that is not there gives ENODATA and counts as success, so unhiding twice is
    // harmless.
    int result = 0;
    if (hidden)
        result = setxattr(native->c_str(), hidden_mark, "1", 1, 0);
    else if ((result = removexattr(native->c_str(), hidden_mark)) != 0 && errno == ENODATA)
        result = 0;
    if (result != 0)
        return errno == ENOTSUP ? ERROR_NOT_SUPPORTED : path_error(errno, path);
    return ERROR_SUCCESS;
}

} // namespace platform
