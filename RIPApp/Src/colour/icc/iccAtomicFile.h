#pragma once
// A file written beside its target (the target's name plus ".tmp") and moved
// over the target only when every write, the flush to disk and the close have
// succeeded, so that a full disk or a failed close never leaves a truncated
// file in place of a good one. Until then the target keeps what it held; a
// file that is discarded, or whose writing failed, is removed.
//
// Paths are narrow (the bytes the kernel takes). One thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>

class iccAtomicFile {
public:
    iccAtomicFile() = default;
    ~iccAtomicFile() { discard(); }
    iccAtomicFile(const iccAtomicFile&) = delete;
    iccAtomicFile& operator=(const iccAtomicFile&) = delete;

    // Creates or empties target + ".tmp"; what the file held before is dropped.
    bool open(const std::string& target);
    bool is_open() const { return fd_ >= 0; }
    // Writes all bytes; after a failure every later write fails too.
    bool write(const uint8_t* data, size_t size);
    // Flushes to disk, closes and renames over the target. On any failure the
    // temporary file is removed and the result is false.
    bool finish();
    // Closes and removes the temporary file, if any.
    void discard();

private:
    int fd_ = -1;
    std::string target_;
    bool failed_ = false;
};
