/*
 * Checks a registry of keys and typed values kept in an SQLite file. Keys are reached from a root
 * by a backslash path, which create_key or find_key turns into a key number, 0 meaning none;
 * values are then read and written through that number. The fixture gives each test a file path of
 * its own, and a test opens its stores on it, one after another or in several processes, to see
 * what the file itself keeps. The last test opens no store and checks only where the default file
 * lies.
 */
#include "platform/RegistryStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

std::vector<uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

class RegistryStoreTest : public ::testing::Test {
protected:
    test_support::TempFolder folder;
    // Built from folder, so it must be declared after it. The "reg" folder is not made here, so
    // opening a store has to cope with its absence.
    std::filesystem::path file = folder / "reg" / "registry.db";
};

// The inner block destroys the first store before the second opens, so what is read back comes
// from the file and not from memory.
TEST_F(RegistryStoreTest, ValuesSurviveAReopen) {
    {
        RegistryStore store(file);
        const auto key = store.create_key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Maker\\Server\\Settings");
        ASSERT_NE(key, 0);
        ASSERT_TRUE(store.set_value(key, L"QueueItems", REG_DWORD, bytes("\x14\0\0\0")));
        ASSERT_TRUE(store.set_value(key, L"Empty", REG_BINARY, {}));
    }
    RegistryStore store(file);
    const auto key = store.find_key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Maker\\Server\\Settings");
    ASSERT_NE(key, 0);
    const auto value = store.get_value(key, L"QueueItems");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, REG_DWORD);
    EXPECT_EQ(value->data, bytes("\x14\0\0\0"));
    const auto empty = store.get_value(key, L"Empty");
    ASSERT_TRUE(empty) << "a zero-length value still exists";
    EXPECT_TRUE(empty->data.empty());
}

TEST_F(RegistryStoreTest, NamesAreComparedWithoutCaseAndKeepTheirFirstSpelling) {
    RegistryStore store(file);
    const auto key = store.create_key(HKEY_LOCAL_MACHINE, L"Software\\Maker");
    EXPECT_EQ(store.create_key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\maker"), key);
    // Backslashes at the start and end of a path make no difference.
    EXPECT_EQ(store.find_key(HKEY_LOCAL_MACHINE, L"\\software\\MAKER\\"), key);
    ASSERT_TRUE(store.set_value(key, L"Path", REG_SZ, bytes("a")));
    // Same value as "Path": the data is replaced and the name stays as first written, so
    // value_names still lists one entry.
    ASSERT_TRUE(store.set_value(key, L"PATH", REG_SZ, bytes("b")));
    EXPECT_EQ(store.get_value(key, L"path")->data, bytes("b"));
    EXPECT_EQ(store.value_names(key), std::vector<std::wstring>{L"Path"});
    EXPECT_EQ(store.subkey_names(store.find_key(HKEY_LOCAL_MACHINE, L"software")),
              std::vector<std::wstring>{L"Maker"});
}

TEST_F(RegistryStoreTest, MissingKeysAreCreatedOnlyWhenAskedTo) {
    RegistryStore store(file);
    EXPECT_EQ(store.find_key(HKEY_CURRENT_USER, L"A\\B\\C"), 0);
    const auto key = store.create_key(HKEY_CURRENT_USER, L"A\\B\\C");
    EXPECT_NE(key, 0);
    // Creating A\B\C also made the keys on the way to it.
    EXPECT_NE(store.find_key(HKEY_CURRENT_USER, L"A\\B"), 0);
    EXPECT_EQ(store.find_key(HKEY_LOCAL_MACHINE, L"A\\B\\C"), 0) << "roots are separate";
    EXPECT_FALSE(store.get_value(key, L"nothing"));
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubKeysAndValues) {
    RegistryStore store(file);
    const auto child = store.create_key(HKEY_LOCAL_MACHINE, L"A\\B\\C");
    ASSERT_TRUE(store.set_value(child, L"v", REG_SZ, bytes("x")));
    EXPECT_TRUE(store.delete_key(HKEY_LOCAL_MACHINE, L"a\\b"));
    EXPECT_EQ(store.find_key(HKEY_LOCAL_MACHINE, L"A\\B\\C"), 0);
    EXPECT_NE(store.find_key(HKEY_LOCAL_MACHINE, L"A"), 0);
    // The number in child outlives its key, which went with A\B. A write through it must answer
    // false and not leave a value without a key.
    EXPECT_FALSE(store.set_value(child, L"v", REG_SZ, bytes("y"))) << "writing to a deleted key";
    EXPECT_FALSE(store.delete_key(HKEY_LOCAL_MACHINE, L"A\\B"));
    // An empty path names the root itself.
    EXPECT_FALSE(store.delete_key(HKEY_LOCAL_MACHINE, L"")) << "a root cannot go";
}

TEST_F(RegistryStoreTest, DeletingAValueReportsWhetherItExisted) {
    RegistryStore store(file);
    const auto key = store.create_key(HKEY_LOCAL_MACHINE, L"K");
    ASSERT_TRUE(store.set_value(key, L"v", REG_SZ, bytes("x")));
    // Deleting ignores case as well: "V" removes "v", so the second call finds nothing.
    EXPECT_TRUE(store.delete_value(key, L"V"));
    EXPECT_FALSE(store.delete_value(key, L"v"));
    EXPECT_FALSE(store.get_value(key, L"v"));
}

TEST_F(RegistryStoreTest, AFileThatCannotBeOpenedRaises) {
    // A folder stands where the database file should be, so SQLite cannot open it and the
    // constructor has to throw.
    std::filesystem::create_directories(folder / "a-folder");
    EXPECT_THROW(RegistryStore(folder / "a-folder"), RegistryError);
}

// Two programs sharing the registry write at once: every value arrives whole.
TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int writers = 2;
    constexpr int values_each = 150;
    { RegistryStore create(file); }
    pid_t children[writers];
    for (int w = 0; w < writers; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        // The child opens its own store, since an SQLite connection must not be carried across a
        // fork. It makes no test assertions and reports only through its exit code.
        if (children[w] == 0) {
            int failures = 0;
            try {
                RegistryStore store(file);
                for (int i = 0; i < values_each; ++i) {
                    // i % 7 spreads the 150 values over W0 to W6, and both writers use the same
                    // seven keys, so they also race to create them.
                    const auto key =
                        store.create_key(HKEY_LOCAL_MACHINE, L"Shared\\W" + std::to_wstring(i % 7));
                    const std::string data = "writer " + std::to_string(w) + " value " +
                                             std::to_string(i) + std::string(200, 'x');
                    const std::wstring name = L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i);
                    // The first name is this writer's own, such as "w1_12", and must survive.
                    // "last" is shared, so both processes keep overwriting the same value; either
                    // result is fine and it is not checked later.
                    if (!store.set_value(key, name, REG_BINARY, bytes(data)) ||
                        !store.set_value(key, L"last", REG_BINARY, bytes(data)))
                        ++failures;
                }
            } catch (...) {
                // An exception must not leave this block, or the child would go on running the
                // parent's test.
                failures = 1;
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        // A child killed by a signal has no exit code, so WIFEXITED is asked before WEXITSTATUS.
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }

    RegistryStore store(file);
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < values_each; ++i) {
            const auto key =
                store.find_key(HKEY_LOCAL_MACHINE, L"Shared\\W" + std::to_wstring(i % 7));
            const auto value =
                store.get_value(key, L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i));
            ASSERT_TRUE(value) << "writer " << w << " value " << i;
            EXPECT_EQ(value->data, bytes("writer " + std::to_string(w) + " value " +
                                         std::to_string(i) + std::string(200, 'x')));
        }
    }
    // Seven and not more: two writers creating the same key at once must end up sharing it.
    EXPECT_EQ(store.subkey_names(store.find_key(HKEY_LOCAL_MACHINE, L"Shared")).size(), 7u);

    // Opens the file with SQLite directly, past the store. integrity_check gives a single row "ok"
    // when it finds no damage.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

// The three sources are tried in order: the variable naming the file, then XDG_CONFIG_HOME, then
// .config under HOME. Each one is unset before the next is checked, as it would win otherwise.
TEST(RegistryStoreDefaults, TheFileComesFromTheEnvironment) {
    setenv("VARONYX_REGISTRY", "/somewhere/reg.db", 1);
    EXPECT_EQ(RegistryStore::default_file(), "/somewhere/reg.db");
    unsetenv("VARONYX_REGISTRY");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(RegistryStore::default_file(), "/cfg/varonyx/registry.db");
    unsetenv("XDG_CONFIG_HOME");
    // Copied into a string, because the pointer from getenv may no longer hold after setenv; the
    // copy puts HOME back at the end.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/op", 1);
    EXPECT_EQ(RegistryStore::default_file(), "/home/op/.config/varonyx/registry.db");
    setenv("HOME", home.c_str(), 1);
}

} // namespace
