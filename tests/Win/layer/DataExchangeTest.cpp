// Data exchange by control id: values into the controls and back, the checks
// of numbers and lengths, and the first failure stopping the exchange with
// its control focused.

#include "Win/layer/DataExchange.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Controls as plain values.
class FakeControls : public ui::IControls {
public:
    bool has_control(int id) const override { return texts.count(id) != 0; }
    std::wstring get_text(int id) const override { return texts.count(id) ? texts.at(id) : L""; }
    void set_text(int id, const std::wstring& text) override { texts[id] = text; }
    int get_check(int id) const override { return checks.count(id) ? checks.at(id) : 0; }
    void set_check(int id, int state) override { checks[id] = state; }
    int get_selection(int id) const override {
        return selections.count(id) ? selections.at(id) : -1;
    }
    void set_selection(int id, int index) override { selections[id] = index; }
    void set_text_limit(int id, int characters) override { limits[id] = characters; }
    void focus(int id) override { focused = id; }

    std::map<int, std::wstring> texts;
    std::map<int, int> checks, selections, limits;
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
    ASSERT_TRUE(ui::exchange_data(controls, false, complain,
                                  [&](ui::DataExchange& dx) { exchange(dx, v); }));
    EXPECT_EQ(controls.texts[1072], L"Proof");
    EXPECT_EQ(controls.limits[1072], 31) << "the edit takes no more while the user types";
    EXPECT_EQ(controls.texts[1080], L"1");
    EXPECT_EQ(controls.checks[1090], 1);
    EXPECT_EQ(controls.selections[1100], 2);

    controls.texts[1072] = L"Second proof";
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
        int32_t copies_after;
    };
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

} // namespace
