// The stored forms of JobSettings: every version from 1 to 11 read back field
// by field from bytes spelled out by the layout table, the writer's bytes in
// both forms, and the boundaries of the history (version 0, above 11).
#include "SettingsFields.h"
#include "SettingsTestFolders.h"

#include "core/HalvionPrefs.h"
#include "core/WinHVPrefImp.h"
#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"
#include "jobs/DataProtection.h"
#include "platform/Unicode.h"
#include "support/ByteDiff.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace settings_test;

namespace {

// GoogleTest builds a new fixture object for each test, so folders_ is set up anew each time. Its
// archive_folder() is the path the tests expect in records older than version 10.
class JobSettingsStoredFormTest : public ::testing::Test {
protected:
    SettingsTestFolders folders_;
};

// What a default record holds after reading a record of `version` made from
// source: the fields the version carries, and the older forms' replacements.
JobSettings expected_after_reading(const JobSettings& source, int32_t version,
                                   const std::wstring& archive_folder) {
    // The order of the steps below matters: fields the version lacks go back to their defaults
    // first, then the replacements overwrite some of the fields that version 3 and later do carry.
    JobSettings expected;
    const JobSettings untouched;
    // Start from source and put back what the version does not carry.
    expected = source;
    // The lambda takes a pointer to member as auto, so the same call serves number, flag and
    // string fields.
    auto keep_default = [&](auto member) { expected.*member = untouched.*member; };
    using S = JobSettings;
    if (version < 2)
        keep_default(&S::pdf_password);
    // Three loops are needed because a braced list of member pointers must have a single type:
    // numbers here, then flags, then strings.
    if (version < 3) {
        for (auto m : {&S::colour_mode, &S::rendering_intent, &S::duplexing, &S::stapling})
            keep_default(m);
        for (auto m : {&S::clear_cmyk_source, &S::job_slug, &S::extra_flag_2, &S::collate,
                       &S::extra_flag_3, &S::reverse_order, &S::extra_flag_4,
                       &S::require_calibration, &S::recombine_separations, &S::create_archive,
                       &S::archive_input, &S::archive_ripped, &S::no_input_slot})
            keep_default(m);
        for (auto m :
             {&S::source_link_profile, &S::cmyk_source, &S::destination_profile, &S::link_profile,
              &S::cmyk_link, &S::rgb_source, &S::output_bin, &S::source_link_description,
              &S::cmyk_source_description, &S::destination_description,
              &S::link_profile_description, &S::cmyk_link_description, &S::gray_adjustment,
              &S::k_control_scale, &S::tracking_code, &S::tracking_description, &S::archive_path})
            keep_default(m);
    }
    // Versions 3 and 4 already carry the large block above but not these five fields, so they stay
    // at their defaults there.
    if (version < 5) {
        for (auto m : {&S::job_slug_value_1, &S::job_slug_value_2, &S::proof_mark_value_1,
                       &S::proof_mark_value_2})
            keep_default(m);
        keep_default(&S::proof_mark);
    }
    // The slot is emptied rather than left at what the record held before, so this is a
    // replacement and not a kept default.
    if (version < 4)
        expected.input_slot.clear();
    // The flag is also in the list for versions below 3. This line extends the same rule to
    // versions 3 to 7, and for 1 and 2 it merely repeats it.
    if (version < 8)
        keep_default(&S::no_input_slot);
    // Versions 1 and 2 take none of these replacements and stay at the defaults.
    // recombine_separations shows the difference: it ends as true after version 1 but as false
    // after version 5.
    if (version >= 3) {
        if (version < 9)
            expected.stapling = 0;
        if (version < 6) {
            expected.recombine_separations = false;
            expected.tracking_code.clear();
            expected.tracking_description.clear();
        }
        if (version < 7)
            expected.create_archive = false;
        // This must follow the step for versions below 7, because both flags copy create_archive
        // as it stands by then. With create_archive true in the source, version 6 gives false for
        // both flags and version 8 gives true for both.
        if (version < 10) {
            expected.archive_input = expected.create_archive;
            expected.archive_ripped = expected.create_archive;
            expected.archive_path = archive_folder;
        }
    }
    return expected;
}

// A marker after the record shows that the reader took exactly its bytes.
constexpr int32_t marker = 0x5EC0DE;

// The four bytes are copied in the machine's own byte order, and read_and_expect_marker takes them
// back through the archive as an int32_t. The string is passed by value, so the caller's record
// stays unmarked.
std::string with_marker(std::string bytes) {
    char b[4];
    std::memcpy(b, &marker, 4);
    return bytes.append(b, 4);
}

// Reads the record into the caller's settings, so a test can preset fields and see which ones the
// reader leaves alone. A reader that stops four bytes early would get the end of the record
// instead of the marker.
void read_and_expect_marker(const std::string& bytes, JobSettings& settings) {
    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    MemArchive archive(std::move(block), uint32_t(bytes.size()));
    settings.read(archive);
    int32_t next = 0;
    archive >> next;
    EXPECT_EQ(next, marker) << "the reader did not stop at the end of the record";
}

TEST_F(JobSettingsStoredFormTest, EveryVersionReadsBackFieldByField) {
    const JobSettings source = distinct_settings();
    const std::wstring sealed = installation_protection().protect(source.pdf_password);
    // The loop runs one past 11 on purpose: a record numbered 12 must be read by the same rules as
    // version 11, including the sealed password.
    for (int32_t version = 1; version <= 12; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        // 11 and above hold the password sealed; 2 to 10 as typed.
        const std::wstring stored = version >= 11 ? sealed : source.pdf_password;
        JobSettings read;
        read_and_expect_marker(with_marker(stored_form(source, version, stored)), read);
        // The expected record holds the password as typed for every version from 2 on, so for 11
        // and 12 this also shows that the reader opens the sealed text.
        expect_same_settings(expected_after_reading(source, version, folders_.archive_folder()),
                             read);
    }
}

// The edges of the history, spelled out.
TEST_F(JobSettingsStoredFormTest, OlderFormsTakeTheirReplacements) {
    JobSettings source = distinct_settings();
    // Set to true so that the false values after version 5 can only come from the replacements,
    // and the true values after version 9 only from copying this flag.
    source.create_archive = true;

    // Version 1 has no password, slot or colour fields, so these show defaults or the emptied
    // slot, while create_preview is already carried and comes from source.
    const JobSettings v1 = read_settings(stored_form(source, 1, L""));
    EXPECT_EQ(v1.pdf_password, L"");
    EXPECT_EQ(v1.input_slot, L"");
    EXPECT_EQ(v1.colour_mode, 2);
    EXPECT_EQ(v1.cmyk_link, L"(Bond) Business Graphics CMYK");
    EXPECT_TRUE(v1.recombine_separations);
    EXPECT_EQ(v1.create_preview, source.create_preview);

    JobSettings v5;
    // The flag is set before reading because its default is false. Only a preset true can tell a
    // field left alone from one reset to its default.
    v5.no_input_slot = true;
    read_and_expect_marker(with_marker(stored_form(source, 5, source.pdf_password)), v5);
    EXPECT_FALSE(v5.recombine_separations);
    EXPECT_EQ(v5.tracking_code, L"");
    EXPECT_EQ(v5.tracking_description, L"");
    EXPECT_FALSE(v5.create_archive);
    EXPECT_FALSE(v5.archive_input);
    EXPECT_FALSE(v5.archive_ripped);
    EXPECT_EQ(v5.archive_path, folders_.archive_folder());
    EXPECT_TRUE(v5.no_input_slot) << "version 5 holds no empty-slot flag";

    // Version 9 is the first to keep its stapling and the last whose two archive flags are copied
    // from create_archive.
    const JobSettings v9 = read_settings(stored_form(source, 9, source.pdf_password));
    EXPECT_TRUE(v9.archive_input);
    EXPECT_TRUE(v9.archive_ripped);
    EXPECT_EQ(v9.stapling, source.stapling);
}

// With the preferences in place, an older record takes their job-archive
// folder, which is made for it.
TEST_F(JobSettingsStoredFormTest, OlderRecordsTakeThePreferencesArchiveFolder) {
    // Declared before prefs, so it is in place when the preferences are initialized and is
    // destroyed only after them.
    test_support::ScopedRegistry registry;
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    prefs.hv_storage().set_archive_path(L"Archive Store/");
    const std::wstring folder = prefs.get_archive_folder(false);
    // The folder must be missing at this point, otherwise the directory check at the end would not
    // show that reading the record made it.
    ASSERT_FALSE(std::filesystem::exists(platform::to_utf8(folder)));

    const JobSettings read = read_settings(stored_form(distinct_settings(), 9, L"secret"));
    EXPECT_EQ(read.archive_path, folder);
    EXPECT_TRUE(std::filesystem::is_directory(platform::to_utf8(folder)));
}

TEST_F(JobSettingsStoredFormTest, VersionBelowOneReadsOnlyItsVersion) {
    for (int32_t version : {0, -1}) {
        SCOPED_TRACE(version);
        std::string bytes = stored_form(JobSettings(), 11, L"");
        // The version number sits in bytes 4 to 7, after a four-byte start. It is overwritten with
        // 0 or -1, and the record is then cut to these 8 bytes, so the marker follows the version
        // directly.
        std::memcpy(bytes.data() + 4, &version, 4);
        bytes.resize(8);
        // Starting from distinct values instead of defaults makes any field that the reader
        // touches show up as a difference.
        JobSettings read = distinct_settings();
        read_and_expect_marker(with_marker(bytes), read);
        EXPECT_TRUE(differing_fields(read, distinct_settings()).empty());
    }
}

TEST_F(JobSettingsStoredFormTest, WritersMatchTheLayout) {
    JobSettings source = distinct_settings();
    {
        SCOPED_TRACE("portable form");
        // The portable form is version 10, which holds the password as typed, so the expected
        // bytes need no sealing.
        const std::string expected = stored_form(source, 10, source.pdf_password);
        EXPECT_EQ(test_support::first_difference(expected,
                                                 written_settings(source, SettingsForm::portable)),
                  "");
    }
    {
        SCOPED_TRACE("local form, no password");
        // An empty password is expected as an empty stored text in version 11, so the bytes can be
        // compared without calling protect.
        source.pdf_password.clear();
        const std::string expected = stored_form(source, 11, L"");
        EXPECT_EQ(
            test_support::first_difference(expected, written_settings(source, SettingsForm::local)),
            "");
    }
}

TEST_F(JobSettingsStoredFormTest, BothFormsRoundTripEveryField) {
    const JobSettings source = distinct_settings();
    for (SettingsForm form : {SettingsForm::local, SettingsForm::portable}) {
        SCOPED_TRACE(form == SettingsForm::local ? "local" : "portable");
        expect_same_settings(source, read_settings(written_settings(source, form)));
    }
}

TEST_F(JobSettingsStoredFormTest, ShortRecordRaisesTheArchiveError) {
    const std::string bytes = written_settings(distinct_settings(), SettingsForm::portable);
    // The cut at 6 falls inside the version number, the second in the middle of the record, and
    // the last leaves out just its final byte.
    for (size_t cut : {size_t(6), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(read_settings(bytes.substr(0, cut)), osl_exception);
    }
}

TEST(JobSettingsDefaults, BareRecordHoldsTheDefaults) {
    // These values reach further than new jobs: reading an old record leaves the fields it lacks
    // as they were. A changed default of cmyk_link, for example, also changes what a version 1
    // record reads as.
    const JobSettings s;
    EXPECT_EQ(s.scale, 0.0);
    EXPECT_EQ(s.copies, 1);
    EXPECT_EQ(s.rotation, 3);
    EXPECT_TRUE(s.delete_input);
    EXPECT_EQ(s.cmyk_link, L"(Bond) Business Graphics CMYK");
    EXPECT_EQ(s.cmyk_source, L"Short Run Color");
    EXPECT_EQ(s.rgb_source, L"sRGB");
    EXPECT_EQ(s.colour_mode, 2);
    EXPECT_TRUE(s.recombine_separations);
    EXPECT_EQ(s.anti_aliasing, 1);
    EXPECT_EQ(s.sharpness, 1);
    EXPECT_EQ(s.job_slug_value_2, 7);
    EXPECT_TRUE(s.proof_mark);
    EXPECT_EQ(s.proof_mark_value_1, 3);
    EXPECT_EQ(s.proof_mark_value_2, 2);
    EXPECT_TRUE(s.reverse_order);
    EXPECT_FALSE(s.no_input_slot);
}

} // namespace
