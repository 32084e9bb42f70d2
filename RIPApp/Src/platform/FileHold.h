#pragma once
// Holding a file against other programs, with advisory locks (flock).
//
// Windows keeps a running program's file from being opened exclusively; the
// patch installer relies on that to see whether the server runs. Here the
// server holds its program file with a shared hold for as long as it runs, and
// the installer asks is_file_held. Holds belong to an open of the file, so a
// second hold of this process through another FileHold meets the first one as
// another program's would.

#include <cstdint>
#include <string>

namespace platform {

class FileHold {
public:
    FileHold() = default;
    ~FileHold() { release(); }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Takes a shared or an exclusive hold without waiting. 0, 32 when another
    // hold is in the way, or the Win32 code of the failure to open path.
    uint32_t take(const std::wstring& path, bool exclusive);
    void release();
    bool is_held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether some other open of path holds it (so it cannot be held
// exclusively); false also when the file cannot be opened.
bool is_file_held(const std::wstring& path);

// The lock file of a single running program's name ("TheHalvionApp"),
// beside the user's registry store: the server holds it while it runs, and
// the relauncher waits for it to be free.
std::wstring instance_lock_path(const std::wstring& name);

} // namespace platform
