#include "iccAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string temporary_of(const std::string& target) {
    return target + ".tmp";
}

} // namespace

bool iccAtomicFile::open(const std::string& target) {
    discard();
    target_ = target;
    failed_ = false;
    fd_ = ::open(temporary_of(target).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool iccAtomicFile::write(const uint8_t* data, size_t size) {
    if (fd_ < 0 || failed_)
        return false;
    while (size > 0) {
        const ssize_t done = ::write(fd_, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            failed_ = true;
            return false;
        }
        data += done;
        size -= size_t(done);
    }
    return true;
}

bool iccAtomicFile::finish() {
    if (fd_ < 0)
        return false;
    bool ok = !failed_ && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    const std::string temporary = temporary_of(target_);
    if (ok && std::rename(temporary.c_str(), target_.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

void iccAtomicFile::discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_of(target_).c_str());
}
