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
    test_support::FixedRandom first(1), second(99);
    const std::wstring a = roles_value::encode(L"1,3,0,2,00,00", first);
    const std::wstring b = roles_value::encode(L"1,3,0,2,00,00", second);
    EXPECT_NE(a, b);
    EXPECT_EQ(roles_value::decode(a), roles_value::decode(b));
    // The record does not show through the scrambling.
    EXPECT_EQ(a.find(L"31002C0033"), std::wstring::npos);
}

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
    flipped[510] = flipped[510] == L'0' ? L'1' : L'0'; // the length byte
    for (const std::wstring& value :
         {good.substr(2), good + L"00", bad_digit, std::wstring(512, L'0'), flipped}) {
        const auto decoded = roles_value::decode(value);
        EXPECT_TRUE(!decoded || *decoded != L"1,3,0,2,00,00");
    }
    EXPECT_FALSE(roles_value::decode(good.substr(2)));
    EXPECT_FALSE(roles_value::decode(bad_digit));
}

} // namespace
