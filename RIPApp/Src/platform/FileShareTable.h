#pragma once
// The share modes of the files this process holds open.
//
// Linux has no share modes, so the file layer keeps them itself: every open of
// a file registers the access it took and the access it lets others take, and
// an open or delete that the holders do not allow fails with a sharing
// violation (Win32 code 32), as it would on Windows:
//
//   a new open conflicts with a holder when it asks for access the holder does
//   not share, or when the holder has access the new open does not share;
//   deleting or renaming a file needs every holder to share deletion.
//
// Files are told apart by device and inode, so two paths to one file (links,
// "..") meet in one entry. The table covers this process only; across
// processes see FileHold.h. All operations are thread-safe; lock() lets a caller
// make its check and the system call it guards one step for other threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <sys/types.h>

namespace platform {

struct FileAccess {
    bool read = false;
    bool write = false;
};

struct FileShare {
    bool read = false;
    bool write = false;
    bool remove = false;
};

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

class FileShareTable {
public:
    using Token = uint64_t; // 0 is no registration

    // The one table of the process.
    static FileShareTable& process();

    // Held while a caller checks and acts, so that no other open of this
    // process slips in between.
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // Registers an open; 0 when it conflicts with a holder.
    Token add(FileIdentity file, FileAccess access, FileShare share);
    void remove(Token token);
    // Whether every holder of the file shares deletion.
    bool may_remove(FileIdentity file);

private:
    struct Holder {
        FileIdentity file;
        FileAccess access;
        FileShare share;
    };

    std::recursive_mutex mutex_;
    std::map<Token, Holder> holders_;
    Token next_ = 1;
};

} // namespace platform
