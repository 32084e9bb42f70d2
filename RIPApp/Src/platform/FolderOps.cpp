/*
 * Creates, tests and enters folders and names the current one, each through a single system call
 * whose failure becomes a Win32 code, false or an empty string.
 */
#include "platform/FolderOps.h"

#include "platform/KernelPath.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

uint32_t make_folder(const std::wstring& path) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    // ENOENT from mkdir means that a parent is missing, as one level is made at a time. The umask
    // narrows 0777.
    if (mkdir(native->c_str(), 0777) != 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : path_error(errno, path);
    return ERROR_SUCCESS;
}

bool is_folder(const std::wstring& path) {
    const auto native = kernel_path(path);
    struct stat st {};
    return native && stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint32_t change_current_folder(const std::wstring& path) {
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    // The current folder belongs to the whole process, so relative paths change for every thread.
    if (chdir(native->c_str()) != 0)
        return errno == ENOTDIR ? ERROR_DIRECTORY : path_error(errno, path);
    return ERROR_SUCCESS;
}

std::wstring current_folder() {
    // With a null buffer getcwd allocates the result by malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    return cwd ? from_utf8(cwd.get()) : std::wstring();
}

} // namespace platform
