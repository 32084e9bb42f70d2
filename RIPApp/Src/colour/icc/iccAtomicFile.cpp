/*
 * Carries one file through open, writes and finish, with fd_ at -1 whenever nothing is pending and
 * failed_ remembering a short write until finish turns it into a removal.
 */
#include "iccAtomicFile.h"

#include "platform/FullIo.h"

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
    failed_ = platform::write_fully(fd_, data, size) != 0;
    return !failed_;
}

bool iccAtomicFile::finish() {
    if (fd_ < 0)
        return false;
    bool ok = !failed_ && ::fsync(fd_) == 0;
    // The close stands left of && so that it runs even after a failed write or flush; swapped, the
    // descriptor would leak.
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
