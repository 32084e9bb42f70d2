#pragma once
// The MD5 message digest of RFC 1321, the algorithm of the ICC profile id.
// Feed the message in any number of pieces with update, then take the digest
// once with finish; a finished object starts a new message on the next update.

#include <array>
#include <cstdint>
#include <span>

class iccMD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    iccMD5() { restart(); }

    void update(std::span<const uint8_t> bytes);
    // The 16 digest bytes in the order RFC 1321 gives them.
    Digest finish();

    static Digest of(std::span<const uint8_t> bytes);

private:
    void restart();
    void transform(const uint8_t block[64]);

    std::array<uint32_t, 4> state_;
    uint64_t length_; // message bytes so far
    std::array<uint8_t, 64> pending_;
    size_t pending_size_;
};
