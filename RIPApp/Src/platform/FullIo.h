#pragma once
// Whole reads and writes over a file descriptor: retried across signals and
// short transfers. Each answers 0 or the errno value of the failure; a write
// that makes no progress answers ENOSPC. Reads stop early only at the end of
// the file, with done telling how far they got.
//
// The same over a connected socket (send_fully, recv_fully): a send never
// raises SIGPIPE, a peer that has gone answers EPIPE or ECONNRESET, and a
// receive stops early only when the peer closes, with done telling how far
// it got. On a socket that is not ready (EAGAIN) ready() is asked to wait for
// it; when there is none, or it answers false, the transfer ends with
// ETIMEDOUT.
//
// And a single call retried while a signal interrupts it, for the calls that
// are no whole transfer (waitpid, poll, accept, a record's send).
//
// No state; any thread.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

int read_fully(int fd, void* data, size_t length, size_t& done);
int write_fully(int fd, const void* data, size_t length);
int pread_fully(int fd, void* data, size_t length, int64_t offset, size_t& done);
int pwrite_fully(int fd, const void* data, size_t length, int64_t offset);

int send_fully(int socket, const void* data, size_t length,
               const std::function<bool()>& ready = nullptr);
int recv_fully(int socket, void* data, size_t length, size_t& done,
               const std::function<bool()>& ready = nullptr);

// Calls call() again for as long as it fails with EINTR; its last answer,
// with errno as it left it.
template <class Call>
auto retry_interrupted(Call&& call) {
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

} // namespace platform
