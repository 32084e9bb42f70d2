#pragma once
// The open file under a log: positioned reads and writes on a POSIX file
// descriptor, so that reading a line never moves the place where the next one
// is appended. Used only by LogFile, under the log's lock.
//
// Failures answer false or -1 and leave errno set; nothing throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LogFileHandle {
public:
    LogFileHandle() = default;
    ~LogFileHandle();
    LogFileHandle(const LogFileHandle&) = delete;
    LogFileHandle& operator=(const LogFileHandle&) = delete;

    // Opens the file for reading and writing, creating it when it is missing.
    // An existing file is never emptied here.
    bool open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }

    // The file's size in bytes; -1 on failure.
    int64_t size() const;
    // Up to length bytes from offset into buffer; the count read (less at the
    // end of the file), or -1.
    int64_t read_at(int64_t offset, void* buffer, size_t length) const;
    // Writes all of bytes at offset; false when any of it could not be written.
    bool write_at(int64_t offset, std::string_view bytes);
    bool truncate(int64_t size);
    // Closes the file; false when the system reports a failed write then.
    bool close();

private:
    int fd_ = -1;
};
