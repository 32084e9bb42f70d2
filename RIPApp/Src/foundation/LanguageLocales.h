#pragma once
// The POSIX locale of each language the server's catalogues may come in. The
// language name is the catalogue's ("ENGLISH", "French", ...), compared
// without case; the process locale at start-up and the locale switches that
// ask for a language come from here.

#include <string>
#include <string_view>

// The table's locale for the language; "C.UTF-8" for a language not listed.
const char* language_locale_name(std::wstring_view language);

// The table's locale when this machine has it installed, else "C.UTF-8",
// which every system has.
std::string locale_for_language(std::wstring_view language);
