/*
 * Carries framed messages over TCP between a Listener and the peers it admits. A caller opens the
 * Listener, calls listen, then alternates wait_for_connection and accept, which checks the peer's
 * address and hands out a Connection. A Connection reads and writes frames made of a short header
 * and data, and answers status requests in passing with the Listener's current text, so the
 * Listener must outlive it. The Listener's state is guarded by lock_; closing is final and wakes a
 * waiting thread through an eventfd.
 */
#include "rip/pap/PapSocket.h"

#include "platform/FullIo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace pap {

namespace {

constexpr uint8_t kind_data = 1;
constexpr uint8_t kind_status_request = 2;
constexpr uint8_t kind_status_reply = 3;
// Byte 0 is the kind, bytes 2 and 3 are the flags, bytes 4 to 7 the data length, high byte first.
// A data frame of 300 bytes with flags 0 starts 01 00 00 00 00 00 01 2C.
constexpr size_t header_size = 8;
// A piece longer than this is a damaged stream, not a font.
constexpr uint32_t frame_limit = 16u << 20;
// How long the rest of a frame that has begun may take to come or to go.
constexpr int frame_time_limit_ms = 30000;

// Each byte is widened before its shift; as a promoted int, a first byte of 0x80 or more would
// reach the sign bit.
uint32_t get_u32(const uint8_t* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) |
           uint32_t(at[3]);
}

// Waits for events on socket; an error or hang-up counts as ready, so that
// the read or write after it sees the failure.
Wait poll_socket(int socket, short events, int limit_ms) {
    pollfd entry{socket, events, 0};
    const int result = platform::retry_interrupted([&] { return ::poll(&entry, 1, limit_ms); });
    if (result > 0)
        return (entry.revents & POLLNVAL) != 0 ? Wait::failed : Wait::ready;
    return result == 0 ? Wait::timed_out : Wait::failed;
}

std::string peer_address(const sockaddr_storage& address) {
    std::array<char, INET6_ADDRSTRLEN> buffer{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        if (inet_ntop(AF_INET, &v4.sin_addr, buffer.data(), buffer.size()) != nullptr)
            return buffer.data();
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (inet_ntop(AF_INET6, &v6.sin6_addr, buffer.data(), buffer.size()) != nullptr)
            return canonical_address(buffer.data()); // a mapped IPv4 peer in its IPv4 form
    }
    // An empty answer makes PeerList::allows refuse the peer.
    return {};
}

} // namespace

// Each part gets a slot of fixed size: a length byte, then the text, then zeros. A part of five
// characters writes 5 and its text, and the next part still starts 1 + nbp_part_limit bytes after
// this one's start. If a later part is too long, the earlier ones are already written.
bool make_nbp_record(const NbpName& name, std::array<uint8_t, nbp_record_size>& record) {
    record.fill(0);
    size_t at = 0;
    for (const std::string* part : {&name.object, &name.type, &name.zone}) {
        if (part->size() > nbp_part_limit)
            return false;
        record[at] = static_cast<uint8_t>(part->size());
        std::copy(part->begin(), part->end(), record.begin() + static_cast<std::ptrdiff_t>(at + 1));
        at += 1 + nbp_part_limit;
    }
    return true;
}

// Connection.

Connection::Connection(int socket, const Listener& listener, std::string peer)
    : socket_(socket), listener_(listener), peer_(std::move(peer)) {}

Connection::~Connection() {
    ::close(socket_);
}

bool Connection::make_non_blocking() {
    // The present flags are read first so that F_SETFL adds O_NONBLOCK without clearing the
    // others.
    const int flags = ::fcntl(socket_, F_GETFL);
    return flags >= 0 && ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool Connection::prime_read(int32_t size) {
    if (size <= 0)
        return false;
    primed_ = std::min(size, read_size);
    return true;
}

// Ends both directions, which wakes a thread waiting on the socket, but leaves the descriptor open
// until the destructor, so its number can't be given to another file meanwhile.
void Connection::shut_down() {
    ::shutdown(socket_, SHUT_RDWR);
}

bool Connection::read_exactly(char* buffer, size_t size) {
    size_t got = 0;
    // Short of size: the peer left.
    return platform::recv_fully(socket_, buffer, size, got,
                                [this] {
                                    // The limit applies to each wait for more bytes, not to the
                                    // whole read.
                                    return poll_socket(socket_, POLLIN, frame_time_limit_ms) ==
                                           Wait::ready;
                                }) == 0 &&
           got == size;
}

// Reads frame headers until one of data begins; status requests on the way
// are answered.
bool Connection::read_header() {
    // Returns at once inside a frame, since the next bytes are data and not a header.
    while (!in_frame_) {
        std::array<uint8_t, header_size> header{};
        if (!read_exactly(reinterpret_cast<char*>(header.data()), header.size()))
            return false;
        const uint32_t length = get_u32(&header[4]);
        if (header[0] == kind_status_request && length == 0) {
            const std::string status = listener_.status();
            bool broken = false;
            if (!write_frame(kind_status_reply, status.data(), status.size(), 0, broken))
                return false;
            continue;
        }
        // Turns away unknown kinds and a status request that carries data. The length is tested
        // before any state changes, so frame_left_ stays within frame_limit.
        if (header[0] != kind_data || length > frame_limit)
            return false;
        // A data frame may have length 0; receive then answers 0 bytes with the frame's flags.
        in_frame_ = true;
        frame_flags_ = static_cast<uint16_t>((header[2] << 8) | header[3]);
        frame_left_ = length;
    }
    return true;
}

Wait Connection::wait_readable(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!in_frame_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Held at 0 or above because poll takes a negative limit as no limit.
        const Wait waited =
            poll_socket(socket_, POLLIN, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (waited != Wait::ready)
            return waited;
        if (!read_header())
            return Wait::failed;
    }
    return Wait::ready;
}

int32_t Connection::receive(char* buffer, int32_t size, uint16_t& flags) {
    flags = 0;
    if (size <= 0 || !read_header())
        return -1;
    // Takes no more than the frame, the buffer and the primed cap allow. With primed_ at 512 and a
    // larger buffer, a frame of 1000 bytes comes as 512 with partial_flag, then 488 with the
    // frame's own flags.
    const uint32_t wanted =
        std::min<uint32_t>(frame_left_, static_cast<uint32_t>(std::min(size, primed_)));
    if (!read_exactly(buffer, wanted))
        return -1;
    frame_left_ -= wanted;
    flags = frame_left_ > 0 ? partial_flag : frame_flags_;
    if (frame_left_ == 0)
        in_frame_ = false;
    return static_cast<int32_t>(wanted);
}

Wait Connection::wait_writable(std::chrono::milliseconds limit) {
    return poll_socket(socket_, POLLOUT, static_cast<int>(limit.count()));
}

bool Connection::write_frame(uint8_t kind, const char* data, size_t length, uint16_t flags,
                             bool& broken) {
    std::string frame(header_size, '\0');
    frame[0] = static_cast<char>(kind);
    frame[2] = static_cast<char>(flags >> 8);
    frame[3] = static_cast<char>(flags & 0xFF);
    const auto size = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        frame[4 + i] = static_cast<char>((size >> (24 - 8 * i)) & 0xFF);
    frame.append(data, length);
    const int error = platform::send_fully(socket_, frame.data(), frame.size(), [this] {
        return poll_socket(socket_, POLLOUT, frame_time_limit_ms) == Wait::ready;
    });
    // Tells a peer that has gone from other failures; send passes the difference on as
    // Sent::broken or Sent::failed.
    broken = error == ECONNRESET || error == EPIPE || error == ENOTCONN;
    return error == 0;
}

Connection::Sent Connection::send(const char* data, int32_t length, uint16_t flags) {
    if (length < 0)
        return Sent::failed;
    bool broken = false;
    if (write_frame(kind_data, data, static_cast<size_t>(length), flags, broken))
        return Sent::all;
    return broken ? Sent::broken : Sent::failed;
}

// Listener.

Listener::Listener() = default;

Listener::~Listener() {
    // close leaves wake_ open, since a waiting thread may still be polling it; the descriptor goes
    // here, when no thread may be using the Listener any more.
    close();
    if (wake_ >= 0)
        ::close(wake_);
}

bool Listener::open(const Where& where) {
    std::lock_guard guard(lock_);
    // closed_ is not set back, so a closed Listener can't be opened again.
    if (socket_ >= 0 || closed_)
        return false;
    peers_ = where.peers;
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        return false;
    // Remote peers reach an IPv6 socket that takes IPv4 too; without them
    // nothing but the local host can reach the loopback address.
    const bool remote = peers_.has_remote_peers();
    socket_ = ::socket(remote ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        return false;
    const int on = 1;
    const int off = 0;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int bound;
    // The IPV6_V6ONLY option has to be set before bind, as the system's default may be IPv6 only.
    if (remote) {
        ::setsockopt(socket_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(where.port);
        bound = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(where.port);
        bound = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Asked from the socket because a requested port of 0 makes the system pick one.
    sockaddr_storage local{};
    socklen_t local_size = sizeof local;
    if (bound != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &local_size) != 0)
        return false;
    port_ =
        ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(local).sin6_port
                                          : reinterpret_cast<const sockaddr_in&>(local).sin_port);
    return true;
}

bool Listener::register_name(const NbpName& name) {
    std::lock_guard guard(lock_);
    return socket_ >= 0 && !closed_ && make_nbp_record(name, name_);
}

bool Listener::set_status(const std::string& text) {
    std::lock_guard guard(lock_);
    if (socket_ < 0 || closed_)
        return false;
    status_ = text;
    return true;
}

// A copy made under the lock, as set_status may replace the text while a connection answers a
// request.
std::string Listener::status() const {
    std::lock_guard guard(lock_);
    return status_;
}

bool Listener::listen(int backlog) {
    std::lock_guard guard(lock_);
    return socket_ >= 0 && !closed_ && ::listen(socket_, backlog) == 0;
}

Wait Listener::wait_for_connection() {
    // Copied so that the lock is free during the poll; holding it would keep close from getting in
    // to end the wait.
    int socket;
    {
        std::lock_guard guard(lock_);
        if (closed_ || socket_ < 0)
            return Wait::failed;
        socket = socket_;
    }
    // The eventfd stays signalled once close wrote it, so a close between
    // the check above and the poll still ends the wait.
    std::array<pollfd, 2> entries{{{socket, POLLIN, 0}, {wake_, POLLIN, 0}}};
    if (platform::retry_interrupted([&] { return ::poll(entries.data(), entries.size(), -1); }) < 0)
        return Wait::failed;
    if (closed_ || (entries[0].revents & (POLLERR | POLLNVAL)) != 0)
        return Wait::failed;
    return Wait::ready;
}

// Three outcomes: a connection, a refused_peer, or neither when the Listener is closed or the
// system call fails.
Listener::Accepted Listener::accept() {
    Accepted accepted;
    std::lock_guard guard(lock_);
    if (closed_ || socket_ < 0)
        return accepted;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    const int connection = platform::retry_interrupted([&] {
        return ::accept4(socket_, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
    });
    if (connection < 0)
        return accepted;
    const std::string peer = peer_address(address);
    if (!peers_.allows(peer)) {
        ::close(connection);
        // The question mark keeps refused_peer non-empty, so a refusal differs from no connection
        // at all.
        accepted.refused_peer = peer.empty() ? std::string("?") : peer;
        return accepted;
    }
    accepted.connection = std::make_unique<Connection>(connection, *this, peer);
    return accepted;
}

void Listener::close() {
    std::lock_guard guard(lock_);
    // Only the first call goes on, so the socket is closed once.
    if (closed_.exchange(true))
        return;
    if (wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

} // namespace pap
