// The PDF password at rest: sealed in the local form, never in its bytes,
// opened only with this installation's key; the key file and its refusals.
#include "SettingsFields.h"
#include "SettingsTestFolders.h"

#include "core/ScopedSystemLog.h"
#include "foundation/osl_exception.h"
#include "jobs/DataProtection.h"
#include "platform/Unicode.h"
#include "support/ByteStrings.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using namespace settings_test;
namespace fs = std::filesystem;

namespace {

using test_support::utf16le;

// Two of its ten characters lie outside ASCII, so its encodings differ: 20 bytes as UTF-16, 12 as
// UTF-8. A test that proves its absence has to search for both.
const std::wstring password = L"Pa\u00dfw\u00f6rt-42";

// Compares raw bytes, zeros included, which make up half of the UTF-16 needle. An empty needle
// would be found in any non-empty text, so callers pass one with content.
bool holds(const std::string& bytes, const std::string& needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

fs::perms permissions(const fs::path& path) {
    return fs::status(path).permissions();
}

class PasswordAtRestTest : public ::testing::Test {
protected:
    JobSettings with_password() const {
        JobSettings s = distinct_settings();
        s.pdf_password = password;
        return s;
    }
    fs::path key_file() const { return folders_.configuration() / "protection.key"; }

    SettingsTestFolders folders_;
};

TEST_F(PasswordAtRestTest, LocalFormNeverHoldsThePassword) {
    const JobSettings source = with_password();
    const std::string first = written_settings(source, SettingsForm::local);
    const std::string second = written_settings(source, SettingsForm::local);
    for (const std::string& bytes : {first, second}) {
        EXPECT_FALSE(holds(bytes, utf16le(password)));
        EXPECT_FALSE(holds(bytes, platform::to_utf8(password)));
        // A writer that simply dropped the password would pass the two searches above, but not
        // this comparison.
        expect_same_settings(source, read_settings(bytes));
    }
    EXPECT_NE(first, second) << "every record is sealed with a fresh nonce";
}

TEST_F(PasswordAtRestTest, PortableFormKeepsThePasswordAsTyped) {
    const std::string bytes = written_settings(with_password(), SettingsForm::portable);
    // The control for the test of the local form: the same needle must turn up here, which shows
    // that the search can find a stored password at all.
    EXPECT_TRUE(holds(bytes, utf16le(password)));
}

TEST_F(PasswordAtRestTest, KeyFileIsMadeOnceWithOwnerOnlyAccess) {
    const std::string sealed = written_settings(with_password(), SettingsForm::local);
    ASSERT_TRUE(fs::exists(key_file()));
    EXPECT_EQ(permissions(key_file()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(key_file()), 32u);
    const std::string key = test_support::read_file(key_file());
    // The second write must take up the key that is there. A new key would leave the records
    // sealed before it unopenable.
    written_settings(with_password(), SettingsForm::local);
    EXPECT_EQ(test_support::read_file(key_file()), key);
    // Only the key file is left in the folder: no temporary survives.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folders_.configuration()), fs::directory_iterator()),
        1);
}

// A record from another installation (a page file inside an archive, a list
// file copied over) reads with an empty password and everything else intact.
TEST_F(PasswordAtRestTest, RecordSealedElsewhereReadsWithoutPassword) {
    std::string foreign;
    {
        // The record is sealed while these folders are alive and read after they are gone, so the
        // key that sealed it is out of reach by then.
        SettingsTestFolders elsewhere;
        foreign = written_settings(with_password(), SettingsForm::local);
    }
    ScopedSystemLog log;
    JobSettings expected = with_password();
    expected.pdf_password.clear();
    expect_same_settings(expected, read_settings(foreign));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].back(), L'1') << "an error line";
    EXPECT_EQ(lines[0].find(password), std::wstring::npos);
}

TEST_F(PasswordAtRestTest, DamagedSealedTextOpensToNothing) {
    DataProtection& protection = installation_protection();
    const std::wstring sealed = protection.protect(password);
    // Fatal on failure: if sealing and opening did not work at all, each nullopt below would prove
    // nothing about damage.
    ASSERT_EQ(protection.unprotect(sealed), password);

    std::wstring flipped = sealed;
    // An A becomes B and anything else becomes A, so the character is sure to change while the
    // text keeps its length and its alphabet.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == L'A' ? L'B' : L'A';
    const std::wstring cases[] = {
        flipped,          sealed.substr(0, sealed.size() - 4), L"not base64 at all!", L"AAAA",
        sealed + L"====", L"\u00e9\u00e9\u00e9\u00e9"};
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(platform::to_utf8(text));
        EXPECT_EQ(protection.unprotect(text), std::nullopt);
    }
    // Empty text is no damage: it opens to an empty string, not to nullopt, so having no password
    // stays distinct from failing to open one.
    EXPECT_EQ(protection.unprotect(L""), std::wstring());
    EXPECT_EQ(protection.protect(L""), L"");
}

TEST_F(PasswordAtRestTest, UnfitKeyFileIsRefusedAndKept) {
    struct Case {
        const char* name;
        std::string bytes;
        fs::perms perms;
    };
    // Each case is wrong in one respect: the first two have the right 32 bytes but too wide a
    // mode, the rest are owner-only but miss the length, with 31 and 33 as the nearest misses.
    const Case cases[] = {
        {"readable by the group", std::string(32, 'k'),
         fs::perms::owner_read | fs::perms::group_read},
        {"readable by anyone", std::string(32, 'k'),
         fs::perms::owner_read | fs::perms::others_read},
        {"too short", std::string(31, 'k'), fs::perms::owner_read},
        {"too long", std::string(33, 'k'), fs::perms::owner_read},
        {"empty", std::string(), fs::perms::owner_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempFolder folder;
        const fs::path path = folder / "protection.key";
        test_support::write_file(path, c.bytes);
        fs::permissions(path, c.perms);
        DataProtection protection(test_support::wide(path));
        EXPECT_THROW(protection.protect(password), osl_runtime_error);
        // Sealing with an unfit key throws, while opening with it just answers nullopt.
        EXPECT_EQ(protection.unprotect(L"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0="), std::nullopt);
        EXPECT_EQ(test_support::read_file(path), c.bytes);
    }
}

TEST_F(PasswordAtRestTest, KeyThatIsALinkIsRefused) {
    test_support::TempFolder folder;
    test_support::write_file(folder / "elsewhere.key", std::string(32, 'k'));
    // The target would pass on its own, with 32 bytes and owner-only access, so the link is the
    // sole ground for refusal.
    fs::permissions(folder / "elsewhere.key", fs::perms::owner_read);
    fs::create_symlink(folder / "elsewhere.key", folder / "protection.key");
    DataProtection protection(test_support::wide(folder / "protection.key"));
    EXPECT_THROW(protection.protect(password), osl_runtime_error);
}

// Without a usable key the local form stores no password at all, never the
// password as typed.
TEST_F(PasswordAtRestTest, UnusableKeyStoresNoPassword) {
    fs::create_directories(folders_.configuration());
    test_support::write_file(key_file(), std::string(32, 'k'));
    fs::permissions(key_file(), fs::perms::owner_read | fs::perms::others_read);
    ScopedSystemLog log;
    const std::string bytes = written_settings(with_password(), SettingsForm::local);
    EXPECT_FALSE(holds(bytes, utf16le(password)));
    EXPECT_EQ(read_settings(bytes).pdf_password, L"");
    const auto lines = log.lines();
    // The log spans both the write and the read, and together they may add just one line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find(password), std::wstring::npos);
}

// Two objects on one key file, as two processes would be, making the key at
// the same moment: both end with the one key that is on disk.
TEST_F(PasswordAtRestTest, RacingFirstUsesAgreeOnOneKey) {
    test_support::TempFolder folder;
    const std::wstring path = test_support::wide(folder / "protection.key");
    constexpr int racers = 8;
    std::vector<std::unique_ptr<DataProtection>> protections;
    for (int i = 0; i < racers; ++i)
        protections.push_back(std::make_unique<DataProtection>(path));
    std::vector<std::wstring> sealed(racers);
    // A starting gate: each thread counts itself in and spins until all eight have, so that the
    // first uses of the key fall close together.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < racers; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < racers) {
            }
            // Each thread writes only its own element of a vector sized beforehand, so no lock is
            // needed; the joins come before the elements are read.
            sealed[i] = protections[i]->protect(password);
        });
    }
    for (auto& t : threads)
        t.join();
    // All 64 pairs are tried, a racer with its own text too. A thread that had sealed with a key
    // other than the one on disk would show here as a text the others cannot open.
    for (int i = 0; i < racers; ++i) {
        for (int j = 0; j < racers; ++j)
            EXPECT_EQ(protections[j]->unprotect(sealed[i]), password)
                << i << " sealed, " << j << " opened";
    }
}

} // namespace
