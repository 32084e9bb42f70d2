// The process's text catalogue, through the free functions every other part
// of the server calls. Each test opens the catalogue it needs first.
#include "foundation/TextCatalogue.h"

#include "platform/Unicode.h"
#include "support/BuildTree.h"
#include "support/CatalogueFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace test_support;
using platform::ByteOrder;

namespace {

TEST(TextCatalogue, AClosedCatalogueAnswersEveryIdWithAnEmptyText) {
    TempFolder folder;
    EXPECT_FALSE(open_text_catalogue((folder / "Strings.NONE").wstring()));
    EXPECT_EQ(get_text(0x70001), L"");
    EXPECT_EQ(get_text_a(0x70001), "");
    EXPECT_EQ(format_text1(0x70001, L"a"), L"");
    std::vector<std::wstring> texts;
    EXPECT_FALSE(get_text_range(0x70001, 2, texts));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"", L""}));
}

struct FillCase {
    const char* name;
    std::wstring text;
    std::vector<std::wstring> args;
    std::wstring expected;
};

std::wstring format_wide(uint32_t id, const std::vector<std::wstring>& a) {
    switch (a.size()) {
    case 1:
        return format_text1(id, a[0]);
    case 2:
        return format_text2(id, a[0], a[1]);
    case 3:
        return format_text3(id, a[0], a[1], a[2]);
    case 4:
        return format_text4(id, a[0], a[1], a[2], a[3]);
    default:
        ADD_FAILURE() << "no wide form for " << a.size() << " arguments";
        return {};
    }
}

// The narrow forms exist for one, two and six arguments.
std::optional<std::string> format_narrow(uint32_t id, const std::vector<std::wstring>& wide) {
    std::vector<std::string> a;
    for (const auto& w : wide)
        a.push_back(platform::to_utf8(w));
    switch (a.size()) {
    case 1:
        return format_text_a1(id, a[0]);
    case 2:
        return format_text_a2(id, a[0], a[1]);
    case 6:
        return format_text_a6(id, a[0], a[1], a[2], a[3], a[4], a[5]);
    default:
        return std::nullopt;
    }
}

TEST(TextCatalogue, PlaceholdersAreFilledFromTheArguments) {
    const FillCase cases[] = {
        {"argument_1_in_place", L"Open \\@01 now.", {L"job.ps"}, L"Open job.ps now."},
        {"argument_2_named_before_1", L"\\@02 then \\@01", {L"a", L"b"}, L"b then a"},
        {"argument_used_twice", L"\\@01+\\@01", {L"x"}, L"x+x"},
        {"four_arguments_reversed", L"\\@04\\@03\\@02\\@01", {L"1", L"2", L"3", L"4"}, L"4321"},
        {"unused_arguments_ignored", L"plain text", {L"a", L"b"}, L"plain text"},
        {"empty_argument", L"[\\@01]", {L""}, L"[]"},
        {"argument_2_of_one_stops_there",
         L"\\@01 and \\@02 and \\@01",
         {L"a"},
         L"a and \\@02 and \\@01"},
        {"no_leading_zero_stops", L"\\@1 \\@01", {L"a"}, L"\\@1 \\@01"},
        {"digits_1_0_stop", L"\\@10 \\@01", {L"a"}, L"\\@10 \\@01"},
        {"digits_0_0_stop", L"\\@00 \\@01", {L"a"}, L"\\@00 \\@01"},
        {"placeholder_cut_by_the_end", L"\\@01 \\@0", {L"a"}, L"a \\@0"},
        {"marker_at_the_end", L"x\\@", {L"a"}, L"x\\@"},
        {"backslash_without_at_sign_is_text", L"a\\b \\@01", {L"c"}, L"a\\b c"},
        {"argument_holding_a_placeholder_is_literal", L"\\@01 \\@02", {L"\\@02", L"b"}, L"\\@02 b"},
        {"six_narrow_arguments",
         L"\\@06\\@05\\@04\\@03\\@02\\@01",
         {L"1", L"2", L"3", L"4", L"5", L"6"},
         L"654321"},
    };
    std::vector<CatalogueEntry> entries;
    for (size_t i = 0; i < std::size(cases); ++i)
        entries.push_back({0x70001 + static_cast<uint32_t>(i), cases[i].text});
    TempFolder folder;
    ASSERT_TRUE(open_text_catalogue(write_catalogue_file(folder.path(), "c", entries).wstring()));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const uint32_t id = 0x70001 + static_cast<uint32_t>(i);
        if (c.args.size() <= 4) {
            EXPECT_EQ(format_wide(id, c.args), c.expected);
        }
        if (const auto narrow = format_narrow(id, c.args)) {
            EXPECT_EQ(*narrow, platform::to_utf8(c.expected));
        }
    }
    EXPECT_EQ(format_text2(0x7FFFF, L"a", L"b"), L"") << "a missing id gives an empty text";
    EXPECT_EQ(format_text_a1(0x7FFFF, "a"), "");
}

TEST(TextCatalogue, GetTextTakes1023CharactersAndFormattingAnyLength) {
    const std::wstring longest(1023, L'x');
    const std::wstring too_long(1024, L'x');
    const std::vector<CatalogueEntry> entries = {{0x70001, longest}, {0x70002, too_long}};
    TempFolder folder;
    for (const auto kind : {TextKind::utf16, TextKind::eight_bit}) {
        SCOPED_TRACE(kind == TextKind::utf16 ? "utf16" : "eight_bit");
        ASSERT_TRUE(open_text_catalogue(
            write_catalogue_file(folder.path(), "c", entries, ByteOrder::little_endian, kind)
                .wstring()));
        EXPECT_EQ(get_text(0x70001), longest);
        EXPECT_EQ(get_text(0x70002), L"");
        EXPECT_EQ(get_text_a(0x70001), std::string(1023, 'x'));
        EXPECT_EQ(get_text_a(0x70002), "");
        EXPECT_EQ(format_text1(0x70002, L"a"), too_long);
        EXPECT_EQ(format_text_a1(0x70002, "a"), std::string(1024, 'x'));
        std::vector<std::wstring> texts;
        EXPECT_FALSE(get_text_range(0x70001, 2, texts)) << "the range has get_text's limit";
    }
}

TEST(TextCatalogue, RangesAppendOneTextPerIdAndTellWhetherAnyWasMissing) {
    TempFolder folder;
    ASSERT_TRUE(open_text_catalogue(
        write_catalogue_file(folder.path(), "c", {{0x70001, L"a"}, {0x70003, L"c"}}).wstring()));
    std::vector<std::wstring> texts{L"kept"};
    EXPECT_FALSE(get_text_range(0x70001, 3, texts));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"kept", L"a", L"", L"c"}));

    texts.clear();
    EXPECT_TRUE(get_text_range(0x70003, 1, texts));
    EXPECT_EQ(texts, std::vector<std::wstring>{L"c"});
    for (const int32_t count : {0, -1}) {
        texts.clear();
        EXPECT_TRUE(get_text_range(0x70002, count, texts)) << count;
        EXPECT_TRUE(texts.empty()) << count;
    }
}

// The build step puts the English catalogue into the program folder.
TEST(TextCatalogue, TheBuiltEnglishCatalogueHoldsTheServersTexts) {
    const auto path = test_support::built_program_folder() / "Strings.ENGLISH";
    ASSERT_TRUE(open_text_catalogue(path.wstring())) << path;

    EXPECT_EQ(get_text(290), L"On");
    EXPECT_EQ(get_text(291), L"Off");
    EXPECT_EQ(get_text(208 + 4), L"New") << "job state 4";
    EXPECT_EQ(format_text2(0x7000a, L"hotfolder", L"no HvUnload"),
              L"Plug-in hotfolder was not loaded: no HvUnload");
    EXPECT_EQ(format_text1(371, L"Didav 11x0"), L"Didav 11x0 NormalBond Paper")
        << "the default destination profile of a record";
    EXPECT_EQ(get_text(648), L" - answered OK") << "a leading blank survives compilation";
    EXPECT_EQ(get_text_a(204), "%.0f");
    std::vector<std::wstring> states;
    EXPECT_TRUE(get_text_range(208, 32, states)) << "every job state has a name";
}

} // namespace
