/*
 * Checks the conversions between wide strings, UTF-8 and UTF-16, and the comparison of names
 * without case. Input that is well formed must come back unchanged both ways, while malformed
 * input turns into U+FFFD and never fails.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

TEST(Unicode, Utf8DecodesAndEncodes) {
    const Utf8Case cases[] = {
        {"ascii", "Job 12", L"Job 12"},
        {"two_byte", "Caf\xC3\xA9", L"Caf\u00E9"},
        {"three_byte", "\xE2\x82\xAC", L"\u20AC"},
        {"four_byte", "\xF0\x9F\x96\xA8", L"\U0001F5A8"},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(from_utf8(c.utf8), c.wide);
        EXPECT_EQ(to_utf8(c.wide), c.utf8);
    }
}

TEST(Unicode, MalformedUtf8BecomesReplacement) {
    // Decoding only, since the replaced bytes cannot be had back. An overlong or surrogate
    // sequence gives one U+FFFD for all its bytes, and a byte that does not continue a sequence is
    // read afresh, so "A" survives. Its literal is split because "\xC3A" would be a single escape.
    const Utf8Case cases[] = {
        {"lone_continuation", "a\x80z", L"a\uFFFDz"},
        {"truncated_sequence", "a\xE2\x82", L"a\uFFFD"},
        {"bad_continuation_restarts",
         "\xC3"
         "A",
         L"\uFFFDA"},
        {"overlong_slash", "\xC0\xAF", L"\uFFFD"},
        {"encoded_surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"invalid_lead", "\xFF", L"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(from_utf8(c.utf8), c.wide);
    }
}

TEST(Unicode, Utf16PairsAndLoneSurrogates) {
    // U+1F5A8 less 0x10000 is 0xF5A8: its upper bits 0x3D give 0xD83D and its lower ten, 0x1A8,
    // give 0xDDA8.
    EXPECT_EQ(to_utf16(L"\U0001F5A8x"), (std::u16string{0xD83D, 0xDDA8, u'x'}));
    EXPECT_EQ(from_utf16(std::u16string{0xD83D, 0xDDA8, u'x'}), L"\U0001F5A8x");
    EXPECT_EQ(from_utf16(std::u16string{0xD83D, u'x'}), L"\uFFFDx");
    EXPECT_EQ(from_utf16(std::u16string{0xDDA8}), L"\uFFFD");
}

TEST(Unicode, Utf16BytesInBothOrders) {
    const std::u16string units{u'A', 0x20AC};
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    EXPECT_EQ(utf16_to_bytes(units, ByteOrder::little_endian), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(utf16_to_bytes(units, ByteOrder::big_endian), std::string("\0A\x20\xAC", 4));
    const uint8_t be[] = {0x00, 'A', 0x20, 0xAC, 0x99};
    EXPECT_EQ(utf16_from_bytes(be, ByteOrder::big_endian), units) << "odd byte ignored";
}

TEST(Unicode, CaseInsensitiveNames) {
    EXPECT_TRUE(equal_no_case(L"Settings", L"SETTINGS"));
    EXPECT_TRUE(equal_no_case(L"\u00e9t\u00e9", L"\u00c9T\u00c9"));
    EXPECT_FALSE(equal_no_case(L"Settings", L"Setting"));
    EXPECT_EQ(fold_case(L"Plugins"), fold_case(L"PLUGINS"));
}

} // namespace
