#pragma once
// The entries of a folder, in place of FindFirstFileW / FindNextFileW: every
// entry but "." and "..", in the order the file system gives them, each with
// its status (FileStatus.h). An entry that goes away while the folder is read
// is left out.

#include "platform/FileStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
    std::wstring name;
    FileStatus status;
};

struct FolderListing {
    // Why the folder could not be opened: 0, or a Win32 code (2 or 3 when it
    // does not exist, 267 when it is not a folder).
    uint32_t open_error = 0;
    // Why reading stopped before the end: 0, or a Win32 code.
    uint32_t read_error = 0;
    std::vector<FolderEntry> entries;
};

FolderListing list_folder(const std::wstring& folder);

// Whether code says that the folder to be listed does not exist.
bool is_missing_folder(uint32_t code);

} // namespace platform
