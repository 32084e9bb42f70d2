#pragma once
// A fresh registry file and program folder for a preferences test, the
// build's English catalogue, the roles in their initial state and a fixed
// random source.

#include "core/CRoles.h"
#include "core/WinPrefImp.h"
#include "foundation/CKey.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"
#include "support/BuildTree.h"
#include "support/FixedRandom.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test_support {

class PrefsFixture : public ::testing::Test {
protected:
    PrefsFixture() {
        get_roles() = CRoles();
        EXPECT_TRUE(open_english_catalogue());
    }

    // The server's settings key, as another program would open it, in the
    // registry the process uses now.
    static void open_settings(CKey& key) {
        key.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
    }
    static void store_int(const std::wstring& name, int32_t value) {
        CKey key;
        open_settings(key);
        key.set_value(name, value);
    }
    static void store_string(const std::wstring& name, const std::wstring& text) {
        CKey key;
        open_settings(key);
        key.set_string(name, text);
    }
    static std::optional<int32_t> stored_int(const std::wstring& name) {
        CKey key;
        open_settings(key);
        int32_t value = 0;
        return key.get_value(name, value) ? std::optional<int32_t>(value) : std::nullopt;
    }
    static std::optional<std::wstring> stored_string(const std::wstring& name) {
        CKey key;
        open_settings(key);
        std::wstring text;
        return key.get_string(name, text) ? std::optional<std::wstring>(text) : std::nullopt;
    }

    ScopedRegistry registry;
    ScopedProgramFolder program;
    ScopedFixedRandom random;
};

} // namespace test_support
