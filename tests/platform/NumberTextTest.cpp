// Numbers read from text the same under every locale: a German thread (a
// decimal comma) reads "8.5" as 8.5; blanks, a "+", what follows a number,
// and numbers too big for their type.

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <locale.h>
#include <optional>
#include <string>

namespace {

// The calling thread in the German locale for the test's lifetime.
class GermanThread {
public:
    // newlocale gives null when the locale is not installed; the thread then keeps its own locale
    // and switched() is false. uselocale changes the calling thread only, not the process.
    GermanThread() : german_(::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
        if (german_ != nullptr)
            previous_ = ::uselocale(german_);
    }
    // The previous locale goes back first, because a locale still in use by a thread must not be
    // freed.
    ~GermanThread() {
        if (german_ == nullptr)
            return;
        ::uselocale(previous_);
        ::freelocale(german_);
    }
    bool switched() const { return german_ != nullptr; }

private:
    locale_t german_;
    locale_t previous_ = nullptr;
};

TEST(NumberText, NumbersReadAlikeUnderADecimalCommaLocale) {
    GermanThread german;
    ASSERT_TRUE(german.switched()) << "de_DE.UTF-8 is installed by scripts/install-deps.sh";
    // Proves that the comma is in force; otherwise the cases below would pass without testing
    // anything.
    ASSERT_EQ(std::string(::localeconv()->decimal_point), ",");
    const struct {
        const char* name;
        const char* text;
        std::optional<double> number;
        const char* rest;
    } doubles[] = {
        {"decimal point", "8.5 11", 8.5, " 11"},
        {"blanks and a plus", " \t+612.25dpi", 612.25, "dpi"},
        {"negative", "-0.75", -0.75, ""},
        {"a decimal comma is no decimal point", "8,5", 8.0, ",5"},
        {"no number", "x600", std::nullopt, "x600"},
        {"empty", "", std::nullopt, ""},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.name);
        // take_number moves this view past what it has read: "8,5" gives 8 and leaves ",5". When
        // there is no number the view stays whole, as with "x600".
        std::string_view text = c.text;
        EXPECT_EQ(platform::take_number<double>(text), c.number);
        EXPECT_EQ(text, c.rest);
    }
    const struct {
        const char* name;
        const char* text;
        std::optional<int32_t> number;
    } whole[] = {
        {"a number with blanks around", " 42 ", 42},
        {"the largest", "2147483647", INT32_MAX},
        {"too big is no number", "99999999999", std::nullopt},
        {"trailing text", "12abc", std::nullopt},
        {"a fraction is no whole number", "3.5", std::nullopt},
    };
    // Unlike take_number, number_of wants the whole text to be one number, with blanks allowed
    // around it: " 42 " is 42, but "12abc" is nothing rather than 12.
    for (const auto& c : whole) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::number_of<int32_t>(std::string_view(c.text)), c.number);
    }
    EXPECT_EQ(platform::number_of<int32_t>(std::wstring_view(L" 17")), 17);
    // An é stands between the digits; a conversion that dropped it would read 17.
    EXPECT_EQ(platform::number_of<int32_t>(std::wstring_view(L"1\u00e97")), std::nullopt);
}

} // namespace
