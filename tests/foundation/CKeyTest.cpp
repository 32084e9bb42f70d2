/*
 * Checks how a registry key stores strings and numbers and what it answers when it cannot. The
 * tests write through CKey and read back through another CKey or from the process-wide store
 * beneath it, which shows the raw bytes. Dropping that store between a write and a read forces the
 * values to come from what was saved. Strings are kept as UTF-16 with a terminator and numbers as
 * four bytes, and several tests read one kind as the other to fix the rules for type and length.
 */
#include "foundation/CKey.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using platform::HKEY_LOCAL_MACHINE;

namespace {

const std::wstring settings_path = L"SOFTWARE\\Maker\\Server\\Settings";

class CKeyTest : public ::testing::Test {
protected:
    // Constructed anew for each test, before its body runs and before any key is opened.
    test_support::ScopedRegistry registry;
};

TEST_F(CKeyTest, StringsAndNumbersSurviveAReopen) {
    {
        CKey key;
        key.open(HKEY_LOCAL_MACHINE, settings_path);
        EXPECT_TRUE(key.set_string(L"SpoolPath", L"Spool Files\\caf\u00e9\\"));
        EXPECT_TRUE(key.set_value(L"QueueItems", -20));
    }
    // Drops the store held in memory, so the second key has to load what the first one saved.
    platform::RegistryStore::reset_process_store();
    CKey key;
    // Path and value name are spelt in another case than when written: lookups ignore case.
    key.open(HKEY_LOCAL_MACHINE, L"software\\maker\\server\\SETTINGS");
    std::wstring text = L"old";
    EXPECT_TRUE(key.get_string(L"spoolpath", text));
    EXPECT_EQ(text, L"Spool Files\\caf\u00e9\\");
    int32_t value = 0;
    EXPECT_TRUE(key.get_value(L"QueueItems", value));
    EXPECT_EQ(value, -20);
}

TEST_F(CKeyTest, StringsAreStoredAsTerminatedUtf16) {
    CKey key;
    key.open(HKEY_LOCAL_MACHINE, settings_path);
    ASSERT_TRUE(key.set_string(L"Name", L"A\u20AC"));
    auto store = platform::RegistryStore::process_store();
    const auto stored =
        store->get_value(store->find_key(HKEY_LOCAL_MACHINE, settings_path), L"Name");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, platform::REG_SZ);
    // A is 41 00, the euro sign U+20AC is AC 20 with the low byte first, and two zero bytes end
    // the string.
    EXPECT_EQ(stored->data, (std::vector<uint8_t>{'A', 0, 0xAC, 0x20, 0, 0}));
}

TEST_F(CKeyTest, MissingValuesAnswerFalse) {
    CKey key;
    key.open(HKEY_LOCAL_MACHINE, settings_path);
    std::wstring text = L"left over";
    EXPECT_FALSE(key.get_string(L"Nothing", text));
    EXPECT_EQ(text, L"") << "emptied even when absent";
    int32_t value = 17;
    EXPECT_FALSE(key.get_value(L"Nothing", value));
    // Unlike a string, a number is left as it was when the value is missing, so a caller can put
    // its default there beforehand.
    EXPECT_EQ(value, 17);
}

TEST_F(CKeyTest, GetValueRefusesDataLongerThanFourBytes) {
    CKey key;
    key.open(HKEY_LOCAL_MACHINE, settings_path);
    ASSERT_TRUE(key.set_string(L"Text", L"abc")); // 8 bytes
    int32_t value = 17;
    EXPECT_FALSE(key.get_value(L"Text", value));
    EXPECT_EQ(value, 17);

    ASSERT_TRUE(key.set_string(L"Short", L"")); // 2 bytes: fills the low half only
    value = 0x11223344;
    EXPECT_TRUE(key.get_value(L"Short", value));
    // The two terminator bytes overwrite 44 33, the low half in memory, and 0x1122 stays. Success
    // therefore does not mean that the whole number was stored.
    EXPECT_EQ(value, 0x11220000);
}

TEST_F(CKeyTest, GetStringReadsAnyTypeUpToTheFirstZero) {
    CKey key;
    key.open(HKEY_LOCAL_MACHINE, settings_path);
    ASSERT_TRUE(key.set_value(L"Number", 0x00420041)); // "AB" as UTF-16LE, no terminator
    std::wstring text;
    EXPECT_TRUE(key.get_string(L"Number", text));
    EXPECT_EQ(text, L"AB");
    // Three UTF-16 units: x, zero and y. Reading stops at the zero although the data goes on.
    const uint8_t embedded[] = {'x', 0, 0, 0, 'y', 0};
    ASSERT_TRUE(key.set_binary(L"Embedded", embedded));
    EXPECT_TRUE(key.get_string(L"Embedded", text));
    EXPECT_EQ(text, L"x");
}

TEST_F(CKeyTest, OpenCreatesTheKeyAndFailureThrowsTheKeyError) {
    CKey key;
    key.open(HKEY_LOCAL_MACHINE, L"Fresh\\Path");
    EXPECT_TRUE(key.is_open());
    EXPECT_NE(
        platform::RegistryStore::process_store()->find_key(HKEY_LOCAL_MACHINE, L"Fresh\\Path"), 0);

    key.close();
    EXPECT_FALSE(key.is_open());
    std::wstring text;
    EXPECT_FALSE(key.set_string(L"x", L"y")) << "a closed key writes nothing";

    // No folder can be created under /proc, so the store cannot be opened there. The variable has
    // to be set before the reset, since the next store made is the one that reads it.
    setenv("VARONYX_REGISTRY", "/proc/no-registry-here/registry.db", 1);
    platform::RegistryStore::reset_process_store();
    CKey broken;
    try {
        broken.open(HKEY_LOCAL_MACHINE, L"Any");
        FAIL() << "open did not throw";
    } catch (CKey::Error e) {
        EXPECT_EQ(e, 1);
    }
    EXPECT_FALSE(broken.is_open());
}

} // namespace
