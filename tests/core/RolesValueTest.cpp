/*
 * Checks that roles_value turns a roles record into a block of hex digits and back. encode takes
 * the record and a source of filler, so a fixed source makes its digits repeatable; decode needs
 * the digits alone. The tests cover the round trip, the filler's part in it, one pinned value, the
 * record length limit and values changed after encoding.
 */
#include "core/RolesValue.h"

#include "support/FixedRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(RolesValueTest, RecordsComeBackFromTheirDigits) {
    test_support::FixedRandom random;
    for (const std::wstring& record :
         {std::wstring(L"1,3,2,2,00,00"), std::wstring(L"0,3,0,2,03\u00e9\u20ac\U0001F600,00"),
          std::wstring(126, L'x')}) {
        const std::wstring digits = roles_value::encode(record, random);
        // Two digits for each of 256 bytes, whether the record has 13 characters or 126.
        ASSERT_EQ(digits.size(), 512u);
        EXPECT_EQ(digits.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
        EXPECT_EQ(roles_value::decode(digits), record);
        std::wstring lower = digits;
        for (auto& c : lower)
            c = static_cast<wchar_t>(std::towlower(c));
        EXPECT_EQ(roles_value::decode(lower), record);
    }
}

TEST(RolesValueTest, TheFillerChangesTheDigitsButNotTheRecord) {
    // The digits 31002C0033 looked for below are the record's first characters, "1,3", as two-byte
    // characters with the low byte first: 31 00, 2C 00, 33.
    test_support::FixedRandom first(1), second(99);
    const std::wstring a = roles_value::encode(L"1,3,0,2,00,00", first);
    const std::wstring b = roles_value::encode(L"1,3,0,2,00,00", second);
    EXPECT_NE(a, b);
    EXPECT_EQ(roles_value::decode(a), roles_value::decode(b));
    // The record does not show through the scrambling.
    EXPECT_EQ(a.find(L"31002C0033"), std::wstring::npos);
}

// The value a stored record has, pinned by its digits: a server must read the
// values earlier builds stored, so the scrambling may never change. The filler
// is FixedRandom's (bytes 1, 2, 3, ...).
TEST(RolesValueTest, TheStoredDigitsOfARecord) {
    const std::wstring stored = L"ACAB71291A7DFB0D1C3A0DCDB540073B8359659D5D7B91D7FAC3B45418DC429D"
                                L"DD9DD06DAF989759D0CA2342ED28D7878DBCB8013AB615B3CB6F2A28849AE2B3"
                                L"AEE5A5F6CDCF785F1CD903E5F2B0F0E69F0DE4B4496C88F560AAEA600EB8B890"
                                L"819F9AC831EB49C7C26C43C9985077F8488804456A4D6ED598106376A7D92325"
                                L"126FD0EB49F6EF218C93146AC1C50428F05DAB6527E6B925FD8B7E7EE0C37A0A"
                                L"B58D3376CDEAEB6F2382B9B0B51510741D3DB212437E5AF55C0F5A107E37EC61"
                                L"C81247A8FD609C8EF0486A1F38FAADBF357E60D15879C1C8024F0F37A771BB10"
                                L"DA33F687C0B3A57865D39BBAF3FD15C0A056F7B66C308EDF29393973BD93AF8F";
    test_support::FixedRandom random;
    EXPECT_EQ(roles_value::encode(L"1,3,0,2,00,00", random), stored);
    EXPECT_EQ(roles_value::decode(stored), L"1,3,0,2,00,00");
}

// The first test shows that 126 characters still fit. One more gives an empty string rather than a
// shortened record.
TEST(RolesValueTest, ARecordTooLongForTheBlockIsNotEncoded) {
    test_support::FixedRandom random;
    EXPECT_EQ(roles_value::encode(std::wstring(127, L'x'), random), L"");
}

TEST(RolesValueTest, DamagedValuesAreUnreadable) {
    test_support::FixedRandom random;
    const std::wstring good = roles_value::encode(L"1,3,0,2,00,00", random);
    std::wstring bad_digit = good;
    bad_digit[100] = L'G';
    std::wstring flipped = good;
    // Digits 510 and 511 are the last of the 256 bytes. A 0 becomes 1 and anything else becomes 0,
    // so the digit is sure to change.
    flipped[510] = flipped[510] == L'0' ? L'1' : L'0'; // the length byte
    for (const std::wstring& value :
         {good.substr(2), good + L"00", bad_digit, std::wstring(512, L'0'), flipped}) {
        // A changed value may still decode, but not to the original record. The stricter demand of
        // no result at all is made below for the short value and the one with a G.
        const auto decoded = roles_value::decode(value);
        EXPECT_TRUE(!decoded || *decoded != L"1,3,0,2,00,00");
    }
    EXPECT_FALSE(roles_value::decode(good.substr(2)));
    EXPECT_FALSE(roles_value::decode(bad_digit));
}

} // namespace
