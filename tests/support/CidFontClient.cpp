/*
 * A blocking client for a server on the loopback address that talks in frames: a kind byte, a zero
 * byte, 16 bits of flags and a 32-bit length, high bytes first, then the data. Sending goes down
 * from send_piece through send_frame to send_raw, and reading from read_reply or status through
 * read_frame to read_exactly. All share one socket, which connect opens and which is -1 when there
 * is none. A read that fails may have taken part of a frame, so connect again before reading
 * further.
 */
#include "support/CidFontClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace test_support {

namespace {

constexpr uint8_t kind_data = 1;
constexpr uint8_t kind_status_request = 2;
constexpr uint8_t kind_status_reply = 3;
// Set on each piece of a message but the last.
constexpr uint16_t partial = 0x8000;

// Never negative, because poll would take that as waiting without end. At 0 poll still reports
// data that has already arrived.
int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

CidFontClient::~CidFontClient() {
    close();
}

void CidFontClient::close() {
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

// Drops an earlier connection first. A given from becomes the source address, with the port left
// to the system; a text that is not an IPv4 address fails.
bool CidFontClient::connect(uint16_t port, const std::string& from) {
    close();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0)
        return false;
    if (!from.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
            close();
            return false;
        }
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        close();
        return false;
    }
    return true;
}

bool CidFontClient::send_frame(uint8_t kind, std::string_view data, uint16_t flags) {
    std::string frame;
    frame += static_cast<char>(kind);
    frame += '\0';
    frame += static_cast<char>(flags >> 8);
    frame += static_cast<char>(flags & 0xFF);
    const auto length = static_cast<uint32_t>(data.size());
    // A length of 300 goes out as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    frame += data;
    return send_raw(frame);
}

bool CidFontClient::send_raw(std::string_view frame) {
    if (socket_ < 0)
        return false;
    size_t sent = 0;
    while (sent < frame.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error here instead of a SIGPIPE that would end the test
        // program.
        const ssize_t result =
            ::send(socket_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        sent += static_cast<size_t>(result);
    }
    return true;
}

bool CidFontClient::send_piece(std::string_view data, bool last) {
    return socket_ >= 0 && send_frame(kind_data, data, last ? 0 : partial);
}

// The deadline covers all of size, however many pieces it arrives in; a connection closed before
// that is a failure.
bool CidFontClient::read_exactly(char* buffer, size_t size,
                                 std::chrono::steady_clock::time_point deadline) {
    size_t got = 0;
    while (got < size) {
        pollfd entry{socket_, POLLIN, 0};
        const int ready = ::poll(&entry, 1, milliseconds_left(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t result = ::recv(socket_, buffer + got, size - got, 0);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        got += static_cast<size_t>(result);
    }
    return true;
}

std::optional<CidFontClient::Frame>
CidFontClient::read_frame(std::chrono::steady_clock::time_point deadline) {
    std::array<uint8_t, 8> header{};
    if (socket_ < 0 ||
        !read_exactly(reinterpret_cast<char*>(header.data()), header.size(), deadline))
        return std::nullopt;
    Frame frame;
    frame.kind = header[0];
    frame.flags = static_cast<uint16_t>((header[2] << 8) | header[3]);
    const uint32_t length = (uint32_t(header[4]) << 24) | (uint32_t(header[5]) << 16) |
                            (uint32_t(header[6]) << 8) | uint32_t(header[7]);
    // Checked before the resize, so a garbled length cannot ask for up to 4 GB; exactly 1 MiB
    // still passes.
    if (length > (1u << 20))
        return std::nullopt;
    frame.data.resize(length);
    if (!read_exactly(frame.data.data(), length, deadline))
        return std::nullopt;
    return frame;
}

std::optional<std::string> CidFontClient::read_reply(std::chrono::milliseconds limit) {
    // One deadline for the whole reply, not one for each frame.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string reply;
    for (;;) {
        std::optional<Frame> frame = read_frame(deadline);
        if (!frame || frame->kind != kind_data)
            return std::nullopt;
        reply += frame->data;
        if ((frame->flags & partial) == 0) {
            // Only the empty piece ends the server's message.
            if (frame->data.empty())
                return reply;
        }
    }
}

// Expects the status reply as the very next frame, so a data frame still unread makes it fail and
// is lost.
std::optional<std::string> CidFontClient::status(std::chrono::milliseconds limit) {
    if (socket_ < 0 || !send_frame(kind_status_request, {}, 0))
        return std::nullopt;
    std::optional<Frame> frame = read_frame(std::chrono::steady_clock::now() + limit);
    if (!frame || frame->kind != kind_status_reply)
        return std::nullopt;
    return frame->data;
}

// With no pieces nothing is sent and it only waits for a reply.
std::optional<std::string> CidFontClient::download(const std::vector<std::string>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!send_piece(pieces[i], i + 1 == pieces.size()))
            return std::nullopt;
    return read_reply();
}

// Throws away whatever still arrives until the server closes. A reset counts as closed too, and so
// does having no socket; the client's own end stays open.
bool CidFontClient::wait_for_close(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<char, 4096> buffer{};
    while (socket_ >= 0) {
        pollfd entry{socket_, POLLIN, 0};
        const int ready = ::poll(&entry, 1, milliseconds_left(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t result = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (result == 0 || (result < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
    return true;
}

} // namespace test_support
