/*
 * Maps a language name to a POSIX locale name by walking a fixed table; locale_for_language then
 * asks the C library whether that locale can be opened and settles for the fallback if it cannot.
 */
#include "LanguageLocales.h"

#include "platform/Unicode.h"

#include <locale.h>

namespace {

constexpr const char* fallback_locale = "C.UTF-8";

struct LanguageLocale {
    const wchar_t* language;
    const char* locale;
};

constexpr LanguageLocale language_locales[] = {
    {L"Chinese", "zh_CN.UTF-8"}, {L"Danish", "da_DK.UTF-8"},    {L"Dutch", "nl_NL.UTF-8"},
    {L"English", "en_US.UTF-8"}, {L"Finnish", "fi_FI.UTF-8"},   {L"French", "fr_FR.UTF-8"},
    {L"German", "de_DE.UTF-8"},  {L"Italian", "it_IT.UTF-8"},   {L"Japanese", "ja_JP.UTF-8"},
    {L"Korean", "ko_KR.UTF-8"},  {L"Norwegian", "nb_NO.UTF-8"}, {L"Portuguese", "pt_PT.UTF-8"},
    {L"Spanish", "es_ES.UTF-8"}, {L"Swedish", "sv_SE.UTF-8"},
};

bool is_installed(const char* locale_name) {
    // Opening a locale object tests the name without changing the locale of the process or thread.
    const locale_t probe = newlocale(LC_ALL_MASK, locale_name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0))
        return false;
    freelocale(probe);
    return true;
}

} // namespace

const char* language_locale_name(std::wstring_view language) {
    for (const auto& entry : language_locales)
        if (platform::equal_no_case(language, entry.language))
            return entry.locale;
    return fallback_locale;
}

std::string locale_for_language(std::wstring_view language) {
    const char* name = language_locale_name(language);
    // The fallback is not probed itself: where de_DE.UTF-8 is not installed, "german" gives
    // C.UTF-8.
    return is_installed(name) ? name : fallback_locale;
}
