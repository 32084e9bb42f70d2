#pragma once
// Folders: creating one level, the process's current folder. Each answers 0 or
// the Win32 code of the failure, as CreateDirectoryW (183 when the name is
// taken, 3 when the folder above is missing) and SetCurrentDirectoryW do.

#include <cstdint>
#include <string>

namespace platform {

// Creates one folder with the default permissions (as the umask allows).
uint32_t make_folder(const std::wstring& path);

// Whether path names an existing folder (through symbolic links).
bool is_folder(const std::wstring& path);

uint32_t change_current_folder(const std::wstring& path);
// The current folder, or "" when it cannot be read (it was deleted).
std::wstring current_folder();

} // namespace platform
