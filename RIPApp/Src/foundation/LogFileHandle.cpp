#include "LogFileHandle_private.h"

#include "platform/FullIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LogFileHandle::~LogFileHandle() {
    close();
}

bool LogFileHandle::open(const std::string& path) {
    // O_CREAT without O_TRUNC: a file that exists but cannot be opened for
    // reading and writing is reported, never emptied by a second attempt.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

int64_t LogFileHandle::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

int64_t LogFileHandle::read_at(int64_t offset, void* buffer, size_t length) const {
    size_t done = 0;
    if (const int err = platform::pread_fully(fd_, buffer, length, offset, done)) {
        errno = err;
        return -1;
    }
    return int64_t(done);
}

bool LogFileHandle::write_at(int64_t offset, std::string_view bytes) {
    return platform::pwrite_fully(fd_, bytes.data(), bytes.size(), offset) == 0;
}

bool LogFileHandle::truncate(int64_t size) {
    return ::ftruncate(fd_, size) == 0;
}

bool LogFileHandle::close() {
    if (fd_ < 0)
        return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}
