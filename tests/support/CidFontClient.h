#pragma once
// A client of the CID-font receiver that sends a font the way a Macintosh
// download utility does through the printer-access protocol: it opens a
// connection, sends the font's PostScript in pieces (each but the last
// flagged as partial), and reads the server's reply up to its empty
// end-of-message piece. It speaks the frames of the server's TCP stand-in
// on its own, so that the tests check the wire form too.
//
// One thread; every wait has a limit, so a server that never answers fails
// the test instead of hanging it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class CidFontClient {
public:
    CidFontClient() = default;
    ~CidFontClient();
    CidFontClient(const CidFontClient&) = delete;
    CidFontClient& operator=(const CidFontClient&) = delete;

    // Connects to port on 127.0.0.1; from a source address when given (another
    // loopback address, such as 127.0.0.2, stands for a remote peer).
    bool connect(uint16_t port, const std::string& from = {});
    bool send_piece(std::string_view data, bool last);
    // Bytes as they stand, for a damaged stream.
    bool send_raw(std::string_view bytes);
    // The server's reply, its pieces joined, once its empty end came; none
    // when the connection ended or the limit ran out first.
    std::optional<std::string>
    read_reply(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The status text the server shows; none on failure.
    std::optional<std::string> status(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Sends every piece, the last ending the message, and reads the reply.
    std::optional<std::string> download(const std::vector<std::string>& pieces);
    // Whether the server ends the connection within the limit (data it
    // still sends is skipped).
    bool wait_for_close(std::chrono::milliseconds limit = std::chrono::seconds(20));
    void close();

private:
    struct Frame {
        uint8_t kind = 0;
        uint16_t flags = 0;
        std::string data;
    };
    bool send_frame(uint8_t kind, std::string_view data, uint16_t flags);
    std::optional<Frame> read_frame(std::chrono::steady_clock::time_point deadline);
    bool read_exactly(char* buffer, size_t size, std::chrono::steady_clock::time_point deadline);

    int socket_ = -1;
};

} // namespace test_support
