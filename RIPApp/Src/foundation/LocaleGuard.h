#pragma once
// Switches one category of the C run-time locale for the calling thread only,
// for as long as the guard lives: the converter stage runs with LC_ALL at "C",
// the PPD reader with LC_NUMERIC at "C". Other threads keep their own locale
// and convert at the same time undisturbed; the process locale set at
// start-up is never touched.
//
//     LocaleGuard guard(LC_NUMERIC, "C");
//     ... strtod, sscanf, mbstowcs follow the switched locale ...
//
// The thread's previous locale comes back when the guard is destroyed, by a
// normal exit or by unwinding, or earlier through restore(). Guards on one
// thread nest and are released in reverse order, as scopes release them.

#include <locale.h>

class LocaleGuard {
public:
    // category: LC_ALL, LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY
    // or LC_MESSAGES (anything else is an osl_logic_error). When the locale
    // does not exist on this machine the thread's locale stays as it was and
    // switched() answers false.
    LocaleGuard(int category, const char* locale_name);
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // Puts the thread's previous locale back and frees the switched one; a
    // second call does nothing.
    void restore();

    bool switched() const { return own_ != nullptr; }

private:
    locale_t own_ = nullptr;
    locale_t previous_ = nullptr;
};
