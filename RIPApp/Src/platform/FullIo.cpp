/*
 * One loop, repeat, turns the kernel's partial transfers into whole ones; the functions below
 * differ only in the single system call they hand it. The loop passes each call the offset reached
 * and the bytes left, and ends with 0 or an errno value. done is kept current, so after an error a
 * reader still learns how much arrived, while the write and send functions drop their count.
 */
#include "FullIo.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// transfer(offset into the buffer, bytes left) does one system call; ready,
// when given, waits for a socket that would block.
template <class Transfer>
int repeat(size_t length, size_t& done, bool writing, Transfer transfer,
           const std::function<bool()>* ready = nullptr) {
    done = 0;
    while (done < length) {
        const ssize_t n = transfer(done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Without ready, as for the file functions, EAGAIN falls through to the next test and is
        // returned as it is.
        if (n < 0 && ready != nullptr && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // An empty std::function is tested first, because calling it would throw.
            if (!*ready || !(*ready)())
                return ETIMEDOUT;
            continue;
        }
        if (n < 0)
            return errno;
        // Zero bytes must end the loop, or it would spin. Reading 10 bytes where 6 remain gets 6,
        // then asks for 4 at offset 6, gets 0 and answers 0 with done at 6.
        if (n == 0)
            return writing ? ENOSPC : 0;
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

int read_fully(int fd, void* data, size_t length, size_t& done) {
    auto* bytes = static_cast<char*>(data);
    return repeat(length, done, false,
                  [&](size_t at, size_t left) { return ::read(fd, bytes + at, left); });
}

int write_fully(int fd, const void* data, size_t length) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    return repeat(length, done, true,
                  [&](size_t at, size_t left) { return ::write(fd, bytes + at, left); });
}

int pread_fully(int fd, void* data, size_t length, int64_t offset, size_t& done) {
    auto* bytes = static_cast<char*>(data);
    return repeat(length, done, false, [&](size_t at, size_t left) {
        // pread leaves the descriptor's own position alone, so each round has to add what was
        // already read.
        return ::pread(fd, bytes + at, left, static_cast<off_t>(offset + int64_t(at)));
    });
}

int pwrite_fully(int fd, const void* data, size_t length, int64_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    return repeat(length, done, true, [&](size_t at, size_t left) {
        return ::pwrite(fd, bytes + at, left, static_cast<off_t>(offset + int64_t(at)));
    });
}

int send_fully(int socket, const void* data, size_t length, const std::function<bool()>& ready) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    return repeat(
        length, done, true,
        [&](size_t at, size_t left) { return ::send(socket, bytes + at, left, MSG_NOSIGNAL); },
        &ready);
}

int recv_fully(int socket, void* data, size_t length, size_t& done,
               const std::function<bool()>& ready) {
    auto* bytes = static_cast<char*>(data);
    return repeat(
        length, done, false,
        [&](size_t at, size_t left) { return ::recv(socket, bytes + at, left, 0); }, &ready);
}

} // namespace platform
