/*
 * Checks the permission table, the text record of the roles and the password verifiers. Roles are
 * numbered from 0, which has the most rights, to 2, which has the least. The record tests take
 * CRoles through parse and format, and the password tests add that a password goes in as clear
 * text and comes out as a verifier that still accepts it. Tests that make verifiers use a fixed
 * random source, so their salts are the same on each run.
 */
#include "core/CRoles.h"

#include "core/PasswordVerifier.h"
#include "core/RandomSource.h"
#include "core/RolesValue.h"
#include "support/FixedRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The permission table as the roles' documentation gives it: for each action,
// the highest role allowed.
constexpr int32_t documented_table[35] = {
    1, 0, 0, 2, 0, 0, 1, 0, 0, 1, 1, 2, 1, 1, 1, 2, 1, 1,
    1, 2, 2, 2, 2, 2, 0, 2, 0, 2, 1, 1, 2, 2, 1, 1, 1,
};

// An entry is the largest role number allowed, so a role passes if its number is not above it.
// Action 0 has 1 and takes roles 0 and 1; action 1 has 0 and takes role 0 alone; action 3 has 2
// and takes all three.
TEST(PermissionTest, EveryActionAllowsTheRolesOfTheTable) {
    for (int32_t action = 0; action < 35; ++action)
        for (int32_t role = 0; role <= 2; ++role)
            EXPECT_EQ(has_permission(action, role), role <= documented_table[action])
                << "action " << action << ", role " << role;
}

// The actions are spelled out here instead of being derived from the table, so a wrong edit made
// to both the table and the code still fails.
TEST(PermissionTest, TheLeastRoleGetsExactlyTheViewingActions) {
    std::vector<int32_t> allowed;
    for (int32_t action = 0; action < 35; ++action)
        if (has_permission(action, 2))
            allowed.push_back(action);
    EXPECT_EQ(allowed, (std::vector<int32_t>{3, 11, 15, 19, 20, 21, 22, 23, 25, 27, 30, 31}));
}

// 35 is the first number past the table and -1 the last before it; even role 0 is refused.
TEST(PermissionTest, ActionsOutsideTheTableAreRefused) {
    for (int32_t role = 0; role <= 2; ++role) {
        EXPECT_FALSE(has_permission(35, role));
        EXPECT_FALSE(has_permission(-1, role));
    }
}

// The fields are passwords on or off, a fixed 3, the start role, a fixed 2, and one password entry
// for each of roles 0 and 1. A record with passwords off keeps its start role but makes role 0
// current, so nothing is locked.
TEST(RolesRecordTest, ParseTakesOnlyWellFormedRecords) {
    struct Case {
        const wchar_t* record;
        bool accepted;
        bool enabled = false;
        int32_t start_role = 0;
        int32_t current_role = 0;
    };
    const Case cases[] = {
        {L"1,3,0,2,00,00", true, true, 0, 0},
        {L"1,3,2,2,00,00", true, true, 2, 2},
        {L"0,3,2,2,00,00", true, false, 2, 0}, // roles off: every right
        {L"1,3,3,2,00,00", false},
        {L"1,4,0,2,00,00", false},
        {L"1,3,0,2,00", false},
        {L"2,3,0,2,00,00", false},
        {L"1,3,0,1,00,00", false},
        {L"1,3,0,2,05abc,00", false}, // entry longer than the text holds
        {L"1,3,0,2,-1,00", false},
        {L"1,3,0", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        // The record is narrowed one character at a time for the message, so the cases should stay
        // plain ASCII.
        SCOPED_TRACE(testing::Message()
                     << "record \"" << std::wstring(c.record).size()
                     << " chars: " << std::string(c.record, c.record + wcslen(c.record)) << "\"");
        CRoles roles;
        // No accepted case ends in role 1, so finding it afterwards proves that a refused record
        // left the roles alone.
        roles.set_current_role(1);
        EXPECT_EQ(roles.parse(c.record), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(roles.get_passwords_enabled(), c.enabled);
            EXPECT_EQ(roles.get_default_role(), c.start_role);
            EXPECT_EQ(roles.get_current_role(), c.current_role);
            EXPECT_TRUE(roles.is_read());
            EXPECT_FALSE(roles.is_changed());
        } else {
            EXPECT_EQ(roles.get_current_role(), 1);
            EXPECT_FALSE(roles.is_read());
        }
    }
    EXPECT_FALSE(CRoles().parse(nullptr));
}

TEST(RolesRecordTest, FormatWritesTheRecordOrTellsTheNeededSize) {
    CRoles roles;
    roles.set_passwords_enabled(true);
    roles.set_default_role(2);
    wchar_t buffer[64];
    // 13 characters and the closing null make 14. A buffer that is too small gets the same number
    // negated and an empty string, so calling with null and 0 asks for the size.
    EXPECT_EQ(roles.format(buffer, 64), 14);
    EXPECT_STREQ(buffer, L"1,3,2,2,00,00");

    buffer[0] = L'x';
    EXPECT_EQ(roles.format(buffer, 5), -14);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(roles.format(nullptr, 0), -14);

    roles.set_damaged(true);
    buffer[0] = L'x';
    // Zero means there is nothing to write, which sets a damaged record apart from a short buffer.
    EXPECT_EQ(roles.format(buffer, 64), 0);
    EXPECT_STREQ(buffer, L"");
}

TEST(RolesRecordTest, RoleNumbersOutsideTheirRangeAreIgnored) {
    CRoles roles;
    roles.set_default_role(3);
    roles.set_current_role(-1);
    EXPECT_FALSE(roles.is_changed());
    EXPECT_EQ(roles.get_default_role(), 0);
    EXPECT_EQ(roles.get_current_role(), 0);
    roles.set_password(2, L"guest");
    EXPECT_EQ(roles.get_password_verifier(2), L"");
    // Role 2 has no password to set, and even an empty one is refused, whereas roles 0 and 1
    // accept an empty password while they have none.
    EXPECT_FALSE(roles.check_password(2, L""));
    EXPECT_FALSE(roles.is_changed());
}

// Moving to another role needs a password, staying in the current one doesn't. Role 3 doesn't
// exist, so the answer for it is no as well.
TEST(RolesRecordTest, NeedsPasswordOnlyForAnotherRoleWhenEnabled) {
    CRoles roles;
    EXPECT_FALSE(roles.needs_password(1));
    roles.set_passwords_enabled(true);
    roles.set_current_role(1);
    EXPECT_TRUE(roles.needs_password(0));
    EXPECT_TRUE(roles.needs_password(2));
    EXPECT_FALSE(roles.needs_password(1));
    EXPECT_FALSE(roles.needs_password(3));
}

class PasswordTest : public ::testing::Test {
protected:
    // A member, so it is in place before the test body runs and lasts until the test ends,
    // covering each salt that set_password draws.
    test_support::ScopedFixedRandom random;
};

TEST_F(PasswordTest, CheckPasswordTakesOnlyTheRightPassword) {
    CRoles roles;
    EXPECT_TRUE(roles.check_password(0, L""));
    EXPECT_FALSE(roles.check_password(0, L"anything"));

    roles.set_password(0, L"Pa55word");
    EXPECT_TRUE(roles.is_changed());
    EXPECT_TRUE(roles.check_password(0, L"Pa55word"));
    // The wrong ones are near misses: empty, other case, a trailing space, one letter short and
    // one letter more.
    for (const wchar_t* wrong : {L"", L"pa55word", L"Pa55word ", L"Pa55wor", L"Pa55words"})
        EXPECT_FALSE(roles.check_password(0, wrong)) << "accepted a wrong password";
    // Role 1 keeps its own (none).
    EXPECT_TRUE(roles.check_password(1, L""));

    // An empty password removes the verifier instead of making one for the empty text.
    roles.set_password(0, L"");
    EXPECT_EQ(roles.get_password_verifier(0), L"");
    EXPECT_TRUE(roles.check_password(0, L""));
}

TEST_F(PasswordTest, TheRecordHoldsVerifiersNeverPasswords) {
    CRoles roles;
    roles.set_password(0, L"admin-pass");
    roles.set_password(1, L"caf\u00e9\u20ac");
    wchar_t buffer[roles_value::max_record_chars];
    // ASSERT, because format gives zero or less on failure and the rest of the test would then
    // compare an empty record.
    ASSERT_GT(roles.format(buffer, roles_value::max_record_chars), 0);
    const std::wstring record = buffer;
    EXPECT_EQ(record.find(L"admin"), std::wstring::npos);
    EXPECT_EQ(record.find(L"caf"), std::wstring::npos);

    CRoles read;
    ASSERT_TRUE(read.parse(record.c_str()));
    EXPECT_TRUE(read.check_password(0, L"admin-pass"));
    EXPECT_TRUE(read.check_password(1, L"caf\u00e9\u20ac"));
    // Verifiers need no conversion, so reading them leaves nothing to save, unlike clear
    // passwords.
    EXPECT_FALSE(read.is_changed());
}

TEST_F(PasswordTest, VerifiersAreCarriedUnchanged) {
    CRoles roles;
    roles.set_password(1, L"operator");
    const std::wstring verifier = roles.get_password_verifier(1);
    CRoles other;
    other.set_password_verifier(1, verifier);
    EXPECT_TRUE(other.check_password(1, L"operator"));
    // The length prefix of an entry has two digits and can't express 100. The call is ignored and
    // the earlier verifier stays.
    other.set_password_verifier(1, std::wstring(100, L'A')); // too long for an entry
    EXPECT_EQ(other.get_password_verifier(1), verifier);
}

TEST_F(PasswordTest, ClearPasswordsOfAnOlderRecordBecomeVerifiers) {
    CRoles roles;
    ASSERT_TRUE(roles.parse(L"1,3,1,2,05admin,20aaaaaaaaaaaaaaaaaaaa"));
    // parse turns the clear passwords into verifiers and marks the roles changed, which is what
    // gets the converted record written back.
    EXPECT_TRUE(roles.is_changed());
    EXPECT_TRUE(password_verifier::is_verifier(roles.get_password_verifier(0)));
    EXPECT_TRUE(roles.check_password(0, L"admin"));
    EXPECT_TRUE(roles.check_password(1, std::wstring(20, L'a')));
}

TEST_F(PasswordTest, VerifierFormAndSalt) {
    test_support::FixedRandom fixed(7);
    const std::wstring a = password_verifier::make(L"same", fixed, 1000);
    // Both calls draw from the same source, so the second salt continues where the first ended and
    // the results differ for one password.
    const std::wstring b = password_verifier::make(L"same", fixed, 1000);
    EXPECT_EQ(a.size(), password_verifier::text_length);
    // The letter P and the iteration count in six hex digits: 1000 is 0003E8.
    EXPECT_EQ(a.substr(0, 7), L"P0003E8");
    EXPECT_NE(a, b) << "a fresh salt must give a fresh verifier";
    EXPECT_TRUE(password_verifier::matches(a, L"same"));
    EXPECT_TRUE(password_verifier::matches(b, L"same"));
    // The iteration count travels with the verifier.
    EXPECT_TRUE(password_verifier::matches(password_verifier::make(L"x", fixed, 2000), L"x"));

    std::wstring damaged = a;
    // Position 10 lies in the salt, which follows the seven characters of the header; G is not a
    // hex digit.
    damaged[10] = L'G';
    EXPECT_FALSE(password_verifier::is_verifier(damaged));
    EXPECT_FALSE(password_verifier::matches(damaged, L"same"));
    // Well formed apart from its iteration count of zero, which is refused.
    EXPECT_FALSE(password_verifier::is_verifier(L"P000000" + a.substr(7)));
    EXPECT_FALSE(password_verifier::is_verifier(a.substr(1)));
}

TEST_F(PasswordTest, VerifierMatchesTheStandardDerivation) {
    // Salt 00 01 .. 0F (the fixed source from 0), 1 iteration: the first 8
    // bytes of PBKDF2-HMAC-SHA-256("password", salt, 1), from OpenSSL's
    // command line: openssl kdf -keylen 8 -kdfopt digest:SHA256
    //   -kdfopt pass:password -kdfopt hexsalt:000102030405060708090a0b0c0d0e0f
    //   -kdfopt iter:1 PBKDF2
    test_support::FixedRandom fixed(0);
    const std::wstring v = password_verifier::make(L"password", fixed, 1);
    // 7 characters of header and 32 digits for the 16 salt bytes make 39; the 16 digits after them
    // are the 8 derived bytes, 55 characters in all.
    EXPECT_EQ(v.substr(0, 39), L"P000001000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(v.substr(39), L"E1B08F92BE8174D9");
}

} // namespace
