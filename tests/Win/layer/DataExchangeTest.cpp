// Data exchange by control id: values into the controls and back, the checks
// of numbers and lengths, and the first failure stopping the exchange with
// its control focused.

#include "Win/layer/DataExchange.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Controls as plain values.
class FakeControls : public ui::IControls {
public:
    // A control exists here once it has an entry in texts; a check state, a selection or a list
    // alone does not count. Reading texts with [] in a test also creates the entry, and so the
    // control.
    bool has_control(int id) const override { return texts.count(id) != 0; }
    std::wstring get_text(int id) const override { return texts.count(id) ? texts.at(id) : L""; }
    void set_text(int id, const std::wstring& text) override { texts[id] = text; }
    int get_check(int id) const override { return checks.count(id) ? checks.at(id) : 0; }
    void set_check(int id, int state) override { checks[id] = state; }
    // An id that was never given a selection reports -1, the same value the tests use for no entry
    // chosen.
    int get_selection(int id) const override {
        return selections.count(id) ? selections.at(id) : -1;
    }
    void set_selection(int id, int index) override { selections[id] = index; }
    int item_count(int id) const override { return items.count(id) ? int(items.at(id).size()) : 0; }
    // The bounds are tested before items.at, which would throw for an id without a list. For such
    // an id item_count is 0, so no index passes and the text is empty.
    std::wstring item_text(int id, int index) const override {
        return index >= 0 && index < item_count(id) ? items.at(id)[size_t(index)] : L"";
    }
    // The entry goes to the end, so its index is the new count less one: the first entry of an
    // empty list gets 0.
    int add_item(int id, const std::wstring& text) override {
        items[id].push_back(text);
        return item_count(id) - 1;
    }
    // Only the entries go. A selection stored for the same id stays as it was.
    void clear_items(int id) override { items.erase(id); }
    void set_text_limit(int id, int characters) override { limits[id] = characters; }
    void focus(int id) override { focused = id; }

    // The maps are public so that a test can play the user by writing to them, and can see what
    // the exchange wrote by reading them.
    std::map<int, std::vector<std::wstring>> items;
    std::map<int, std::wstring> texts;
    std::map<int, int> checks, selections, limits;
    // 0 stands for no control focused, which works because no test uses 0 as a control id.
    int focused = 0;
};

// A prompt dialog's values: a name of at most 31 characters, a number
// from 1 to 99, a check box and a choice.
struct Values {
    std::wstring name = L"Proof";
    int32_t copies = 1;
    int hold = 1;
    int choice = 2;
};

// One function serves both directions, so loading and saving cannot drift apart. Each text call
// must come before the limit or range on the same value, since the check looks at what was just
// read. The order also decides which of several bad values is complained about, as the first
// failure ends the exchange.
void exchange(ui::DataExchange& dx, Values& v) {
    dx.text(1072, v.name);
    dx.max_chars(1072, v.name, 31);
    dx.text(1080, v.copies);
    dx.range(1080, v.copies, 1, 99);
    dx.check(1090, v.hold);
    dx.selection(1100, v.choice);
}

TEST(DataExchangeTest, LoadingFillsTheControlsAndSavingReadsThemBack) {
    FakeControls controls;
    Values v;
    std::vector<std::wstring> complaints;
    auto complain = [&](const std::wstring& text) { complaints.push_back(text); };
    // The second argument gives the direction: false writes the values into the controls, true
    // reads them back.
    ASSERT_TRUE(ui::exchange_data(controls, false, complain,
                                  [&](ui::DataExchange& dx) { exchange(dx, v); }));
    EXPECT_EQ(controls.texts[1072], L"Proof");
    EXPECT_EQ(controls.limits[1072], 31) << "the edit takes no more while the user types";
    EXPECT_EQ(controls.texts[1080], L"1");
    EXPECT_EQ(controls.checks[1090], 1);
    EXPECT_EQ(controls.selections[1100], 2);

    controls.texts[1072] = L"Second proof";
    // Blanks on both sides of a number are accepted, so this reads as 12.
    controls.texts[1080] = L"  12 ";
    controls.checks[1090] = 0;
    controls.selections[1100] = 0;
    ASSERT_TRUE(ui::exchange_data(controls, true, complain,
                                  [&](ui::DataExchange& dx) { exchange(dx, v); }));
    EXPECT_EQ(v.name, L"Second proof");
    EXPECT_EQ(v.copies, 12);
    EXPECT_EQ(v.hold, 0);
    EXPECT_EQ(v.choice, 0);
    EXPECT_TRUE(complaints.empty());
}

TEST(DataExchangeTest, TheFirstBadValueIsComplainedAboutAndStopsTheRest) {
    struct Case {
        const char* name;
        std::wstring name_text;
        std::wstring copies_text;
        const wchar_t* complaint; // null: the values pass
        int focused;
        // A number that cannot be read leaves copies at its initial 1. One that reads but fails
        // its range has already been stored, so "+100" leaves 100 behind. Callers must not use the
        // values after a failed exchange.
        int32_t copies_after;
    };
    // The two 32-bit rows sit on either side of what int32_t holds. 2147483648 is one above the
    // maximum and fails as a number, leaving 1; -2147483648 just fits, is stored, and then fails
    // the range from 1 to 99.
    const Case cases[] = {
        {"31 characters pass", std::wstring(31, L'x'), L"5", nullptr, 0, 5},
        {"32 characters are refused", std::wstring(32, L'x'), L"5",
         L"Enter no more than 31 characters.", 1072, 1},
        {"letters are no number", L"ok", L"5a", L"Enter a whole number.", 1080, 1},
        {"an empty number", L"ok", L"", L"Enter a whole number.", 1080, 1},
        {"a sign alone", L"ok", L"-", L"Enter a whole number.", 1080, 1},
        {"beyond 32 bits", L"ok", L"2147483648", L"Enter a whole number.", 1080, 1},
        {"the lowest 32-bit number reads, then fails its range", L"ok", L"-2147483648",
         L"Enter a whole number from 1 to 99.", 1080, INT32_MIN},
        {"above the range", L"ok", L"+100", L"Enter a whole number from 1 to 99.", 1080, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControls controls;
        controls.texts[1072] = c.name_text;
        controls.texts[1080] = c.copies_text;
        // The control says 0 while Values starts with hold at 1, so hold turns to 0 only if the
        // exchange gets past both checks.
        controls.checks[1090] = 0;
        Values v;
        std::vector<std::wstring> complaints;
        const bool passed = ui::exchange_data(
            controls, true, [&](const std::wstring& text) { complaints.push_back(text); },
            [&](ui::DataExchange& dx) { exchange(dx, v); });
        EXPECT_EQ(passed, c.complaint == nullptr);
        EXPECT_EQ(complaints, c.complaint ? std::vector<std::wstring>{c.complaint}
                                          : std::vector<std::wstring>{});
        EXPECT_EQ(controls.focused, c.focused);
        EXPECT_EQ(v.copies, c.copies_after);
        EXPECT_EQ(v.hold, c.complaint ? 1 : 0) << "values after the failure are not read";
    }
}

// A combo box's text selects the first entry it begins, without case; a
// text no entry begins goes to the edit line and selects nothing.
TEST(DataExchangeTest, AComboTextSelectsTheFirstEntryItBegins) {
    struct Case {
        const char* name;
        std::wstring value;
        int selected;
        std::wstring edit_text; // what the edit line was given
    };
    // The value must be a prefix of the entry, not the other way round. "Tabloid" begins entries 1
    // and 2 and the first wins; "tabloid extra" begins only entry 2. "Letter Plus" finds nothing,
    // although the entry "Letter" is a prefix of it.
    const Case cases[] = {
        {"a whole entry", L"Letter", 0, L""},
        {"the first of two that begin with it", L"Tabloid", 1, L""},
        {"without case", L"tabloid extra", 2, L""},
        {"a prefix of the later entry only", L"A4", 3, L""},
        {"no entry begins with it", L"Legal", -1, L"Legal"},
        {"longer than every entry", L"Letter Plus", -1, L"Letter Plus"},
        {"an empty text selects nothing", L"", -1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControls controls;
        controls.items[1032] = {L"Letter", L"Tabloid", L"Tabloid Extra", L"A4 Transverse"};
        controls.selections[1032] = 0;
        std::wstring value = c.value;
        ASSERT_TRUE(ui::exchange_data(controls, false, {},
                                      [&](ui::DataExchange& dx) { dx.combo_text(1032, value); }));
        // The two outcomes leave their traces in different places: a match sets the selection,
        // while a value without a match is handed to the edit line.
        if (c.selected >= 0)
            EXPECT_EQ(controls.selections[1032], c.selected);
        else
            EXPECT_EQ(controls.texts[1032], c.edit_text);

        // Saving reads the selected entry's whole text, else the edit line.
        controls.selections[1032] = c.selected;
        // The edit line gets other text even when an entry is selected, so a saved "Letter" shows
        // that the selection goes before the edit line. With -1 selected, "typed" is what must
        // come back.
        controls.texts[1032] = L"typed";
        std::wstring saved;
        ASSERT_TRUE(ui::exchange_data(controls, true, {},
                                      [&](ui::DataExchange& dx) { dx.combo_text(1032, saved); }));
        EXPECT_EQ(saved, c.selected >= 0 ? controls.items[1032][size_t(c.selected)] : L"typed");
    }
}

// Numbers with a fraction: shown with six significant digits for a float and
// fifteen for a double, read back with a "." whatever the locale, checked
// against a range; the first bad one stops the exchange with its control
// focused, the values before it kept.
TEST(DataExchangeTest, NumbersWithAFractionShowAndReadBack) {
    struct Shown {
        double value;
        const wchar_t* as_float;
        const wchar_t* as_double;
    };
    const Shown shown[] = {
        {1.0, L"1", L"1"},
        {1.0 / 3.0, L"0.333333", L"0.333333333333333"},
        {2.5, L"2.5", L"2.5"},
        {123456789.0, L"1.23457e+08", L"123456789"},
        {0.00001, L"1e-05", L"1e-05"},
        {-0.75, L"-0.75", L"-0.75"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.as_double);
        FakeControls controls;
        // The variable's type picks the number of digits, so the same value goes through once as
        // float and once as double. 123456789 needs nine digits: a float's six turn it into
        // 1.23457e+08, while a double's fifteen show it whole.
        float f = static_cast<float>(s.value);
        double d = s.value;
        ASSERT_TRUE(ui::exchange_data(controls, false, {}, [&](ui::DataExchange& dx) {
            dx.text(1, f);
            dx.text(2, d);
        }));
        EXPECT_EQ(controls.texts[1], s.as_float);
        EXPECT_EQ(controls.texts[2], s.as_double);
    }

    struct Read {
        const char* name;
        std::wstring scale_text;
        std::wstring copies_text;
        const wchar_t* complaint;
        int focused;
        // As with whole numbers, unreadable text leaves the initial 1.0, but a number outside the
        // range is stored before it is refused: "0.05" fails against 0.1 to 6 and still leaves
        // 0.05.
        double scale_after;
    };
    const Read reads[] = {
        {"blanks and a sign around a number", L" +1.25 ", L"2", nullptr, 0, 1.25},
        {"an exponent", L"5e-1", L"2", nullptr, 0, 0.5},
        {"the lowest of the range", L"0.1", L"2", nullptr, 0, 0.1},
        {"a comma is no decimal point", L"1,5", L"2", L"Enter a number.", 1080, 1.0},
        {"letters after the number", L"1.5x", L"2", L"Enter a number.", 1080, 1.0},
        {"nothing", L"  ", L"2", L"Enter a number.", 1080, 1.0},
        {"two signs", L"+-1", L"2", L"Enter a number.", 1080, 1.0},
        {"not a number", L"nan", L"2", L"Enter a number.", 1080, 1.0},
        {"below the range", L"0.05", L"2", L"Enter a number from 0.1 to 6.", 1080, 0.05},
        {"a good number, then a bad one after it", L"2", L"x", L"Enter a whole number.", 1090, 2.0},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        FakeControls controls;
        controls.texts[1080] = r.scale_text;
        controls.texts[1090] = r.copies_text;
        double scale = 1.0;
        int32_t copies = 1;
        std::vector<std::wstring> complaints;
        const bool passed = ui::exchange_data(
            controls, true, [&](const std::wstring& text) { complaints.push_back(text); },
            [&](ui::DataExchange& dx) {
                // The range check stands between the two reads, so a scale out of range stops the
                // exchange before copies is looked at. In the last row the scale passes as 2.0,
                // and the bad "x" then puts the focus on 1090.
                dx.text(1080, scale);
                dx.range(1080, scale, 0.1, 6.0);
                dx.text(1090, copies);
            });
        EXPECT_EQ(passed, r.complaint == nullptr);
        EXPECT_EQ(complaints, r.complaint ? std::vector<std::wstring>{r.complaint}
                                          : std::vector<std::wstring>{});
        EXPECT_EQ(controls.focused, r.focused);
        EXPECT_DOUBLE_EQ(scale, r.scale_after);
    }
}

TEST(DataExchangeTest, ARadioGroupIsThePositionOfTheButtonThatIsOn) {
    FakeControls controls;
    int mode = 1;
    auto exchange_mode = [&](bool save) {
        return ui::exchange_data(controls, save, {}, [&](ui::DataExchange& dx) {
            // The order of the ids gives the value: 1242 is position 0 and 1243 is position 1.
            dx.radio({1242, 1243}, mode);
        });
    };
    ASSERT_TRUE(exchange_mode(false));
    EXPECT_EQ(controls.checks[1242], 0);
    EXPECT_EQ(controls.checks[1243], 1);
    // Both buttons are set by hand because these controls know no groups; turning one on does not
    // turn the other off.
    controls.checks[1242] = 1;
    controls.checks[1243] = 0;
    ASSERT_TRUE(exchange_mode(true));
    EXPECT_EQ(mode, 0);
    // mode is 0 from the save before, so the -1 below must have been written by this exchange and
    // not left over.
    controls.checks[1242] = 0;
    ASSERT_TRUE(exchange_mode(true));
    EXPECT_EQ(mode, -1) << "none on";
}

} // namespace
