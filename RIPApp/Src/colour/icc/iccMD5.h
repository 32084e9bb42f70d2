#pragma once
// The MD5 message digest of RFC 1321, the algorithm of the ICC profile id,
// computed by OpenSSL's digest. Feed the message in any number of pieces with
// update, then take the digest once with finish; a finished object starts a
// new message on the next update. One thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

struct evp_md_ctx_st;

class iccMD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    // Throws std::runtime_error when OpenSSL offers no MD5.
    iccMD5();

    void update(std::span<const uint8_t> bytes);
    // The 16 digest bytes in the order RFC 1321 gives them.
    Digest finish();

    static Digest of(std::span<const uint8_t> bytes);

private:
    void restart();

    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};
