/*
 * Runs the catalogue parser on short in-memory texts and the writer on what the parser returns.
 * Two table-driven tests cover the parser: one takes sources that must give exactly one entry, the
 * other takes sources that must be refused at a known line. The last test passes parsed entries on
 * to the writer and looks at single bytes of the group table, then gives the writer hand-made
 * entries that the parser would have refused.
 */
#include "CatalogueSource.h"

#include <gtest/gtest.h>

using namespace catalogue_compiler;

namespace {

TEST(CatalogueSource, LinesBecomeEntries) {
    const struct {
        const char* name;
        // These strings go through C++ escaping first: "\\s" is the two characters \s in the
        // source, while "\t" is a real tab.
        std::string source;
        uint32_t id;
        std::wstring text;
    } cases[] = {
        {"decimal_id", "192 The system log could not be created.", 192,
         L"The system log could not be created."},
        {"hex_id_and_tab", "0x7000a\tPlug-in \\@01 was not loaded: \\@02", 0x7000a,
         L"Plug-in \\@01 was not loaded: \\@02"},
        {"blanks_around_the_text_dropped", "  5    text   \r", 5, L"text"},
        {"blank_escapes_at_both_ends", "5 \\s- answered OK\\s", 5, L" - answered OK "},
        {"control_escapes", "5 a\\tb\\nc\\rd", 5, L"a\tb\nc\rd"},
        {"backslash_escape", "5 C:\\\\folder", 5, L"C:\\folder"},
        {"other_backslashes_kept", "5 \\@01 \\x \\", 5, L"\\@01 \\x \\"},
        {"utf8_text", "5 Caf\xC3\xA9 \xE2\x82\xAC", 5, L"Caf\u00E9 \u20AC"},
        {"comments_and_blank_lines", "# about\n\n   # indented\n5 x\n", 5, L"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = parse_catalogue_source(c.source);
        // Fatal on a wrong count, because the next lines index entries[0].
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].id, c.id);
        EXPECT_EQ(entries[0].text, c.text);
    }
}

TEST(CatalogueSource, MalformedLinesAreRefusedWithTheirLineNumber) {
    const struct {
        const char* name;
        std::string source;
        // Just the start of the message is compared, so the wording after the line number can
        // change freely.
        std::string error_start;
    } cases[] = {
        {"id_without_text", "5 a\n6\n", "line 2: "},
        {"id_without_text_but_blanks", "6   \t\n", "line 1: "},
        {"not_a_number", "five x", "line 1: "},
        {"negative_id", "-5 x", "line 1: "},
        {"number_0", "0x70000 x", "line 1: "},
        {"number_above_32767", "0x78000 x", "line 1: "},
        {"group_above_32767", "0x80000001 x", "line 1: "},
        {"id_wider_than_32_bits", "0x100000001 x", "line 1: "},
        {"falling_ids", "7 a\n6 b\n", "line 2: "},
        {"repeated_id", "7 a\n# same again\n7 b\n", "line 3: "},
        {"invalid_utf8", "5 \xC3(", "line 1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse_catalogue_source(c.source);
            // Reached when no exception came; it records the failure and the loop goes on to the
            // next case.
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            // With a start position of 0, rfind can match only at index 0, which makes this a
            // "starts with" test.
            EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << e.what();
        }
    }
}

TEST(CatalogueSource, AGroupsCountIsItsHighestNumber) {
    // Numbers 1 and 2 of group 3 absent, so the index holds three entries.
    const auto bytes = write_catalogue(parse_catalogue_source("0x30003 c\n0x50001 e\n"),
                                       platform::ByteOrder::little_endian, TextKind::utf16);
    ASSERT_GE(bytes.size(), 18u);
    // The group table starts at byte 10 and a row takes 8 bytes: number, count, index offset. In
    // little-endian order the low bytes of number and count are therefore at 10 and 12, and the
    // second row begins at 18.
    EXPECT_EQ(bytes[10], 3) << "first group: 3";
    EXPECT_EQ(bytes[12], 3) << "with three texts";
    EXPECT_EQ(bytes[18], 5) << "second group: 5";
    EXPECT_THROW(write_catalogue({{5, L"b"}, {4, L"a"}}, platform::ByteOrder::little_endian,
                                 TextKind::utf16),
                 CatalogueError)
        << "the writer refuses unsorted entries too";
}

} // namespace
