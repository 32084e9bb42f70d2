/*
 * Compares iccMD5 digests, written as hex, with published values, then checks that feeding a
 * message in pieces gives the same digest as hashing it in one call.
 */
#include "colour/icc/iccMD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(const iccMD5::Digest& digest) {
    std::string out;
    // Two hex digits and the terminating null that snprintf writes.
    char cell[3];
    for (uint8_t b : digest) {
        std::snprintf(cell, sizeof cell, "%02x", b);
        out += cell;
    }
    return out;
}

// A view, not a copy: the string must live until the call that uses the span returns. Temporaries
// such as substr results do, as they last to the end of the full expression.
std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

TEST(IccMD5, TestSuiteOfRfc1321) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.message + "\"");
        EXPECT_EQ(hex(iccMD5::of(bytes_of(c.message))), c.digest);
    }
}

TEST(IccMD5, PiecesGiveTheDigestOfTheWhole) {
    // Lengths around the 56- and 64-byte boundaries of the padding, split at
    // every point, must all agree with the one-piece digest.
    std::string message;
    for (int i = 0; i < 200; ++i)
        message += char('A' + i % 26);
    // Padding adds at least one byte and an 8-byte length, so 55 bytes still fit one block (55 + 1
    // + 8 = 64) and 56 need a second; 119 and 120 are the same edge one block on.
    for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 128, 200}) {
        const std::string m = message.substr(0, length);
        const auto whole = iccMD5::of(bytes_of(m));
        // The first and last splits also cover an empty piece.
        for (size_t split = 0; split <= length; ++split) {
            iccMD5 md5;
            md5.update(bytes_of(m.substr(0, split)));
            md5.update(bytes_of(m.substr(split)));
            ASSERT_EQ(md5.finish(), whole) << "length " << length << " split at " << split;
        }
    }
    iccMD5 reused;
    reused.update(bytes_of("junk"));
    reused.finish();
    reused.update(bytes_of("abc"));
    EXPECT_EQ(hex(reused.finish()), "900150983cd24fb0d6963f7d28e17f72")
        << "finish starts a new message";
}
