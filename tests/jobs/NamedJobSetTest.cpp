// Named job sets: saved, listed, reloaded, replaced and removed in the
// program folder's "Named Job Sets"; names that would lead elsewhere refused;
// the default settings read from and written to "zelsdp.ujp".
#include "SettingsFields.h"
#include "SettingsTestFolders.h"

#include "core/ScopedSystemLog.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace settings_test;
namespace fs = std::filesystem;

namespace {

// Runs the named job sets against a program folder and a log that belong to one test alone.
// NamedJobSet keeps the default settings for the whole run, outside these objects, so the fixture
// resets it before and after each test. Most tests save or plant files in the folder, read them
// back through NamedJobSet and then look at the log, where an unreadable set must leave an error
// line and a normal first use must leave none.
class NamedJobSetTest : public ::testing::Test {
protected:
    // The catalogue is opened here because refusals and log lines are compared with its texts.
    NamedJobSetTest() {
        NamedJobSet::reset_for_new_run();
        EXPECT_TRUE(test_support::open_english_catalogue());
    }
    // Without this the default settings kept by one test would reach the next user of NamedJobSet
    // in the same process.
    ~NamedJobSetTest() override { NamedJobSet::reset_for_new_run(); }

    fs::path sets() const { return folders_.program() / "Named Job Sets"; }

    std::vector<std::wstring> listed() {
        // The vector starts with an entry that must be gone afterwards: list replaces what it is
        // given and does not append. The names are then sorted, because a directory has no fixed
        // order.
        std::vector<std::wstring> names{L"left over"};
        NamedJobSet::list(names);
        std::sort(names.begin(), names.end());
        return names;
    }

    SettingsTestFolders folders_;
    ScopedSystemLog log_;
};

TEST_F(NamedJobSetTest, SavedListedAndReloaded) {
    const JobSettings proof = distinct_settings();
    JobSettings draft;
    draft.copies = 3;
    EXPECT_TRUE(NamedJobSet::save(L"Proof.ujp", proof));
    EXPECT_TRUE(NamedJobSet::save(L"Draft.ujp", draft));
    // A file that is no job set is listed too: the list goes by what lies in the folder, not by
    // the ending.
    test_support::write_file(sets() / "notes.txt");

    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Draft.ujp", L"Proof.ujp", L"notes.txt"}));
    EXPECT_TRUE(NamedJobSet::exists(L"Proof.ujp"));
    EXPECT_FALSE(NamedJobSet::exists(L"proof"));

    JobSettings loaded;
    ASSERT_TRUE(NamedJobSet::load(L"Proof.ujp", loaded));
    // The profiles' descriptions come afresh from this server's profiles,
    // which the test folder does not have.
    JobSettings expected = proof;
    // These three are emptied in the expected record, while the profiles themselves must come back
    // as saved.
    expected.cmyk_link_description.clear();
    expected.cmyk_source_description.clear();
    expected.destination_description.clear();
    expect_same_settings(expected, loaded);
    // Loaded into the record that still holds the first set, so the value must come from the file.
    ASSERT_TRUE(NamedJobSet::load(L"Draft.ujp", loaded));
    EXPECT_EQ(loaded.copies, 3);
    EXPECT_TRUE(log_.lines().empty());

    EXPECT_TRUE(NamedJobSet::remove(L"Draft.ujp"));
    EXPECT_FALSE(NamedJobSet::remove(L"Draft.ujp")) << "a set that is gone";
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Proof.ujp", L"notes.txt"}));
}

TEST_F(NamedJobSetTest, SavingReplacesOnlyWhenTheNewSetIsWritten) {
    JobSettings first, second;
    first.copies = 1;
    second.copies = 2;
    NamedJobSet::save(L"Set.ujp", first);
    NamedJobSet::save(L"Set.ujp", second);
    JobSettings loaded;
    ASSERT_TRUE(NamedJobSet::load(L"Set.ujp", loaded));
    EXPECT_EQ(loaded.copies, 2);

    // The temporary file cannot be made: the old set stays.
    fs::create_directory(sets() / "Set.ujp.tmp");
    EXPECT_THROW(NamedJobSet::save(L"Set.ujp", first), osl_runtime_error);
    ASSERT_TRUE(NamedJobSet::load(L"Set.ujp", loaded));
    EXPECT_EQ(loaded.copies, 2);
}

TEST_F(NamedJobSetTest, NamesThatLeadElsewhereAreRefused) {
    // A real file one level up, so that a name leading out of the folder would have something to
    // overwrite or remove.
    test_support::write_file(folders_.program() / "outside.ujp");
    EXPECT_TRUE(listed().empty());
    for (const std::wstring name :
         {L"../outside.ujp", L"..\\outside.ujp", L"a/b.ujp", L"", L".", L".."}) {
        SCOPED_TRACE(platform::to_utf8(name));
        // The two calls refuse differently: save throws with text 947, remove just returns false.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>(
                      [&] { NamedJobSet::save(name, JobSettings()); }),
                  get_text(947));
        EXPECT_FALSE(NamedJobSet::remove(name));
    }
    EXPECT_TRUE(fs::exists(folders_.program() / "outside.ujp"));
    // No refused save may leave anything behind, not even a temporary file. The folder has to
    // exist by now, or the iterator would throw.
    EXPECT_EQ(std::distance(fs::directory_iterator(sets()), fs::directory_iterator()), 0);
}

TEST_F(NamedJobSetTest, UnreadableSetIsLoggedAndFalse) {
    EXPECT_TRUE(listed().empty());
    test_support::write_file(sets() / "Damaged.ujp", "\x01\x02\x03\x04\x0B\x00");
    JobSettings settings;
    EXPECT_FALSE(NamedJobSet::load(L"Damaged.ujp", settings));
    EXPECT_FALSE(NamedJobSet::load(L"Missing.ujp", settings));
    // One line for each failed load: a set asked for by name and not found is logged just like a
    // damaged one.
    const auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_EQ(line.back(), L'1') << "an error line";
}

TEST_F(NamedJobSetTest, DefaultSettingsWrittenOnFirstUseThenRead) {
    ASSERT_FALSE(fs::exists(sets()));
    // With no file there yet, the call returns default settings and writes them to the folder.
    const JobSettings first = get_default_job_settings();
    EXPECT_TRUE(fs::exists(sets() / "zelsdp.ujp"));
    EXPECT_TRUE(log_.lines().empty()) << "a set not made yet is no error";
    expect_same_settings(JobSettings(), first);

    // The file now read once, and kept for the run whatever happens to it.
    JobSettings changed;
    changed.copies = 4;
    // The first call wrote the file but did not fix the answer: the next one reads it and returns
    // 4. From then on the value is kept, so the 5 saved below reaches the file but not the caller.
    NamedJobSet::save(NamedJobSet::default_set_file, changed);
    EXPECT_EQ(get_default_job_settings().copies, 4);
    changed.copies = 5;
    NamedJobSet::save(NamedJobSet::default_set_file, changed);
    EXPECT_EQ(get_default_job_settings().copies, 4);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(NamedJobSetTest, DamagedDefaultFileIsWrittenAfresh) {
    EXPECT_TRUE(listed().empty());
    test_support::write_file(sets() / "zelsdp.ujp", "\x01\x02\x03\x04\x0B");
    // The caller still gets usable defaults; the damage shows only as one error line in the log.
    expect_same_settings(JobSettings(), get_default_job_settings());
    log_.expect_error_line(get_text(0x70004));
    JobSettings reread;
    // Loading succeeds only because the call above replaced the damaged file with a readable one.
    EXPECT_TRUE(NamedJobSet::load(NamedJobSet::default_set_file, reread));
}

} // namespace
