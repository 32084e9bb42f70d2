/*
 * Holds a file through a descriptor carrying a flock, which lasts until that descriptor is closed.
 * Taking a hold drops the previous one first and records the descriptor only once the lock is
 * granted. The held-file query makes a short-lived exclusive attempt and reads a sharing violation
 * as held.
 */
#include "platform/FileHold.h"

#include "platform/KernelPath.h"
#include "platform/RegistryStore.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

uint32_t FileHold::take(const std::wstring& path, bool exclusive) {
    release();
    const auto native = kernel_path(path);
    if (!native)
        return ERROR_INVALID_NAME;
    const int fd = open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return path_error(errno, path);
    if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : error_from_errno(err);
    }
    fd_ = fd;
    return ERROR_SUCCESS;
}

void FileHold::release() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

bool is_file_held(const std::wstring& path) {
    FileHold probe;
    // An exclusive lock fails against shared and exclusive holds alike; one that succeeds ends
    // with the probe.
    return probe.take(path, true) == ERROR_SHARING_VIOLATION;
}

std::wstring instance_lock_path(const std::wstring& name) {
    const std::filesystem::path folder = RegistryStore::default_file().parent_path();
    return from_utf8((folder / (to_utf8(name) + ".lock")).string());
}

} // namespace platform
