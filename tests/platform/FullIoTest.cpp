// Whole transfers over sockets: more than a socket's buffer holds, a peer
// that closes or has gone, a socket that is not ready; and one call retried
// across signals.

#include "platform/FullIo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Owns both ends of a connected pair. An end of -1 is closed or was never opened, so a test may
// close one early and the destructor still closes each once.
struct SocketPair {
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
    ~SocketPair() {
        for (int& end : ends)
            close(end);
    }
    void close(int& end) {
        if (end >= 0)
            ::close(end);
        // Without this the destructor would close the number a second time, by when it may belong
        // to another descriptor.
        end = -1;
    }
    int ends[2] = {-1, -1};
};

bool wait_for(int socket, short events) {
    pollfd entry{socket, events, 0};
    // True only when poll reports the socket within 60 seconds; a timeout (0) and an error (-1)
    // both give false.
    return platform::retry_interrupted([&] { return ::poll(&entry, 1, 60000); }) == 1;
}

TEST(FullIo, ASocketCarriesMoreThanItsBufferHoldsWholeBothWays) {
    SocketPair pair;
    std::string sent(8 << 20, '\0');
    // i * 7 repeats every 256 bytes and i / 4096 shifts the pattern by one per block: byte 0 is 0,
    // byte 4096 is 1. A block lost or swapped with its neighbour therefore shows.
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 7 + i / 4096);
    std::string got(sent.size(), '\0');
    size_t done = 0;
    int received = -1;
    // The receiver needs its own thread: with nobody reading, the send would block as soon as the
    // socket's buffer is full.
    std::thread reader(
        [&] { received = platform::recv_fully(pair.ends[1], got.data(), got.size(), done); });
    EXPECT_EQ(platform::send_fully(pair.ends[0], sent.data(), sent.size()), 0);
    // The thread writes received and done, so they may be read only after the join.
    reader.join();
    EXPECT_EQ(received, 0);
    EXPECT_EQ(done, sent.size());
    EXPECT_TRUE(got == sent);
}

TEST(FullIo, AReceiveStopsWhereThePeerClosedAndASendToAGonePeerFails) {
    SocketPair pair;
    ASSERT_EQ(platform::send_fully(pair.ends[0], "half", 4), 0);
    pair.close(pair.ends[0]);
    char got[8] = {};
    size_t done = 99;
    // A closed peer is no error: the answer is 0, and only done, 4 of the 8 bytes asked for, tells
    // that the data ended early.
    EXPECT_EQ(platform::recv_fully(pair.ends[1], got, sizeof got, done), 0);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(got, done), "half");
    // No SIGPIPE ends the process: the send answers the error.
    EXPECT_EQ(platform::send_fully(pair.ends[1], "more", 4), EPIPE);
}

TEST(FullIo, ASocketThatIsNotReadyIsWaitedForOnlyWhenTheCallerSaysHow) {
    SocketPair pair;
    ASSERT_EQ(::fcntl(pair.ends[1], F_SETFL, O_NONBLOCK), 0);
    char got[6] = {};
    size_t done = 0;
    // With no wait function an empty socket gives ETIMEDOUT at once; a wait function that returns
    // false ends the transfer the same way.
    EXPECT_EQ(platform::recv_fully(pair.ends[1], got, sizeof got, done), ETIMEDOUT);
    EXPECT_EQ(platform::recv_fully(pair.ends[1], got, sizeof got, done, [] { return false; }),
              ETIMEDOUT);

    // Two sends, so the six bytes may arrive in two parts and the receive has to go on after
    // "abc".
    std::thread writer([&] {
        platform::send_fully(pair.ends[0], "abc", 3);
        platform::send_fully(pair.ends[0], "def", 3);
    });
    EXPECT_EQ(platform::recv_fully(pair.ends[1], got, sizeof got, done,
                                   [&] { return wait_for(pair.ends[1], POLLIN); }),
              0);
    writer.join();
    EXPECT_EQ(std::string(got, done), "abcdef");
}

TEST(FullIo, ACallIsRetriedWhileASignalInterruptsItAndNoLonger) {
    int calls = 0;
    const int answer = platform::retry_interrupted([&] {
        ++calls;
        // Calls 1 and 2 fail with EINTR and are retried; call 3 fails with EBADF and must be the
        // last. A fourth call would return 0 and so show in the answer.
        errno = calls < 3 ? EINTR : EBADF;
        return calls < 4 ? -1 : 0;
    });
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(calls, 3);
}

} // namespace
