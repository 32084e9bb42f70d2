#include "WorkerProtocol.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace gs_worker {

namespace {

bool write_all(int socket, const char* data, size_t size) {
    while (size > 0) {
        // No SIGPIPE when the peer has died: the caller sees false instead.
        const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool read_all(int socket, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(socket, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool send_message(int socket, Kind kind, std::string_view payload) {
    if (payload.size() > max_payload)
        return false;
    uint32_t head[2] = {static_cast<uint32_t>(kind), static_cast<uint32_t>(payload.size())};
    return write_all(socket, reinterpret_cast<const char*>(head), sizeof head) &&
           write_all(socket, payload.data(), payload.size());
}

std::optional<Message> receive_message(int socket) {
    uint32_t head[2];
    if (!read_all(socket, reinterpret_cast<char*>(head), sizeof head) || head[1] > max_payload)
        return std::nullopt;
    Message message{static_cast<Kind>(head[0]), std::string(head[1], '\0')};
    if (!read_all(socket, message.payload.data(), message.payload.size()))
        return std::nullopt;
    return message;
}

std::string encode_int(int32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

int32_t decode_int(const std::string& payload) {
    int32_t value = 0;
    if (payload.size() == sizeof value)
        std::memcpy(&value, payload.data(), sizeof value);
    return value;
}

} // namespace gs_worker
