// The building blocks of the option model: a choice list selecting by value
// and by index, the change report with its merging and its two text forms,
// and the texts shown for a setting that is not among the choices.
#include "foundation/TextCatalogue.h"
#include "jobs/OptionList.h"
#include "jobs/SettingKind.h"
#include "jobs/SettingsChangeList.h"
#include "platform/Unicode.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

namespace {

// The texts compared below are English, so the catalogue has to open first; a failed ASSERT in
// SetUp keeps the test body from running without them.
class OptionChoicesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test_support::open_english_catalogue()); }
};

OptionList media_list() {
    OptionList list;
    list.kind = 3;
    list.add(L"NormalBond", L"Normal Bond");
    list.add(L"HWBond", L"Heavyweight Bond");
    list.add(L"Transparency", L"Transparency");
    return list;
}

// Checks order as well as content. The ASSERT on the size returns from this helper alone, so the
// loop cannot index past a shorter list and the calling test goes on.
void expect_entries(const SettingsChangeList& list, const std::vector<SettingsChange>& expected) {
    ASSERT_EQ(list.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(list.entries()[i].kind, expected[i].kind);
        EXPECT_EQ(list.entries()[i].old_text, expected[i].old_text);
        EXPECT_EQ(list.entries()[i].new_text, expected[i].new_text);
        EXPECT_EQ(list.entries()[i].flag, expected[i].flag);
    }
}

// A missing value answers -1 even though an entry gets selected. The value is passed by reference
// and comes back as the selected one. With Film stored and Transparency still shown, the text
// matches entry 2, so the value becomes Transparency and no change is recorded.
TEST_F(OptionChoicesTest, SetCurrentValueSelectsOrReplaces) {
    const struct {
        const char* name;
        std::wstring value;
        std::wstring current_text;
        bool locked;
        int32_t answer;
        int32_t current;
        std::wstring value_after;
        std::vector<SettingsChange> recorded;
    } cases[] = {
        {"offered", L"HWBond", L"<old>", false, 1, 1, L"HWBond", {}},
        {"not offered: the first, recorded",
         L"Superwhite",
         L"<Superwhite>",
         false,
         -1,
         0,
         L"NormalBond",
         {{3, L"<Superwhite>", L"Normal Bond", false}}},
        {"not offered on a locked list: flagged",
         L"Superwhite",
         L"<Superwhite>",
         true,
         -1,
         0,
         L"NormalBond",
         {{3, L"<Superwhite>", L"Normal Bond", true}}},
        // The text still shown is a choice: it stays, nothing to report.
        {"not offered, its text is", L"Film", L"Transparency", false, -1, 2, L"Transparency", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionList list = media_list();
        list.current_text = c.current_text;
        list.locked = c.locked;
        SettingsChangeList changes;
        std::wstring value = c.value;
        EXPECT_EQ(list.set_current_value(value, &changes), c.answer);
        EXPECT_EQ(list.current_index(), c.current);
        EXPECT_EQ(value, c.value_after);
        EXPECT_EQ(list.current_text, list.text(c.current));
        expect_entries(changes, c.recorded);
    }
}

// With no choice to fall back on, the old text <Bond> is dropped without an entry, unlike a
// replacement by the first choice.
TEST_F(OptionChoicesTest, EmptyListEmptiesTheValueQuietly) {
    OptionList list;
    list.kind = 3;
    list.current_text = L"<Bond>";
    SettingsChangeList changes;
    std::wstring value = L"Bond";
    EXPECT_EQ(list.set_current_value(value, &changes), -1);
    EXPECT_EQ(value, L"");
    EXPECT_EQ(list.current_index(), -1);
    EXPECT_EQ(list.current_text, L"");
    EXPECT_TRUE(changes.empty());
}

TEST_F(OptionChoicesTest, SetCurrentIndexOutOfRangeTakesTheFirstAndReports) {
    for (int32_t bad : {-1, 3, 99}) {
        SCOPED_TRACE(bad);
        OptionList list = media_list();
        list.current = 2;
        list.current_text = L"Transparency";
        SettingsChangeList changes;
        int32_t index = bad;
        EXPECT_EQ(list.set_current_index(index, &changes), -1);
        // The index comes back as -1, not as the 0 that was selected, so a fallback can be told
        // from a valid choice.
        EXPECT_EQ(index, -1);
        EXPECT_EQ(list.current_index(), 0);
        EXPECT_EQ(list.current_text, L"Normal Bond");
        expect_entries(changes, {{3, L"Transparency", L"Normal Bond", false}});
    }
    OptionList list = media_list();
    SettingsChangeList changes;
    int32_t index = 1;
    EXPECT_EQ(list.set_current_index(index, &changes), 1);
    EXPECT_EQ(list.current_text, L"Heavyweight Bond");
    EXPECT_TRUE(changes.empty());
    // A position past the end gives an empty value, while text(-1) gives the current choice's
    // text, here that of entry 1.
    EXPECT_EQ(list.value(7), L"");
    EXPECT_EQ(list.text(-1), L"Heavyweight Bond");
}

TEST_F(OptionChoicesTest, ChangesMergePerKind) {
    SettingsChangeList changes;
    // Kinds 41 and -1 are refused and leave the list empty; 40, used below, is accepted.
    EXPECT_FALSE(changes.add(41, L"a", L"b", false));
    EXPECT_FALSE(changes.add(-1, L"a", L"b", false));
    EXPECT_TRUE(changes.empty());

    // A second add for a kind joins the first: A to B and B to C become A to C. In both merges
    // here the flag stays the first one's: false then true gives false, true then false gives
    // true.
    EXPECT_TRUE(changes.add(3, L"A", L"B", false));
    EXPECT_TRUE(changes.add(3, L"B", L"C", true));
    // An empty first old text gives way to a later one.
    EXPECT_TRUE(changes.add(4, nullptr, L"Y", true));
    EXPECT_TRUE(changes.add(4, L"X", nullptr, false));
    SettingsChangeList::add_change(&changes, 40, L"old", L"new", false);
    SettingsChangeList::add_change(nullptr, 40, L"ignored", L"", false);
    expect_entries(changes,
                   {{3, L"A", L"C", false}, {4, L"X", L"", true}, {40, L"old", L"new", false}});
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.count_unflagged(), 2);
    EXPECT_EQ(changes.find(4), 1);
    EXPECT_EQ(changes.find(5), -1);

    changes.remove(3);
    // Kind 17 has no entry, so this must change nothing; -1 further down empties the whole list.
    changes.remove(17);
    expect_entries(changes, {{4, L"X", L"", true}, {40, L"old", L"new", false}});
    changes.remove(-1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(OptionChoicesTest, ReportTexts) {
    SettingsChangeList none;
    std::wstring text = L"stale";
    // The output is replaced, not appended to: the stale text goes even with nothing to report. -1
    // asks for no heading.
    EXPECT_TRUE(none.format(text, -1, true));
    EXPECT_EQ(text, L"");
    none.format(text, 341, true);
    EXPECT_EQ(text, get_text(341) + L"\r\n");

    SettingsChangeList changes;
    changes.add(3, L"Heavyweight Bond", L"Normal Bond", false);
    changes.add(0, L"<Gone Press>", L"", true);
    changes.add(4, L"Tabloid", L"Letter", false);
    const std::wstring media = L"\r\n* Media Type: Heavyweight Bond";
    const std::wstring printer = L"\r\n* Printer Type: <Gone Press>";
    const std::wstring size = L"\r\n* Page Size: Tabloid";
    // True gives old and new texts and leaves out the flagged printer entry; false lists that
    // entry too, with old texts alone. Entries come in the order added, not by kind.
    changes.format(text, -1, true);
    EXPECT_EQ(text, media + L" => Normal Bond" + size + L" => Letter");
    changes.format(text, 335, false);
    // The heading's line break and the one that begins the first entry together make a blank line.
    EXPECT_EQ(text, get_text(335) + L"\r\n" + media + printer + size);
    const std::wstring one_line =
        L"Media Type Heavyweight Bond, Printer Type <Gone Press>, Page Size Tabloid";
    // The one-line form keeps the flagged entry too; commas separate the entries, and a single
    // space follows a heading.
    changes.format_for_rip(text, -1);
    EXPECT_EQ(text, one_line);
    changes.format_for_rip(text, 335);
    EXPECT_EQ(text, get_text(335) + L" " + one_line);
}

TEST_F(OptionChoicesTest, KindNamesAndPlaceholders) {
    EXPECT_EQ(setting_kind_name(0), L"Printer Type");
    EXPECT_EQ(setting_kind_name(16), L"Duplex");
    EXPECT_EQ(setting_kind_name(38), L"Preview");
    // 40 can be reported, as the merge test shows, but has no name.
    for (int32_t kind : {19, 34, 35, 36, 40, 41, -1})
        EXPECT_EQ(setting_kind_name(kind), L"") << kind;

    const std::wstring none = L"<" + get_text(612) + L">";
    const std::wstring unknown = L"<" + get_text(613) + L">";
    EXPECT_EQ(none_choice_text(), none);
    EXPECT_EQ(off_choice_text(), unknown);
    // A blank or null value decides first: kinds 16 and 18 then show the unknown text, even when
    // Top Left is given, and kind 3 the none text. Otherwise the text goes into angle brackets, or
    // the value if the text is null or blank. A text already in brackets is not wrapped twice.
    const struct {
        int32_t kind;
        const wchar_t* value;
        const wchar_t* text;
        std::wstring shown;
    } cases[] = {
        {16, L"", nullptr, unknown},
        {18, nullptr, L"Top Left", unknown},
        {3, L"", L"x", none},
        {3, L" ", nullptr, none},
        {3, L"Film", nullptr, L"<Film>"},
        {3, L"Film", L" ", L"<Film>"},
        {3, L"Film", L"Clear Film", L"<Clear Film>"},
        {3, L"Film", L"<Clear Film>", L"<Clear Film>"},
    };
    for (const auto& c : cases) {
        std::wstring shown;
        missing_value_text(c.kind, c.value, c.text, shown);
        EXPECT_EQ(shown, c.shown) << c.kind << " "
                                  << platform::to_utf8(c.value ? c.value : L"(null)");
    }
}

} // namespace
