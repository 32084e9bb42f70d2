#pragma once
// An open file of the kernel, opened the way CreateFileW opens one: with a
// creation rule, an access and a share mode that the process's share table
// enforces (FileShareTable.h).
//
// Every operation answers a Win32 code, 0 on success; the caller turns a
// failure into its own exception with its context code. A NativeFile is used
// by one thread at a time; it closes itself when destroyed.

#include "platform/FileShareTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class Creation {
    create_new,        // fail when the file exists
    create_always,     // create or empty
    open_existing,     // fail when missing
    open_always,       // open, create when missing
    truncate_existing, // open and empty; fail when missing
};

class NativeFile {
public:
    NativeFile() = default;
    // Closes without a report: a caller that must know closes first.
    ~NativeFile() { close(); }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;

    // Opens path. Fails with 32 when the share modes of this process's other
    // opens do not allow it (before the file is created or emptied), with 5
    // for a folder or for write access to a read-only file, and with 80 when
    // create_new finds the file. The handle is not inherited by child programs.
    uint32_t open(const std::wstring& path, Creation creation, FileAccess access, FileShare share);
    bool is_open() const { return fd_ >= 0; }
    // Closes the file; a failure here can be the first report of a failed
    // write. The file is closed either way. Closing a closed file answers 0.
    uint32_t close();
    // Flushes what was written to the disk.
    uint32_t sync();

    // Moves to a position from the start and tells the new one.
    uint32_t seek(int64_t position, int64_t& now_at);
    uint32_t tell(int64_t& position);
    // Reads up to count bytes; done < count only at the end of the file. Reading
    // or writing without the access the file was opened with fails with 5.
    uint32_t read(void* buffer, size_t count, size_t& done);
    // Writes all count bytes.
    uint32_t write(const void* buffer, size_t count);
    uint32_t size(uint64_t& bytes);
    // Sets the last-access and last-write times to now.
    uint32_t touch();

private:
    int fd_ = -1;
    FileShareTable::Token token_ = 0;
    FileAccess access_;
};

} // namespace platform
