/*
 * Puts each message on the socket as two 32-bit words, kind and length, followed by the payload,
 * and reads it back in the same order. Both directions hold the payload to one bound. A receive
 * that fails partway leaves the stream between messages, so the channel cannot be read further.
 * The page limits, the sealed raster file and the marker search stand apart from this and share no
 * state with it.
 */
#include "WorkerProtocol.h"

#include "platform/FullIo.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gs_worker {

namespace {

// No SIGPIPE when the peer has died: the caller sees false instead.
bool write_all(int socket, const char* data, size_t size) {
    return platform::send_fully(socket, data, size) == 0;
}

bool read_all(int socket, char* data, size_t size) {
    size_t done = 0;
    return platform::recv_fully(socket, data, size, done) == 0 && done == size;
}

} // namespace

bool send_message(int socket, Kind kind, std::string_view payload) {
    // Refused before the head is written, so the stream stays in step and the length always fits
    // its 32 bits.
    if (payload.size() > max_payload)
        return false;
    uint32_t head[2] = {static_cast<uint32_t>(kind), static_cast<uint32_t>(payload.size())};
    return write_all(socket, reinterpret_cast<const char*>(head), sizeof head) &&
           write_all(socket, payload.data(), payload.size());
}

std::optional<Message> receive_message(int socket) {
    uint32_t head[2];
    // The length is checked before it sizes the string below: a bad head cannot ask for more than
    // 16 MiB.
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

std::string page_limit_breach(double width, double height, double x_dpi, double y_dpi,
                              double raster_bytes) {
    // NaN, infinity, zero and negative values fail as well as large ones. A side of 14400 points
    // passes; 14401 is reported as 200.014 inches against 200.
    const auto within = [](double value, double largest) {
        return std::isfinite(value) && value > 0 && value <= largest;
    };
    if (!within(width, largest_side_points) || !within(height, largest_side_points))
        return fmt::format("the page of {:.6g} x {:.6g} inches is larger than {:g} inches a side",
                           width / 72, height / 72, largest_side_points / 72);
    if (!within(x_dpi, largest_resolution) || !within(y_dpi, largest_resolution))
        return fmt::format("the resolution of {:.6g} x {:.6g} dpi is higher than {:g} dpi", x_dpi,
                           y_dpi, largest_resolution);
    if (!within(raster_bytes, double(largest_page_bytes)))
        return fmt::format("the page's raster of {:.1f} GiB is larger than {} GiB",
                           raster_bytes / double(1u << 30), largest_page_bytes >> 30);
    return {};
}

int make_raster_file() {
    const int file = ::memfd_create("page raster", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // Growth stays unsealed because the file starts empty; F_SEAL_SEAL fixes this set of seals.
    if (file >= 0 && ::fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(file);
        return -1;
    }
    return file;
}

size_t MarkerScanner::partial_marker_at_end(std::string_view text) const {
    // Longest first, so the earliest possible start is kept: for the marker "<<go>>", text ending
    // in "x<<g" fails at 4 and gives 3.
    for (size_t keep = std::min(text.size(), marker_.size() - 1); keep > 0; --keep) {
        if (text.substr(text.size() - keep) == std::string_view(marker_).substr(0, keep))
            return keep;
    }
    return 0;
}

int32_t decode_int(const std::string& payload) {
    int32_t value = 0;
    // A payload of any other length reads as 0.
    if (payload.size() == sizeof value)
        std::memcpy(&value, payload.data(), sizeof value);
    return value;
}

} // namespace gs_worker
