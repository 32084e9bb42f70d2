#pragma once
// What the file layer tells of a file, in place of the Win32 attributes:
//
//   folder     a directory
//   system     neither a plain file nor a folder (a device, pipe or socket)
//   read-only  no one may write it (no write permission bit); the file layer
//              refuses to write or delete it, as Windows does for the attribute
//   hidden     the name begins with "." or the file carries our hidden mark,
//              the extended attribute "user.varonyx.hidden"
//
// Windows' temporary attribute has no counterpart: no file has it.
// A symbolic link is described by its target; a link whose target is missing is
// a plain file of its own, as a shortcut file is.

#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>

namespace platform {

struct FileStatus {
    bool folder = false;
    bool system = false;
    bool read_only = false;
    uint64_t size = 0;
    time_t last_write = 0; // calendar time (seconds since 1970, UTC)
};

bool is_read_only_mode(mode_t mode);

// 0, or the Win32 code of the failure.
uint32_t get_file_status(const std::wstring& path, FileStatus& status);

// Hidden as this platform keeps it; false also when the file cannot be read.
bool is_hidden(const std::wstring& path);
// Adds or removes the hidden mark. 0, or the Win32 code of the failure: 50
// where the file system keeps no extended attributes, and for unhiding a name
// that begins with "." (only a rename could).
uint32_t set_hidden_mark(const std::wstring& path, bool hidden);

} // namespace platform
