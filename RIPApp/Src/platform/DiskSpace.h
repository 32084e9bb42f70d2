#pragma once
// Free space of a volume, in place of GetDiskFreeSpaceExW.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes available to this process on the volume that holds path (a file or a
// folder); nothing when the volume cannot be asked.
std::optional<uint64_t> available_disk_space(const std::wstring& path);

} // namespace platform
