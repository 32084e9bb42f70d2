// The roles record in the preference values "Roles" and "SpooledFilesStorage".
#include "core/HalvionPrefs.h"

#include "core/CRoles.h"
#include "core/PasswordVerifier.h"
#include "core/PrefsFixture.h"
#include "core/RandomSource.h"
#include "core/RolesValue.h"

namespace {

using test_support::PrefsFixture;

class RolesStorageTest : public PrefsFixture {
protected:
    // With no marker, "SpooledFilesStorage" is left untouched, which lets a test store a record
    // without its partner.
    void store_record(const std::wstring& record, std::optional<int32_t> marker) {
        store_string(L"Roles", roles_value::encode(record, random_source()));
        if (marker)
            store_int(L"SpooledFilesStorage", *marker);
    }
    // Absent and undecodable values come back as different texts, neither of which looks like a
    // record, so a failed comparison tells which one happened.
    std::wstring stored_record() {
        const auto digits = stored_string(L"Roles");
        if (!digits)
            return L"<absent>";
        return roles_value::decode(*digits).value_or(L"<unreadable>");
    }
};

// The two values must be both there or both absent, and the marker must have the expected number;
// otherwise the record counts as damaged. A record that fails to parse beside a correct marker is
// merely not read, as the last case shows.
TEST_F(RolesStorageTest, ValuesThatDisagreeMarkTheRecordDamaged) {
    struct Case {
        const char* name;
        std::optional<std::wstring> record;
        std::optional<int32_t> marker;
        bool damaged;
        bool read;
    };
    const Case cases[] = {
        {"both absent", std::nullopt, std::nullopt, false, false},
        {"marker without roles", std::nullopt, HalvionPrefs::roles_marker, true, false},
        {"roles with marker 0", L"1,3,1,2,00,00", 0, true, false},
        {"roles without marker", L"1,3,1,2,00,00", std::nullopt, true, false},
        {"both present", L"1,3,1,2,00,00", HalvionPrefs::roles_marker, false, true},
        {"an unparsable record", L"1,4,1,2,00,00", HalvionPrefs::roles_marker, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedRegistry fresh;
        // The roles belong to the process and are read once a run, so without this reset a case
        // would see what the one before it left.
        get_roles() = CRoles();
        if (c.record)
            store_record(*c.record, c.marker);
        else if (c.marker)
            store_int(L"SpooledFilesStorage", *c.marker);
        {
            HalvionPrefs prefs;
            prefs.initialize(nullptr);
        }
        EXPECT_EQ(get_roles().is_damaged(), c.damaged);
        EXPECT_EQ(get_roles().is_read(), c.read);
        if (c.read) {
            // The third field of the record, 1, is the start role, and it becomes the current role
            // because the first field turns passwords on.
            EXPECT_EQ(get_roles().get_current_role(), 1);
        }
    }
}

TEST_F(RolesStorageTest, ChangedRolesAreCommittedWithTheirMarkerAndNoPassword) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    CRoles& roles = get_roles();
    roles.set_passwords_enabled(true);
    roles.set_default_role(2);
    roles.set_password(0, L"s3cret-Admin");
    prefs.commit();

    EXPECT_EQ(stored_int(L"SpooledFilesStorage"), HalvionPrefs::roles_marker);
    const auto digits = stored_string(L"Roles");
    ASSERT_TRUE(digits);
    // 512 hex digits make 256 bytes, far more than the record needs, so the size of the value
    // doesn't show the length of the record.
    EXPECT_EQ(digits->size(), 512u);
    EXPECT_EQ(digits->find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
    const std::wstring record = stored_record();
    EXPECT_EQ(record.find(L"s3cret"), std::wstring::npos);
    // Each password entry is a two-digit length and then its text: 55 for the verifier of role 0,
    // and 00 with nothing after it for role 1, which has no password.
    EXPECT_EQ(record, L"1,3,2,2,55" + roles.get_password_verifier(0) + L",00");

    // The next run reads the same roles back.
    CRoles read;
    ASSERT_TRUE(read.parse(record.c_str()));
    EXPECT_TRUE(read.check_password(0, L"s3cret-Admin"));
    EXPECT_FALSE(read.check_password(0, L"s3cret-admin"));
}

TEST_F(RolesStorageTest, UnchangedOrDamagedRolesAreNotWritten) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    prefs.set_queue_items(3);
    // The queue setting gives this commit something to save, yet the unchanged roles stay out of
    // it.
    prefs.commit();
    EXPECT_FALSE(stored_string(L"Roles"));

    get_roles().set_password(1, L"op");
    // Set after the password, so the roles are changed and damaged at once; damage wins, and
    // neither the record nor its marker is written.
    get_roles().set_damaged(true);
    prefs.commit();
    EXPECT_FALSE(stored_string(L"Roles"));
    EXPECT_FALSE(stored_int(L"SpooledFilesStorage"));
}

TEST_F(RolesStorageTest, ARecordWithClearPasswordsIsRewrittenWithVerifiersAtOnce) {
    store_record(L"1,3,2,2,05admin,08operator", HalvionPrefs::roles_marker);
    HalvionPrefs prefs;
    // There is no commit in this test: initialize alone must replace the clear passwords.
    // "05admin" is a length of 5 followed by the password itself.
    prefs.initialize(nullptr);
    const std::wstring record = stored_record();
    EXPECT_EQ(record.find(L"admin"), std::wstring::npos);
    EXPECT_EQ(record.find(L"operator"), std::wstring::npos);
    EXPECT_TRUE(get_roles().check_password(0, L"admin"));
    EXPECT_TRUE(get_roles().check_password(1, L"operator"));
}

TEST_F(RolesStorageTest, TheRolesAreReadOnceARun) {
    store_record(L"1,3,1,2,00,00", HalvionPrefs::roles_marker);
    {
        HalvionPrefs prefs;
        prefs.initialize(nullptr);
    }
    // Differs from the start role 1 in the stored record, so a second reading would show up as a
    // return to 1.
    get_roles().set_current_role(2);
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_EQ(get_roles().get_current_role(), 2);
}

} // namespace
