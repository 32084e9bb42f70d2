/*
 * Checks that a locale switched through LocaleGuard applies to the calling thread alone, covers
 * just the category asked for and is undone by scope exit, by unwinding or by restore(). The tests
 * see a switch through its effects: whether widen() yields text for UTF-8 bytes, and which decimal
 * mark snprintf and strtod use. Where two threads take part, barriers hold them until both guards
 * are in force. The checks after a restore rely on a thread starting in a locale that does not
 * convert UTF-8. The final test covers the step from a language name to a usable locale name.
 */
#include "foundation/LocaleGuard.h"

#include "foundation/LanguageLocales.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"

#include <gtest/gtest.h>

#include <barrier>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The decimal mark comes from the LC_NUMERIC in force on the calling thread, so 2.5 gives "2.5"
// under "C" and "2,5" under a comma locale.
std::string c_library_decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The thread's locale decides what the C library's conversions accept.
bool thread_converts_utf8() {
    // The two bytes are one accented letter in UTF-8; an empty result counts as a refused
    // conversion.
    return !widen("\xC3\xA9").empty();
}

TEST(LocaleGuard, SwitchesOnlyTheCallingThread) {
    // Both threads hold their own locale while the other converts.
    std::barrier both_switched(2), both_checked(2);
    // Each flag is written by one thread and read after the joins, so neither has to be atomic.
    bool utf8_thread_ok = false, c_thread_ok = false;
    std::thread utf8_thread([&] {
        LocaleGuard guard(LC_CTYPE, "C.UTF-8");
        both_switched.arrive_and_wait();
        // The first pass ignores the initial false; after that a single failed conversion keeps
        // the flag false to the end.
        for (int i = 0; i < 1000; ++i)
            utf8_thread_ok = (i == 0 || utf8_thread_ok) && thread_converts_utf8();
        // Keeps this guard alive until the other thread has finished its loop, otherwise the later
        // passes could run with one locale switched.
        both_checked.arrive_and_wait();
    });
    std::thread c_thread([&] {
        LocaleGuard guard(LC_ALL, "C");
        both_switched.arrive_and_wait();
        for (int i = 0; i < 1000; ++i)
            c_thread_ok = (i == 0 || c_thread_ok) && !thread_converts_utf8();
        both_checked.arrive_and_wait();
    });
    utf8_thread.join();
    c_thread.join();
    EXPECT_TRUE(utf8_thread_ok);
    EXPECT_TRUE(c_thread_ok);
    // A null locale name makes setlocale a query, so this check changes nothing itself.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "the process locale is untouched";
}

TEST(LocaleGuard, DecimalCommaOnOneThreadPointOnTheOther) {
    const char* comma_locale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // The probe ends with each pass, also on break, so this thread is back in its own locale
        // before the two threads start. The chosen name is a string literal and outlives the loop.
        LocaleGuard probe(LC_NUMERIC, name);
        if (probe.switched()) {
            comma_locale = name;
            break;
        }
    }
    if (!comma_locale)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    std::barrier both_switched(2);
    std::string comma_text, point_text;
    double comma_parsed = 0, point_parsed = 0;
    std::thread comma([&] {
        LocaleGuard guard(LC_NUMERIC, comma_locale);
        both_switched.arrive_and_wait();
        comma_text = c_library_decimal(2.5);
        // strtod stops at the first character it cannot use, so with a decimal point in force this
        // text would give 2 and not 2.5.
        comma_parsed = std::strtod("2,5", nullptr);
    });
    std::thread point([&] {
        LocaleGuard guard(LC_NUMERIC, "C");
        both_switched.arrive_and_wait();
        point_text = c_library_decimal(2.5);
        point_parsed = std::strtod("2.5", nullptr);
    });
    comma.join();
    point.join();
    EXPECT_EQ(comma_text, "2,5");
    EXPECT_EQ(comma_parsed, 2.5);
    EXPECT_EQ(point_text, "2.5");
    EXPECT_EQ(point_parsed, 2.5);
}

TEST(LocaleGuard, RestoresThePreviousLocaleOnEveryExit) {
    ASSERT_FALSE(thread_converts_utf8());
    try {
        LocaleGuard guard(LC_CTYPE, "C.UTF-8");
        ASSERT_TRUE(thread_converts_utf8());
        throw std::runtime_error("a parse fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(thread_converts_utf8()) << "unwinding restores";

    {
        LocaleGuard outer(LC_CTYPE, "C.UTF-8");
        {
            // LC_ALL includes LC_CTYPE, so the inner guard overrides what the outer one switched.
            LocaleGuard inner(LC_ALL, "C");
            EXPECT_FALSE(thread_converts_utf8());
        }
        EXPECT_TRUE(thread_converts_utf8()) << "the inner guard gives back the outer's locale";
        outer.restore();
        EXPECT_FALSE(thread_converts_utf8()) << "restore() before the end of the scope";
        // A second restore(), and the destructor after it, must leave the restored locale alone.
        outer.restore();
    }
    EXPECT_FALSE(thread_converts_utf8());
}

TEST(LocaleGuard, OneCategoryChangesAndAMissingLocaleChangesNothing) {
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    {
        LocaleGuard numbers(LC_NUMERIC, "C");
        EXPECT_TRUE(thread_converts_utf8()) << "LC_CTYPE keeps its switched value";
    }
    {
        LocaleGuard missing(LC_ALL, "xx_NOWHERE.UTF-8");
        EXPECT_FALSE(missing.switched());
        EXPECT_TRUE(thread_converts_utf8());
    }
    EXPECT_THROW(LocaleGuard(-42, "C"), osl_logic_error);
}

TEST(LanguageLocales, NamesMatchWithoutCaseAndFallBackToCUtf8) {
    const struct {
        const wchar_t* language;
        const char* locale;
    } cases[] = {
        {L"ENGLISH", "en_US.UTF-8"}, {L"English", "en_US.UTF-8"}, {L"french", "fr_FR.UTF-8"},
        {L"German", "de_DE.UTF-8"},  {L"Klingon", "C.UTF-8"},     {L"", "C.UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_STREQ(language_locale_name(c.language), c.locale);
        const std::string usable = locale_for_language(c.language);
        // The mapped locale may not be installed on the machine, in which case the fallback is the
        // accepted answer.
        EXPECT_TRUE(usable == c.locale || usable == "C.UTF-8") << usable;
        // The temporary guard lasts until the end of this statement, so no case runs in the locale
        // of the one before.
        EXPECT_TRUE(LocaleGuard(LC_ALL, usable.c_str()).switched()) << "always installed";
    }
}

} // namespace
