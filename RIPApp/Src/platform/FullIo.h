#pragma once
// Whole reads and writes over a file descriptor: retried across signals and
// short transfers. Each answers 0 or the errno value of the failure; a write
// that makes no progress answers ENOSPC. Reads stop early only at the end of
// the file, with done telling how far they got.

#include <cstddef>
#include <cstdint>

namespace platform {

int read_fully(int fd, void* data, size_t length, size_t& done);
int write_fully(int fd, const void* data, size_t length);
int pread_fully(int fd, void* data, size_t length, int64_t offset, size_t& done);
int pwrite_fully(int fd, const void* data, size_t length, int64_t offset);

} // namespace platform
