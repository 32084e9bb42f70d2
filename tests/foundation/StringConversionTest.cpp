/*
 * Checks the conversions of numbers to text, between C strings and strings with a leading length
 * byte, and between wide and multibyte text. Most tests run a table of named cases, and the narrow
 * and wide number functions must agree on the same expected text. The three groups fail
 * differently: numbers fall back to a default format, counted strings are cut and return false,
 * and widen and narrow return an empty string. Only the last test depends on the locale, which it
 * switches halfway through.
 */
#include "foundation/StringConversion.h"

#include "foundation/LocaleGuard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct NumberCase {
    const char* name;
    const char* format;
    std::string expected;
};

// Copies character by character, which is right only for ASCII, where one byte is one character.
std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(StringConversion, IntegersUseTheFormatOrTheDefault) {
    // A format is used only if it has a single conversion that suits an int. Otherwise the whole
    // format is dropped, not just its bad part: "%d %d" gives "7" without the space.
    const NumberCase cases[] = {
        {"null_format", nullptr, "7"},         {"empty_format", "", "7"},
        {"own_format", "%03d", "007"},         {"text_around", "[%d]", "[7]"},
        {"format_of_another_type", "%s", "7"}, {"more_conversions_than_values", "%d %d", "7"},
        {"broken_format", "%", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_string(7, c.format), c.expected);
        EXPECT_EQ(to_wstring(7, c.format), wide(c.expected));
    }
}

TEST(StringConversion, RealsUseTheFormatOrTwoDecimals) {
    // "%d" is refused for a real, as printf would read an argument of the wrong type; the default
    // with two decimals makes 2.50 of 2.5.
    const NumberCase cases[] = {
        {"null_format", nullptr, "2.50"}, {"empty_format", "", "2.50"},
        {"own_format", "%.1f", "2.5"},    {"integer_format", "%d", "2.50"},
        {"broken_format", "%.2", "2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_string_f(2.5, c.format), c.expected);
        EXPECT_EQ(to_wstring_f(2.5, c.format), wide(c.expected));
    }
}

TEST(StringConversion, NumbersAreCutToTheirBufferLength) {
    const std::string wide_pad = "%0600d";
    // 300 digits are cut to 255 and 600 to 511, one less than 256 and 512, which leaves room for
    // the terminator.
    EXPECT_EQ(to_string(1, "%0300d").size(), 255u);
    EXPECT_EQ(to_wstring(1, wide_pad.c_str()).size(), 511u);
    EXPECT_EQ(to_wstring_f(1.0, "%0600.1f").size(), 511u);
}

TEST(StringConversion, CountedStringsCopyWhatFits) {
    const struct {
        const char* name;
        // The length byte stands in a literal of its own because a hex escape takes in every hex
        // digit that follows, such as the 0 of "0123" or the a of "abc". The empty case passes a
        // length of 1, since its only byte is a zero.
        std::string counted; // length byte, then the bytes
        size_t size;
        std::string c_string;
        bool whole;
    } cases[] = {
        {"ten_bytes_into_eight",
         std::string("\x0A"
                     "0123456789"),
         8, "0123456", false},
        {"exactly_fits",
         std::string("\x03"
                     "abc"),
         4, "abc", true},
        {"empty", std::string("\x00", 1), 1, "", true},
        {"no_room_but_terminator",
         std::string("\x02"
                     "ab"),
         1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // The size includes the terminator: ten bytes into a size of 8 leave "0123456", seven
        // characters and the zero, and the result is false because three were lost.
        EXPECT_EQ(
            counted_to_c_string(reinterpret_cast<const uint8_t*>(c.counted.data()), buffer, c.size),
            c.whole);
        EXPECT_STREQ(buffer, c.c_string.c_str());
    }
    char untouched = '#';
    // With a size of 0 not even a terminator may be written, so the byte must stay as it was.
    EXPECT_FALSE(counted_to_c_string(reinterpret_cast<const uint8_t*>("\x01"
                                                                      "a"),
                                     &untouched, 0));
    EXPECT_EQ(untouched, '#');
}

TEST(StringConversion, CStringsBecomeCountedStrings) {
    const struct {
        const char* name;
        std::string text;
        size_t size;
        std::string counted;
        bool whole;
    } cases[] = {
        {"fits", "abc", 8,
         std::string("\x03"
                     "abc"),
         true},
        {"cut_to_size_minus_one", "abcdef", 4,
         std::string("\x03"
                     "abc"),
         false},
        {"length_equal_to_size_is_cut", "abcd", 4,
         std::string("\x03"
                     "abc"),
         false},
        {"empty", "", 1, std::string("\x00", 1), true},
        {"sizes_above_256_count_as_256", std::string(300, 'z'), 1000,
         std::string("\xFF") + std::string(255, 'z'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> buffer(1000, '#');
        // The size includes the length byte, so a size of 4 holds three characters, and "abcd" is
        // cut although it has just four. One length byte can say 255 at most, which is why a size
        // of 1000 still gives 0xFF and 255 characters.
        EXPECT_EQ(c_to_counted_string(c.text.c_str(), buffer.data(), c.size), c.whole);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + c.counted.size()), c.counted);
    }
}

TEST(StringConversion, WidenAndNarrowFollowTheThreadsLocale) {
    // Six characters in nine bytes: the accented letter takes two and the euro sign three.
    const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC";
    const std::wstring wide = L"Caf\u00E9 \u20AC";
    EXPECT_EQ(widen("plain"), L"plain");
    EXPECT_EQ(narrow(L"plain"), "plain");
    EXPECT_EQ(widen(utf8), L"") << "the C locale has no such characters";
    EXPECT_EQ(narrow(wide), "");
    // The checks above need the C locale and those below need UTF-8, so the guard has to stand
    // between them.
    LocaleGuard guard(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(guard.switched());
    EXPECT_EQ(widen(utf8), wide);
    EXPECT_EQ(narrow(wide), utf8) << "the whole text, though characters take several bytes";
    // One bad byte costs the whole text; the valid "a" before it is not returned either.
    EXPECT_EQ(widen("a\xFF"), L"") << "a bad sequence";
}

} // namespace
