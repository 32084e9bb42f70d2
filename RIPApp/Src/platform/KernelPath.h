#pragma once
// How a wide path crosses to the kernel, and how the kernel's answer comes back
// as a Win32 code.
//
// Paths go to the kernel as UTF-8. A path holding a zero character cannot be
// handed over (the kernel would silently cut it at the zero and reach another
// file), so it is refused as an invalid name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of path, or nothing when it holds a zero character.
std::optional<std::string> kernel_path(std::wstring_view path);

// The Win32 code of a failed call on path, as Windows tells a missing file
// (2) from a missing or unusable folder on its way (3).
uint32_t path_error(int err, std::wstring_view path);

// The folder part of path: everything before its last "/" ("" when none, "/"
// for a file in the root).
std::wstring parent_folder(std::wstring_view path);

// path without the "/" it ends with ("/" itself stays).
std::wstring trim_trailing_slashes(std::wstring path);

} // namespace platform
