/*
 * Converts wide paths for system calls, splits them, and maps errno values of failed calls to
 * Win32 codes.
 */
#include "platform/KernelPath.h"

#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

std::optional<std::string> kernel_path(std::wstring_view path) {
    if (path.find(L'\0') != std::wstring_view::npos)
        return std::nullopt;
    return to_utf8(path);
}

std::wstring parent_folder(std::wstring_view path) {
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring_view::npos)
        return {};
    // The general case would cut "/a" down to "", which stands for a path without a folder part.
    if (slash == 0)
        return L"/";
    return std::wstring(path.substr(0, slash));
}

std::wstring trim_trailing_slashes(std::wstring path) {
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

uint32_t path_error(int err, std::wstring_view path) {
    if (err == ENOTDIR)
        return ERROR_PATH_NOT_FOUND;
    if (err != ENOENT)
        return error_from_errno(err);
    // ENOENT doesn't tell whether the file or a folder above it is missing, so the parent is
    // looked up: for "/a/b/c", code 2 if "/a/b" is a folder, else 3. A bare name has no parent to
    // check and counts as a missing file.
    const std::wstring parent = parent_folder(path);
    if (parent.empty())
        return ERROR_FILE_NOT_FOUND;
    struct stat st {};
    const auto native = kernel_path(parent);
    if (native && stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

} // namespace platform
