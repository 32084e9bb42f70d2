/*
 * Writes small text catalogues to a temporary folder, some of them damaged on purpose, and reads
 * them back through StringDataFile. The upper 16 bits of an id choose the group and the lower 16
 * the text's number in it, so 0x70001 is text 1 of group 7. Opening fails only where the header or
 * the group table is cut short; damage further in leaves the file open and makes single texts
 * missing. The later tests cover ids without a text, buffers supplied by the caller, and many
 * threads reading one open file.
 */
#include "foundation/StringDataFile.h"

#include "foundation/LocaleGuard.h"
#include "support/CatalogueFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace test_support;
using platform::ByteOrder;

namespace {

// The byte order is fixed to little endian because patched writes its values in that order.
std::string catalogue_bytes(const std::vector<CatalogueEntry>& entries,
                            TextKind kind = TextKind::utf16) {
    return catalogue_compiler::write_catalogue(entries, ByteOrder::little_endian, kind);
}

// Writes the low byte first, so 0x8000 with width 2 becomes 00 80. The bytes come in by value,
// which leaves shared originals such as hello unchanged, and at() throws if an offset lies outside
// the file.
std::string patched(std::string bytes, size_t offset, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// One group 7 text "Hello": the group record's count lies at 12 and its index
// offset at 14; the index entry's text offset at 18 and length at 22; the 10
// bytes of the text start at 26.
const std::string hello = catalogue_bytes({{0x70001, L"Hello"}});
// Texts 1 .. 6 in group 7, the group record saying 6 at offset 12.
const std::string six_texts = catalogue_bytes({{0x70001, L"one"},
                                               {0x70002, L"two"},
                                               {0x70003, L"three"},
                                               {0x70004, L"four"},
                                               {0x70005, L"five"},
                                               {0x70006, L"six"}});
// Groups 7 and 8, the record of group 8 beginning at offset 18.
const std::string two_groups = catalogue_bytes({{0x70001, L"seven"}, {0x80001, L"eight"}});

struct DamageCase {
    const char* name;
    std::string file;
    bool opens;
    uint32_t id;
    std::optional<std::wstring> text; // nothing: the text is missing
};

TEST(StringDataFile, DamagedFilesGiveMissingTextsAndNeverHugeBuffers) {
    // The sizes follow from the layout: a header of 10 bytes with the group count at 8, then 8
    // bytes for each group. Nine bytes thus cut the header, and 20 bytes cut a table of two groups
    // that needs 26. hello is 36 bytes long with its text at 26, so a length of 10 fits and 11
    // runs one past the end. A length of 3 holds one whole UTF-16 unit, "H". Writing 7 at offset
    // 18 turns group 8 into a second group 7.
    const DamageCase cases[] = {
        {"empty_file", "", false, 0x70001, std::nullopt},
        {"header_cut_short", hello.substr(0, 9), false, 0x70001, std::nullopt},
        {"group_table_cut_short", two_groups.substr(0, 20), false, 0x70001, std::nullopt},
        {"no_groups", patched(hello, 8, 0, 2), true, 0x70001, std::nullopt},
        {"group_count_0x8000_reads_as_none", patched(hello, 8, 0x8000, 2), true, 0x70001,
         std::nullopt},
        {"index_past_the_end", patched(hello, 14, 0xFFFFFFF0, 4), true, 0x70001, std::nullopt},
        {"negative_text_offset", patched(hello, 18, 0x80000000, 4), true, 0x70001, std::nullopt},
        {"text_offset_0", patched(hello, 18, 0, 4), true, 0x70001, std::nullopt},
        {"length_0x7FFFFFFF_in_a_small_file", patched(hello, 22, 0x7FFFFFFF, 4), true, 0x70001,
         std::nullopt},
        {"length_one_past_the_end", patched(hello, 22, 11, 4), true, 0x70001, std::nullopt},
        {"odd_length_drops_the_half_unit", patched(hello, 22, 3, 4), true, 0x70001, L"H"},
        {"count_5_hides_the_sixth_entry", patched(six_texts, 12, 5, 2), true, 0x70006,
         std::nullopt},
        {"count_5_keeps_the_fifth", patched(six_texts, 12, 5, 2), true, 0x70005, L"five"},
        {"group_listed_twice_first_wins", patched(two_groups, 18, 7, 2), true, 0x70001, L"seven"},
        {"group_listed_twice_second_unreachable", patched(two_groups, 18, 7, 2), true, 0x80001,
         std::nullopt},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringDataFile file;
        // The case's name is also its file name in the one folder, so names must be unique and
        // valid in a path.
        ASSERT_EQ(file.open(write_file(folder.path(), c.name, c.file).wstring()), c.opens);
        EXPECT_EQ(file.is_open(), c.opens) << "no partial catalogue stays open";
        std::wstring text;
        // This runs for files that did not open as well; there a lookup has to report a missing
        // text.
        EXPECT_EQ(file.read_text(c.id, text), c.text.has_value());
        if (c.text) {
            EXPECT_EQ(text, *c.text);
        }
        std::string narrow;
        EXPECT_EQ(file.read_text_a(c.id, narrow), c.text.has_value());
    }
}

TEST(StringDataFile, IdsOutsideTheGroupsAreMissing) {
    TempFolder folder;
    StringDataFile file;
    ASSERT_TRUE(file.open(
        write_catalogue_file(
            folder.path(), "c",
            {{0x00001, L"zero"}, {0x70001, L"first"}, {0x70002, L"second"}, {0x70003, L"third"}})
            .wstring()));
    // Numbers start at 1 and group 7 holds three texts, so 0 and 4 both miss. 0x78001 has 0x8001
    // as its number, which is negative in 16 signed bits and must not pass as being below the
    // count.
    const struct {
        const char* name;
        uint32_t id;
        bool found;
    } cases[] = {
        {"first_of_group_7", 0x70001, true},
        {"number_0", 0x70000, false},
        {"number_65535", 0x7FFFF, false},
        {"number_above_32768_is_negative", 0x78001, false},
        {"number_above_the_count", 0x70004, false},
        {"group_not_listed", 0x60001, false},
        {"group_0", 0x00001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring text;
        EXPECT_EQ(file.read_text(c.id, text), c.found);
        // An offset of 0 stands for "not found"; no real text can begin there, as the header takes
        // up that place.
        EXPECT_EQ(file.find_entry(c.id).offset != 0, c.found);
    }
    file.close();
    std::wstring text;
    EXPECT_FALSE(file.read_text(0x70001, text)) << "a closed catalogue has no texts";
}

TEST(StringDataFile, CallersBuffersTakeTextsThatFitWithTheirTerminator) {
    // Conversion between wide and narrow text follows the locale, and the C locale could not
    // convert the euro sign.
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(utf8.switched());
    TempFolder folder;
    const std::vector<CatalogueEntry> entries = {{0x70001, L"Hello"}, {0x70002, L"\u20AC5"}};
    StringDataFile utf16, eight_bit;
    ASSERT_TRUE(utf16.open(write_catalogue_file(folder.path(), "w", entries).wstring()));
    ASSERT_TRUE(eight_bit.open(write_catalogue_file(folder.path(), "n", entries,
                                                    ByteOrder::little_endian, TextKind::eight_bit)
                                   .wstring()));
    // capacity counts wide characters for read_text and bytes for read_text_a, with the terminator
    // included. "Hello" needs 6 either way; the second text needs 3 as wide characters (2 + 1) but
    // 5 as UTF-8 bytes (3 + 1 + 1).
    const struct {
        const char* name;
        StringDataFile* file;
        bool wide;
        uint32_t id;
        size_t capacity;
        bool fits;
        size_t length;
    } cases[] = {
        {"utf16_wide_fits", &utf16, true, 0x70001, 6, true, 5},
        {"utf16_wide_no_room_for_terminator", &utf16, true, 0x70001, 5, false, 0},
        {"utf16_wide_capacity_0", &utf16, true, 0x70001, 0, false, 0},
        {"eight_bit_narrow_fits", &eight_bit, false, 0x70001, 6, true, 5},
        {"eight_bit_narrow_no_room", &eight_bit, false, 0x70001, 5, false, 0},
        // The converted text must fit: "€5" is 4 bytes of UTF-8 but 2 wide characters.
        {"eight_bit_wide_counts_converted_characters", &eight_bit, true, 0x70002, 3, true, 2},
        {"eight_bit_wide_no_room", &eight_bit, true, 0x70002, 2, false, 0},
        {"utf16_narrow_counts_converted_bytes", &utf16, false, 0x70002, 5, true, 4},
        {"utf16_narrow_no_room", &utf16, false, 0x70002, 4, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t wide[8] = {};
        char narrow[8] = {};
        // The call overwrites the capacity it is given, so it gets a copy and the table stays as
        // it is.
        size_t capacity = c.capacity;
        const bool read = c.wide ? c.file->read_text(c.id, wide, capacity)
                                 : c.file->read_text_a(c.id, narrow, capacity);
        ASSERT_EQ(read, c.fits);
        if (c.fits) {
            EXPECT_EQ(capacity, c.length) << "capacity becomes the text's length";
            EXPECT_EQ(c.wide ? wide[c.length] : narrow[c.length], 0) << "terminated";
        }
    }
}

// Every lookup seeks and then reads the one shared stream; without the lock
// the threads move each other's file position and get one another's texts.
TEST(StringDataFile, ThreadsReadingAtOnceEachGetTheirOwnText) {
    std::vector<CatalogueEntry> entries;
    for (uint32_t n = 1; n <= 200; ++n)
        entries.push_back({0x70000 | n, L"text number " + std::to_wstring(n)});
    TempFolder folder;
    StringDataFile file;
    ASSERT_TRUE(file.open(write_catalogue_file(folder.path(), "c", entries).wstring()));

    // The threads only count their mistakes, and the total is judged once all of them have been
    // joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (uint32_t i = 0; i < 1000; ++i) {
                // Since 7 and 200 share no factor, each thread goes through all 200 texts, five
                // times in 1000 rounds. The t * 31 sets the threads apart: at the same i no two of
                // the eight ask for the same text. For i = 0, thread 0 reads text 1, thread 1 text
                // 32 and thread 7 text 18.
                const uint32_t n = 1 + (i * 7 + t * 31) % 200;
                std::wstring text;
                // A lookup that fails counts as wrong just like one that returns another thread's
                // text.
                if (!file.read_text(0x70000 | n, text) ||
                    text != L"text number " + std::to_wstring(n))
                    ++wrong;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
