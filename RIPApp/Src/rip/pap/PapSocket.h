#pragma once
// A stand-in for the AppleTalk Printer Access Protocol (PAP) server socket
// over TCP. A Macintosh font downloader saw the server as a LaserWriter on
// the AppleTalk network: a name and type registered with NBP, a status text
// any client may read, a listening server socket, reads primed for 4096
// bytes, each piece of a message flagged 0x8000 while more of it follows, and
// an empty piece ending the server's reply. AppleTalk does not exist here, so
// this layer keeps that shape over TCP, and the AppleTalk values live only in
// this file and its .cpp.
//
// On the wire every piece is a frame: kind (1 byte: 1 data, 2 status request,
// 3 status reply), a zero byte, the flags (2 bytes, big-endian) and the
// length of what follows (4 bytes, big-endian). A client reads the status by
// sending a status request on its connection; the layer answers it while the
// server waits for data.
//
// The listener binds to the loopback address unless remote peers are
// allowed; a connection from a peer not allowed is refused before anything
// is read from it.
//
// Threads: a Listener and its Connections are used by one server thread;
// only Listener::close and Connection::shut_down may come from another
// thread, and both make the server's waits fail.

#include "rip/pap/PapPeers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace pap {

// The AppleTalk values this layer stands in for: address family, socket
// type (reliably delivered messages), protocol PAP, the option level and the
// options that register an NBP name, set the status text and prime a read.
constexpr int appletalk_family = 16;
constexpr int rdm_socket_type = 4;
constexpr int pap_protocol = 16259;
constexpr int option_level = 16000;
constexpr int option_register_name = 0xA000;
constexpr int option_set_status = 0xA007;
constexpr int option_prime_read = 0xA009;

// The largest read a client's piece is delivered in.
constexpr int32_t read_size = 4096;
// Set on every piece of a message but its last.
constexpr uint16_t partial_flag = 0x8000;

// An NBP name: object, type and zone, each a length byte and up to 32
// characters.
constexpr size_t nbp_part_limit = 32;
constexpr size_t nbp_record_size = 99;
struct NbpName {
    std::string object;
    std::string type;
    std::string zone;
};
// False when a part is longer than 32 characters.
bool make_nbp_record(const NbpName& name, std::array<uint8_t, nbp_record_size>& record);

// The outcome of a wait.
enum class Wait { ready, timed_out, failed };

class Listener;

// One accepted connection.
class Connection {
public:
    Connection(int socket, const Listener& listener, std::string peer);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& peer() const { return peer_; }
    bool make_non_blocking();

    // The next receive delivers at most size bytes (at most read_size).
    bool prime_read(int32_t size);
    // Data of a piece is waiting; status requests that come meanwhile are
    // answered. Fails when the peer left, the stream is damaged or the
    // connection was shut down.
    Wait wait_readable(std::chrono::milliseconds limit);
    // The next bytes of the current piece, at most the primed size; flags
    // gets partial_flag while more of the message follows. An empty piece
    // answers 0. -1 when the peer left or the stream is damaged.
    int32_t receive(char* buffer, int32_t size, uint16_t& flags);

    Wait wait_writable(std::chrono::milliseconds limit);
    enum class Sent { all, broken, failed };
    // Sends one piece of the server's message; flags 0 ends the message.
    // broken: the peer reset or left.
    Sent send(const char* data, int32_t length, uint16_t flags);

    // Any thread: makes the server's waits on this connection fail.
    void shut_down();

private:
    bool read_header();
    bool read_exactly(char* buffer, size_t size);
    bool write_frame(uint8_t kind, const char* data, size_t length, uint16_t flags, bool& broken);

    int socket_;
    const Listener& listener_;
    std::string peer_;
    int32_t primed_ = read_size;
    // The data frame being delivered.
    bool in_frame_ = false;
    uint16_t frame_flags_ = 0;
    uint32_t frame_left_ = 0;
};

// The server socket.
class Listener {
public:
    // Where to listen and who may connect; port 0 lets the system choose.
    struct Where {
        uint16_t port = 0;
        PeerList peers;
    };

    Listener();
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Makes and binds the socket: to the loopback address when no remote
    // peer is allowed, else to every address.
    bool open(const Where& where);
    bool register_name(const NbpName& name);
    // The status text clients read, as the server sets it.
    bool set_status(const std::string& text);
    std::string status() const;
    bool listen(int backlog);
    // The port the socket is bound to; 0 before open.
    uint16_t port() const { return port_; }

    // A connection is waiting, without time limit; fails once closed.
    Wait wait_for_connection();
    struct Accepted {
        std::unique_ptr<Connection> connection;
        // The address of a peer that was refused; empty otherwise.
        std::string refused_peer;
    };
    // No connection and no refused peer: the accept failed.
    Accepted accept();

    // Any thread, any number of times: ends a wait for a connection and
    // closes the socket; only the first call does anything.
    void close();
    bool is_closed() const { return closed_; }

private:
    mutable std::mutex lock_; // the socket, the status text
    int socket_ = -1;
    int wake_ = -1; // an eventfd that close signals
    std::atomic<bool> closed_{false};
    uint16_t port_ = 0;
    PeerList peers_;
    std::array<uint8_t, nbp_record_size> name_{};
    std::string status_;
};

} // namespace pap
