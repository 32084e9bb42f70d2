/*
 * Checks how a LanguageSelector settles on one language from the files in the program folder, the
 * stored preference and the locale of the environment. The tests put these in place first, then
 * run select() once and look at its result, the registry and what the operator was shown. The
 * operator is a scripted user interface that records messages and offered lists and gives a preset
 * answer. A stored language is tried before the operator is asked, and a locale that fits one of
 * several languages spares the question.
 */
#include "core/LanguageSelector.h"

#include "core/HalvionPrefs.h"
#include "core/PrefsFixture.h"
#include "support/ScopedEnvironment.h"

#include <clocale>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScriptedLanguageUi : public LanguageUi {
public:
    void show_message(const std::wstring& text) override { messages.push_back(text); }
    // The offer is recorded before the decision, so a cancelled question still counts in offered.
    // A negative choice leaves index untouched; a test that answers sets an index within the list
    // it expects.
    bool choose_language(const std::vector<std::wstring>& names, int32_t& index) override {
        offered.push_back(names);
        if (choice < 0)
            return false;
        index = choice;
        return true;
    }

    int32_t choice = -1; // cancel
    std::vector<std::wstring> messages;
    std::vector<std::vector<std::wstring>> offered;
};

class LanguageSelectorTest : public test_support::PrefsFixture {
protected:
    // The preferences are loaded before a test body runs, so tests set a stored language through
    // prefs and not by writing to the registry first.
    LanguageSelectorTest() { prefs.initialize(nullptr); }
    // select() can change the C locale of the whole process; going back to "C" keeps that from
    // reaching later tests.
    ~LanguageSelectorTest() override { std::setlocale(LC_ALL, "C"); }

    // One letter is enough as content, since these tests depend only on a file's presence and
    // name.
    void add_file(const char* name) { std::ofstream(program / name) << "x"; }
    // LC_ALL outranks LANG and the other LC_ variables, so setting it alone fixes the locale
    // whatever the machine uses. The optional keeps the setting alive until the fixture goes.
    void user_locale(const char* name) { locale_.emplace("LC_ALL", name); }
    std::wstring path_of(const char* name) {
        return program.wide() + L"/" + platform::from_utf8(name);
    }
    std::wstring missing_text(const char* name) {
        return L"File missing: \"" + path_of(name) +
               L"\"\nPlease reinstall this file to run the application.";
    }

    HalvionPrefs prefs;
    ScriptedLanguageUi ui;

private:
    std::optional<test_support::ScopedEnvironment> locale_;
};

// English needs only its catalogue: no library is laid down for it and none is reported missing.
// With a single language the French locale has no say.
TEST_F(LanguageSelectorTest, EnglishAloneIsTakenWithoutAskingWhateverTheUserLocale) {
    add_file("Strings.ENGLISH");
    user_locale("fr_FR.UTF-8");
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    EXPECT_TRUE(ui.offered.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(selector.get_chosen_language(), L"English");
    EXPECT_TRUE(selector.is_english());
    EXPECT_EQ(prefs.get_language(), L"English");
    EXPECT_EQ(stored_string(L"LanguagePreference"), L"English");
    // The catalogue is found in the case it has on disk.
    EXPECT_EQ(selector.get_catalogue_path(), path_of("Strings.ENGLISH"));
}

// fr_FR has to lead to the name French, which then matches "Strings.FRENCH" regardless of case.
// French counts as present because its library is there as well.
TEST_F(LanguageSelectorTest, TheUserLocaleChoosesAmongSeveralLanguages) {
    add_file("Strings.ENGLISH");
    add_file("Strings.FRENCH");
    add_file("French.dll");
    user_locale("fr_FR.UTF-8");
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    EXPECT_TRUE(ui.offered.empty());
    EXPECT_EQ(selector.get_chosen_language(), L"French");
    EXPECT_FALSE(selector.is_english());
    EXPECT_EQ(selector.get_library_path(), path_of("French.dll"));
    EXPECT_EQ(selector.get_catalogue_path(), path_of("Strings.FRENCH"));
}

// The catalogue of the stored language exists, so the library is the only file reported. Choice 0
// then takes the one language left, and the registry value changes from French to English.
TEST_F(LanguageSelectorTest, AStoredLanguageWithoutItsLibraryIsReportedAndChosenAgain) {
    add_file("Strings.ENGLISH");
    add_file("Strings.French");
    prefs.set_language(L"French");
    ui.choice = 0;
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    EXPECT_EQ(ui.messages, std::vector<std::wstring>{missing_text("French.dll")});
    ASSERT_EQ(ui.offered.size(), 1u);
    // Without its library French is not present.
    EXPECT_EQ(ui.offered[0], std::vector<std::wstring>{L"English"});
    EXPECT_EQ(selector.get_chosen_language(), L"English");
    EXPECT_EQ(stored_string(L"LanguagePreference"), L"English");
}

// With no files at all both paths are reported, the catalogue first, and select() fails without
// asking.
TEST_F(LanguageSelectorTest, MissingCatalogueAndLibraryAreBothReported) {
    prefs.set_language(L"German");
    LanguageSelector selector(ui);
    EXPECT_FALSE(selector.select());
    EXPECT_EQ(ui.messages, (std::vector<std::wstring>{missing_text("Strings.German"),
                                                      missing_text("German.dll")}));
    EXPECT_TRUE(ui.offered.empty()) << "no language is present to choose from";
}

// "French France" is cut at the blank, and "French" is then matched as a language name directly.
TEST_F(LanguageSelectorTest, ALocaleNameWithoutUnderscoreIsTakenUpToTheFirstBlank) {
    add_file("Strings.ENGLISH");
    add_file("Strings.FRENCH");
    add_file("French.dll");
    user_locale("French France");
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    EXPECT_TRUE(ui.offered.empty());
    EXPECT_EQ(selector.get_chosen_language(), L"French");
}

// This needs a file system that tells upper and lower case apart. Both entries carry the same
// name, so only the index separates them, and a German locale matches neither.
TEST_F(LanguageSelectorTest, CataloguesInTwoCasesAreTwoEntriesAndTheOperatorChooses) {
    add_file("Strings.ENGLISH");
    add_file("Strings.English");
    user_locale("de_DE.UTF-8");
    ui.choice = 1;
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    ASSERT_EQ(ui.offered.size(), 1u);
    EXPECT_EQ(ui.offered[0].size(), 2u);
    EXPECT_EQ(ui.offered[0][0], L"English");
    EXPECT_EQ(ui.offered[0][1], L"English");
}

// The German locale fits neither language, so the question is asked, and the preset choice of -1
// cancels it. Nothing may be stored after that.
TEST_F(LanguageSelectorTest, CancellingTheChoiceStopsTheStart) {
    add_file("Strings.ENGLISH");
    add_file("Strings.FRENCH");
    add_file("French.dll");
    user_locale("de_DE.UTF-8");
    LanguageSelector selector(ui);
    EXPECT_FALSE(selector.select());
    EXPECT_EQ(ui.offered.size(), 1u);
    EXPECT_FALSE(stored_string(L"LanguagePreference"));
}

// The stored name in capitals still finds English, and it must win over the German locale of the
// environment.
TEST_F(LanguageSelectorTest, TheStoredLanguageSetsItsLocale) {
    add_file("Strings.ENGLISH");
    prefs.set_language(L"ENGLISH");
    user_locale("de_DE.UTF-8");
    LanguageSelector selector(ui);
    ASSERT_TRUE(selector.select());
    EXPECT_TRUE(ui.messages.empty());
    // English's locale when this machine has it, else the fallback.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    EXPECT_TRUE(locale == "en_US.UTF-8" || locale == "C.UTF-8") << locale;
}

} // namespace
