/*
 * Settles which language the application runs in and the paths of its catalogue and resource
 * library. select lists the languages in the program folder, reads the stored preference and the
 * user's locale, and asks the operator where those do not settle it; a choice made here is stored
 * only once its files are found. The steps share state: found_ must be filled before the locale is
 * matched, and chosen_language_ and both paths must be set before the files are checked.
 */
#include "core/LanguageSelector.h"

#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderPaths.h"
#include "foundation/LanguageLocales.h"
#include "foundation/ProgramPaths.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

constexpr const wchar_t* english = L"English";

HalvionPrefs& prefs() {
    if (the_prefs == nullptr)
        throw osl_logic_error(L"LanguageSelector: the preferences do not exist.");
    return *the_prefs;
}

// The name of the user's locale for messages. When the user's locale is not
// installed, the process takes "C.UTF-8" and the name the user asked for is
// read from the environment, so that the language is still known.
std::string user_locale_name() {
    // The empty name makes the C library take the locale from the environment, and this changes
    // the whole process, not just the query.
    if (std::setlocale(LC_ALL, "") != nullptr)
        if (const char* name = std::setlocale(LC_MESSAGES, nullptr))
            return name;
    std::setlocale(LC_ALL, "C.UTF-8");
    // The order in which POSIX ranks these variables; an empty one counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    return "C";
}

// "fr" of "fr_FR.UTF-8".
std::wstring language_code(const char* locale) {
    std::wstring name = platform::from_utf8(locale);
    return name.substr(0, name.find(L'_'));
}

} // namespace

LanguageSelector::LanguageSelector(LanguageUi& ui) : ui_(ui) {}

bool LanguageSelector::is_english(const wchar_t* name) const {
    return platform::equal_no_case(name != nullptr ? std::wstring_view(name) : chosen_language_,
                                   english);
}

std::vector<std::wstring> find_available_languages() {
    std::vector<std::wstring> found;
    std::wstring folder;
    get_program_dir(folder);
    std::vector<std::wstring> names;
    list_files(folder.empty() ? std::wstring(L"/") : folder, L"Strings.*", names);
    for (const auto& file_name : names) {
        const size_t dot = file_name.find(L'.');
        if (dot == std::wstring::npos || dot + 1 == file_name.size())
            continue;
        std::wstring language = file_name.substr(dot + 1);
        // The first letter keeps its case and the rest become small, so "Strings.FRENCH" gives
        // "French", and the library is then looked for as "French.dll".
        for (size_t i = 1; i < language.size(); ++i)
            language[i] = static_cast<wchar_t>(std::towlower(language[i]));
        std::wstring library;
        get_program_relative_path(library, language + L".dll");
        if (platform::equal_no_case(language, english) || file_exists(library))
            found.push_back(language);
    }
    return found;
}

void LanguageSelector::find_languages() {
    if (searched_)
        return;
    searched_ = true;
    found_ = find_available_languages();
}

// The language part of the user's locale name: up to the first "_", then up
// to the first blank ("English_United States.1252" gives "English"). Our
// locale names carry a language code ("fr_FR.UTF-8"), which stands for the
// found language whose locale has that code.
std::wstring LanguageSelector::get_locale_language() {
    std::wstring name = platform::from_utf8(user_locale_name());
    name = name.substr(0, name.find(L'_'));
    name = name.substr(0, name.find(L' '));
    // With "fr_FR.UTF-8" the name is now "fr"; a found language whose locale name starts with
    // "fr_" is returned under its own name, such as "French". Without a match the shortened name
    // itself is returned.
    for (const auto& language : found_)
        if (platform::equal_no_case(language_code(language_locale_name(language)), name))
            return language;
    return name;
}

bool LanguageSelector::is_language_found(const std::wstring& name) const {
    for (const auto& language : found_)
        if (platform::equal_no_case(language, name))
            return true;
    return false;
}

bool LanguageSelector::set_language_files(const std::wstring& name) {
    // Set first: is_english without an argument reads it when check_language_files decides whether
    // a library is needed. It stays set if a path fails.
    chosen_language_ = name;
    return get_program_relative_path(catalogue_path_, L"Strings." + name) &&
           get_program_relative_path(library_path_, name + L".dll");
}

void LanguageSelector::report_missing(const std::wstring& path) {
    ui_.show_message(fmt::sprintf(
        L"File missing: \"%s\"\nPlease reinstall this file to run the application.", path));
}

bool LanguageSelector::check_language_files() {
    // Both files are checked before returning, so the operator hears of each missing one in a
    // single run.
    bool present = true;
    if (!file_exists(catalogue_path_)) {
        report_missing(catalogue_path_);
        present = false;
    }
    if (!is_english() && !file_exists(library_path_)) {
        report_missing(library_path_);
        present = false;
    }
    return present;
}

bool LanguageSelector::choose_language(std::wstring& name) {
    if (found_.empty())
        return false;
    int32_t index = -1;
    if (!ui_.choose_language(found_, index) || index < 0 ||
        static_cast<size_t>(index) >= found_.size())
        return false;
    name = found_[static_cast<size_t>(index)];
    return true;
}

bool LanguageSelector::select() {
    find_languages();
    std::wstring preference = prefs().get_language();
    // Needed even when a preference is stored, since it also puts the process into the user's
    // locale, which the code below may replace.
    locale_language_ = get_locale_language();

    if (!preference.empty()) {
        if (!set_language_files(preference))
            return false;
        // A stored language whose files have gone is not fatal: the operator gets one pick, and a
        // second failure ends the start.
        if (!check_language_files()) {
            std::wstring chosen;
            if (!choose_language(chosen) || !set_language_files(chosen) || !check_language_files())
                return false;
            prefs().set_language(chosen);
            preference = chosen;
        }
        // The stored language's locale, unless the user's is already that
        // language (compared exactly).
        if (locale_language_ != preference)
            std::setlocale(LC_ALL, locale_for_language(preference).c_str());
        return true;
    }

    if (locale_language_.empty())
        return false;
    std::wstring candidate;
    // The locale's language wins, then a lone installed language is taken without asking: with
    // "fr" as locale and English alone found, English is used. The dialog is the last resort.
    if (is_language_found(locale_language_))
        candidate = locale_language_;
    else if (found_.size() == 1)
        candidate = found_.front();
    else if (!choose_language(candidate))
        return false;
    if (!set_language_files(candidate) || !check_language_files())
        return false;
    prefs().set_language(candidate);
    return true;
}
