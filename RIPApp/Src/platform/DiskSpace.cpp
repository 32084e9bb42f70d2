/*
 * Asks statvfs about the volume that holds a path and answers its free bytes, or nothing when that
 * fails.
 */
#include "platform/DiskSpace.h"

#include "platform/KernelPath.h"

#include <sys/statvfs.h>

namespace platform {

std::optional<uint64_t> available_disk_space(const std::wstring& path) {
    const auto native = kernel_path(path);
    struct statvfs vfs {};
    if (!native || statvfs(native->c_str(), &vfs) != 0)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for root and counts units of f_frsize bytes: 1000 units
    // of 4096 give 4096000.
    return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

} // namespace platform
