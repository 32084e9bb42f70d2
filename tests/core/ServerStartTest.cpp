/*
 * Drives ServerStart through begin and end, and checks what a good start leaves (language, held
 * program file, recorded path) and how a bad one is reported. Each test lays out the program
 * folder and the preferences before it calls begin through begin_failure. A failure arrives as an
 * osl_exception, whose text the tests examine.
 */
#include "core/ServerStart.h"

#include "core/HalvionPrefs.h"
#include "core/PrefsFixture.h"
#include "core/RandomSource.h"
#include "core/RolesValue.h"
#include "foundation/CKey.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/FileHold.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

class QuietLanguageUi : public LanguageUi {
public:
    void show_message(const std::wstring& text) override { messages.push_back(text); }
    // Declines and leaves the index passed by reference as it was, so no test gets its language
    // from a dialog.
    bool choose_language(const std::vector<std::wstring>&, int32_t&) override { return false; }
    std::vector<std::wstring> messages;
};

class ServerStartTest : public test_support::PrefsFixture {
protected:
    void install_english_catalogue() {
        fs::copy_file(test_support::built_program_folder() / "Strings.ENGLISH",
                      program / "Strings.ENGLISH");
    }
    // An empty result means that begin returned normally.
    std::wstring begin_failure(ServerStart& start) {
        try {
            start.begin();
            return L"";
        } catch (const osl_exception& e) {
            return e.what();
        }
    }

    HalvionPrefs prefs;
    QuietLanguageUi ui;
};

TEST_F(ServerStartTest, TheServerStartsWithItsLanguageHoldsItsProgramFileAndRecordsItsPath) {
    install_english_catalogue();
    ServerStart start(ui);
    EXPECT_EQ(begin_failure(start), L"");
    EXPECT_EQ(start.get_language_selector().get_chosen_language(), L"English");
    EXPECT_TRUE(start.holds_program_file());
    // The running program is the test binary itself, so the expected path is read from the
    // process's own link.
    const std::wstring program_file = fs::read_symlink("/proc/self/exe").wstring();
    EXPECT_TRUE(platform::is_file_held(program_file));
    // The patch installer finds the program file through the same store.
    CKey key;
    key.open(platform::HKEY_LOCAL_MACHINE,
             L"SOFTWARE\\Brenlow Vistrel Graphics\\Varonyx Professional Server");
    std::wstring recorded;
    EXPECT_TRUE(key.get_string(L"Path", recorded));
    EXPECT_EQ(recorded, program_file);
    start.end();
    // Other runs of this test program may hold the same file, so only the
    // start's own hold is asked about.
    EXPECT_FALSE(start.holds_program_file());
}

TEST_F(ServerStartTest, AMissingCatalogueStopsTheStart) {
    ServerStart start(ui);
    prefs.initialize(nullptr);
    prefs.set_language(L"English");
    EXPECT_EQ(begin_failure(start), L"Application could not initialize language resources.");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(L"File missing: \""), std::wstring::npos);
}

TEST_F(ServerStartTest, ALanguageLibraryThatCannotBeLoadedStopsTheStart) {
    install_english_catalogue();
    // The catalogue exists under the French name, which leaves the library as the file that cannot
    // be loaded.
    fs::copy_file(program / "Strings.ENGLISH", program / "Strings.French");
    std::ofstream(program / "French.dll") << "not a library";
    prefs.initialize(nullptr);
    prefs.set_language(L"French");
    ServerStart start(ui);
    const std::wstring failure = begin_failure(start);
    EXPECT_NE(failure.find(L"French.dll"), std::wstring::npos) << platform::to_utf8(failure);
}

TEST_F(ServerStartTest, ADamagedRolesRecordStopsTheStartWithText879) {
    install_english_catalogue();
    // The digits come straight from encode and are stored unchanged, next to a SpooledFilesStorage
    // of 0.
    store_string(L"Roles", roles_value::encode(L"1,3,0,2,00,00", random_source()));
    store_int(L"SpooledFilesStorage", 0);
    ServerStart start(ui);
    EXPECT_EQ(begin_failure(start), get_text(879));
    // If text 879 were empty, a start that succeeded would pass the comparison above, since
    // begin_failure returns an empty string then.
    EXPECT_NE(get_text(879), L"");
}

} // namespace
