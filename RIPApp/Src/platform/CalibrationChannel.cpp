/*
 * Passes small records, a code followed by UTF-8 text, over a pair of connected local sockets.
 * make_pair creates both ends and turns on sender credentials for the server's end; send packs one
 * record into one message, and receive unpacks it together with the process id the kernel
 * attached. Message boundaries do the framing, so no length field is sent.
 */
#include "platform/CalibrationChannel.h"

#include "platform/FullIo.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace calibration_channel {

namespace {

// The code, then at most max_text characters of four UTF-8 bytes each.
constexpr size_t max_record = sizeof(uint32_t) + max_text * 4;

} // namespace

bool make_pair(int& server_end, int& program_end) {
    int ends[2] = {-1, -1};
    server_end = program_end = -1;
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const int on = 1;
    // Set before either end is handed out, so that no record can arrive without the kernel
    // attaching its sender.
    if (::setsockopt(ends[0], SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    server_end = ends[0];
    program_end = ends[1];
    return true;
}

bool send(int descriptor, uint32_t code, const std::wstring& text) {
    // The cut is made on wide characters before encoding, so it cannot split a UTF-8 sequence. At
    // four bytes each, 255 characters and the code make at most 1024 bytes.
    const std::string utf8 = platform::to_utf8(text.substr(0, max_text));
    std::vector<char> record(sizeof code + utf8.size());
    std::memcpy(record.data(), &code, sizeof code);
    std::memcpy(record.data() + sizeof code, utf8.data(), utf8.size());
    // One record, sent whole or not at all.
    const ssize_t sent = platform::retry_interrupted(
        [&] { return ::send(descriptor, record.data(), record.size(), MSG_NOSIGNAL); });
    // MSG_NOSIGNAL turns a closed far end into a failed call, and so into false, instead of a
    // SIGPIPE that could end the process.
    return sent == static_cast<ssize_t>(record.size());
}

Received receive(int descriptor, uint32_t& code, std::wstring& text, pid_t& sender) {
    std::vector<char> record(max_record + 1);
    iovec part{record.data(), record.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = platform::retry_interrupted(
        [&] { return ::recvmsg(descriptor, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC); });
    // An empty queue is the one failure that is worth another try later; other errors are reported
    // as a closed channel.
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? Received::none_yet : Received::closed;
    // Records made by send hold at least the four code bytes, so zero bytes read means the far end
    // has closed.
    if (got == 0)
        return Received::closed;
    // Stays 0 when no credentials come with the record, which matches no started process.
    sender = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
            ucred credentials{};
            // Copied out because the control data need not be aligned for a ucred.
            std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
            sender = credentials.pid;
        }
    code = 0;
    text.clear();
    // A record too short for its code counts as one without a code: a finish.
    if (static_cast<size_t>(got) >= sizeof code) {
        std::memcpy(&code, record.data(), sizeof code);
        const std::string utf8(record.data() + sizeof code, static_cast<size_t>(got) - sizeof code);
        const std::wstring decoded = platform::from_utf8(utf8);
        // Malformed UTF-8 does not come back as it was: no text.
        if (platform::to_utf8(decoded) == utf8)
            text = decoded.substr(0, max_text);
    }
    return Received::record;
}

} // namespace calibration_channel
