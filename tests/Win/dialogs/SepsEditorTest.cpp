// The separation editor over a library in memory: the fifteen value boxes
// read and written, one bad value stopping the exchange at its box; Compute;
// the name typed, checked against the library and the old entry of a renamed
// colour removed; the three pickers; and the editor as a viewer without the
// spot-colour right.

#include "WidgetTests.h"

#include "Win/dialogs/CColorDlg.h"
#include "Win/dialogs/CRGBColorSpaceDlg.h"
#include "Win/dialogs/CSepsEditor.h"
#include "Win/layer/MessageBox.h"
#include "colour/ColorLibrary.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <QColorDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace seps_editor_id;
using Entries = std::array<CustomColor::LabEntry, CustomColor::entry_count>;
// The stored mark of an empty box: leaving an empty box writes it, and Compute replaces it with a
// number.
constexpr int16_t unset = CustomColor::unset;

// One message box the editor raised, kept by the handler instead of being shown.
struct Box {
    std::wstring text;
    std::wstring caption;
};

// A failure message streams narrow text, so wide strings pass through here first.
std::string utf8(const std::wstring& text) {
    return QString::fromStdWString(text).toStdString();
}

// LabToRgb runs last so that the display colour agrees with the Lab values just set.
CustomColor make_colour(const std::string& name, const Entries& lab) {
    CustomColor c;
    c.set_name(name);
    c.lab = lab;
    c.LabToRgb();
    return c;
}

// Every test gets a library holding Red and Blue, role 0 and a handler that records message boxes.
// A test that provokes a box must take it with take_boxes, or the destructor fails the test.
class SepsEditorTest : public widget_test::WidgetTest {
protected:
    SepsEditorTest() {
        // The tests compare complaints with English wording, so the English catalogue has to be
        // open before an editor is built.
        EXPECT_TRUE(test_support::open_english_catalogue());
        get_roles().set_current_role(0);
        // The handler answers at once, so a complaint never waits for a user. It captures this,
        // which is why the destructor must take it away before the fixture goes.
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring& caption, ui::BoxStyle) {
                boxes_.push_back({text, caption});
                return ui::Answer::ok;
            });
        // The body runs after the member initialisers, so full_ and library_ are ready here
        // although they are declared further down.
        library_.AddColor(make_colour("Red", full_));
        library_.AddColor(make_colour("Blue", full_));
    }
    ~SepsEditorTest() override {
        ui::set_message_box_handler({});
        // The role outlives the fixture, and one test changes it to 2; without this the next user
        // of the roles would inherit that.
        get_roles().set_current_role(0);
        // The message is built only when the check fails, that is when at least one box is left,
        // so front() is never called on an empty list.
        EXPECT_TRUE(boxes_.empty()) << "a box the test did not read: " << utf8(boxes_.front().text);
    }

    // Runs the editor and acts on it once it shows; the act ends it.
    static int run(CSepsEditor& editor, const std::function<void()>& act) {
        // The watch is armed before do_modal, which returns only once the editor has closed, and
        // as a named local it lives until then. The act is held by reference, which is sound
        // because run does not return earlier.
        auto watch = widget_test::when_open<CSepsEditor>([&](CSepsEditor&) { act(); });
        return editor.do_modal();
    }
    // The cast gives null for a control that is not a line edit, and the helpers below use the
    // result unchecked, so pass only the ids of the name box and the value boxes.
    static QLineEdit* edit(CSepsEditor& editor, int id) {
        return qobject_cast<QLineEdit*>(editor.controls().control(id));
    }
    // Puts text into a box as typed, without leaving it.
    static void put(CSepsEditor& editor, int id, const std::wstring& text) {
        edit(editor, id)->setText(QString::fromStdWString(text));
        // setText clears the modified flag, so the flag has to be set after it; in the other order
        // the box would look untouched.
        edit(editor, id)->setModified(true);
    }
    static void leave(CSepsEditor& editor, int id) {
        // sendEvent delivers the event before it returns and does not take ownership, so it can
        // live on the stack. The event does not move the focus by itself, so what a later focus
        // check sees is the editor's doing.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(editor, id), &out);
    }
    // Empties the record as it hands it over, so each case of a loop starts from none and the
    // destructor finds nothing left.
    std::vector<Box> take_boxes() { return std::exchange(boxes_, {}); }

    // A colour with no empty value, which leaves Compute nothing to do. Values are hundredths:
    // 5000, 2000, -1000 is L 50, a 20, b -10. The rows run from the full tint to the paper.
    const Entries full_ = {{{5000, 2000, -1000},
                            {6000, 1500, -700},
                            {7000, 1000, -500},
                            {8000, 500, -200},
                            {9500, 0, 100}}};
    test_support::ScopedRegistry registry_;
    ColorLibrary library_;
    std::vector<Box> boxes_;
};

TEST_F(SepsEditorTest, ANewColourOpensUnnamedWithWhiteAtFullTintAndTheRestEmpty) {
    // A colour built by default has no name, which keeps Save off, and its empty tints are what
    // turn Compute on.
    CustomColor colour;
    CSepsEditor editor(nullptr, library_, colour, true);
    const int result = run(editor, [&] {
        EXPECT_EQ(editor.controls().get_text(name_edit), L"");
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(editor.controls().get_text(value(r, c)),
                          r == 0 ? (c == 0 ? L"100" : L"0") : L"")
                    << "row " << r << " channel " << c;
        EXPECT_FALSE(editor.controls().is_enabled(ui::id_ok));
        EXPECT_TRUE(editor.controls().is_enabled(compute));
        EXPECT_TRUE(editor.controls().has_focus(name_edit));
        widget_test::render(editor, "separation_editor");
        editor.controls().click(ui::id_cancel);
    });
    EXPECT_EQ(result, ui::id_cancel);
}

TEST_F(SepsEditorTest, LeavingABoxStoresHundredthsOrRefusesItsValue) {
    const struct {
        const char* name;
        int row, channel;
        const wchar_t* typed;
        // The value in hundredths. In single precision 13.2 is about 13.1999998, so cutting a
        // hundred times that down to a whole number would give 1319; the case demands 1320.
        std::optional<int16_t> stored; // none: refused
        const wchar_t* complaint;
    } cases[] = {
        {"single precision", 0, 0, L"52.3", 5230, L""},
        {"a hair below in single precision", 1, 1, L"13.2", 1320, L""},
        {"negative half", 1, 1, L"-0.5", -50, L""},
        {"top of L", 0, 0, L"100", 10000, L""},
        {"bottom of b", 4, 2, L"-120", -12000, L""},
        {"empty", 2, 2, L"", unset, L""},
        {"L above 100", 0, 0, L"100.5", std::nullopt, L"Enter a number from 0 to 100."},
        {"a below -120", 3, 1, L"-121", std::nullopt, L"Enter a number from -120 to 120."},
        {"no number", 4, 0, L"1e", std::nullopt, L"Enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entries lab = full_;
        // No case types into this box, so it stays empty throughout. Compute is therefore on after
        // an accepted value, and finding it off after a refused one can only come from the
        // refusal.
        lab[CustomColor::paper][CustomColor::lab_a] = unset; // Compute has something to do
        CustomColor colour = make_colour("Green", lab);
        CSepsEditor editor(nullptr, library_, colour, false);
        run(editor, [&] {
            const int id = value(c.row, c.channel);
            put(editor, id, c.typed);
            leave(editor, id);
            if (c.stored) {
                EXPECT_EQ(colour.lab[size_t(c.row)][size_t(c.channel)], *c.stored);
                EXPECT_TRUE(editor.controls().is_enabled(compute));
                EXPECT_TRUE(take_boxes().empty());
            } else {
                // A refused value leaves the stored one as it was; the typed text never reaches
                // the colour.
                EXPECT_EQ(colour.lab[size_t(c.row)][size_t(c.channel)],
                          lab[size_t(c.row)][size_t(c.channel)]);
                const std::vector<Box> boxes = take_boxes();
                // The assertion leaves the act if there is no box, so the indexing below cannot
                // run past the end.
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, c.complaint);
                EXPECT_TRUE(editor.controls().has_focus(id));
                // Compute waits for values that read.
                EXPECT_FALSE(editor.controls().is_enabled(compute));
            }
            editor.controls().click(ui::id_cancel);
        });
    }
}

TEST_F(SepsEditorTest, SaveStopsAtTheBadBoxOfTheFifteenAndTakesThemAllOnceItIsMended) {
    CustomColor colour = make_colour("Green", full_);
    // Kept to show that the boxes from the bad one onwards were not stored.
    const Entries before = colour.lab;
    // Box i takes i + 0.25, a value every box holds; box 7 (a* of 50%) a bad one.
    auto typed = [](int i) { return std::to_wstring(i) + L".25"; };
    constexpr int bad = 7;
    CSepsEditor editor(nullptr, library_, colour, false);
    const int result = run(editor, [&] {
        // No box is left on the way, so it falls to Save to read them all.
        for (int i = 0; i < value_count; ++i)
            put(editor, first_value + i, i == bad ? L"-121" : typed(i));
        editor.controls().click(ui::id_ok);
        ASSERT_TRUE(editor.isVisible());
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"Enter a number from -120 to 120.");
        EXPECT_TRUE(editor.controls().has_focus(first_value + bad));
        for (int i = 0; i < value_count; ++i) {
            // Three channels to a row: box 7 is row 2, channel 1.
            const int16_t stored = colour.lab[size_t(i / 3)][size_t(i % 3)];
            // The exchange runs in box order and stops at the first bad value. Box 6 is stored as
            // 625, while box 7 and those after it keep their old values, although 8 to 14 hold
            // good text.
            EXPECT_EQ(stored,
                      i < bad ? int16_t(i * 100 + 25) : before[size_t(i / 3)][size_t(i % 3)])
                << "box " << i;
        }
        // Mending the one box is enough: the others still hold their text, and the second Save
        // stores all fifteen.
        put(editor, first_value + bad, L"-7.25");
        editor.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok);
    for (int i = 0; i < value_count; ++i)
        EXPECT_EQ(colour.lab[size_t(i / 3)][size_t(i % 3)], i == bad ? -725 : i * 100 + 25)
            << "box " << i;

    // Opened again, the boxes show the values stored.
    colour.lab[CustomColor::solid][CustomColor::lab_l] = 5229;
    CSepsEditor again(nullptr, library_, colour, false);
    run(again, [&] {
        EXPECT_EQ(again.controls().get_text(value(0, 0)), L"52.29");
        // Starts at 1 because the solid L, box 0, was overwritten with 5229 above.
        for (int i = 1; i < value_count; ++i)
            EXPECT_EQ(again.controls().get_text(first_value + i), i == bad ? L"-7.25" : typed(i))
                << "box " << i;
        again.controls().click(ui::id_cancel);
    });
}

// Save with no edit stores what the boxes show, and they show what is stored:
// nothing creeps however often a colour is saved.
TEST_F(SepsEditorTest, SavingWithoutAnEditChangesNoValue) {
    // Hundredths across the ranges of the boxes, 37 apart, with those a
    // float shows a hair below themselves (13.2, 79.07, 17.61) among them.
    std::vector<int16_t> values = {1320, 7907,  1761,   5229,  -50,    1,
                                   -1,   11999, -11999, 10000, -12000, 12000};
    // This adds 649 values to the 12 above, 661 in all. Fifteen at a time they make 45 colours,
    // the last holding a single value.
    for (int v = -12000; v <= 12000; v += 37)
        values.push_back(int16_t(v));
    for (size_t first = 0; first < values.size(); first += value_count) {
        Entries lab = full_;
        // The second condition ends the last, short group; its remaining boxes keep the values of
        // full_.
        for (int i = 0; i < value_count && first + size_t(i) < values.size(); ++i) {
            int16_t v = values[first + size_t(i)];
            if (i % 3 == CustomColor::lab_l) // L boxes take 0 to 100
                v = int16_t(std::abs(v) % 10001);
            lab[size_t(i / 3)][size_t(i % 3)] = v;
        }
        CustomColor colour = make_colour("Red", lab);
        // The same colour goes through all three saves, so a loss of one hundredth per save would
        // add up. Its name is in the library but unchanged, so Save does not refuse it.
        for (int round = 0; round < 3; ++round) {
            CSepsEditor editor(nullptr, library_, colour, false);
            ASSERT_EQ(run(editor, [&] { editor.controls().click(ui::id_ok); }), ui::id_ok);
            ASSERT_EQ(colour.lab, lab) << "values from " << values[first] << ", save " << round + 1;
        }
    }
}

// An empty paper counts as white, L 100 with a and b 0, and gaps are filled in even steps between
// the set rows. From L 5000 to 10000 over four steps is 1250 each, giving 6250, 7500 and 8750.
// With the half tint at 6000, the rows beside it become 5000, midway from 4000, and 8000, midway
// to 10000.
TEST_F(SepsEditorTest, ComputeFillsTheEmptyValuesFromTheirNeighbours) {
    const struct {
        const char* name;
        Entries given, filled;
    } cases[] = {
        {"only the full tint",
         {{{5000, 2000, -1000},
           {unset, unset, unset},
           {unset, unset, unset},
           {unset, unset, unset},
           {unset, unset, unset}}},
         {{{5000, 2000, -1000},
           {6250, 1500, -750},
           {7500, 1000, -500},
           {8750, 500, -250},
           {10000, 0, 0}}}},
        {"the half tint set",
         {{{4000, 0, 0}, {unset, 0, 0}, {6000, 0, 0}, {unset, 0, 0}, {unset, 0, 0}}},
         {{{4000, 0, 0}, {5000, 0, 0}, {6000, 0, 0}, {8000, 0, 0}, {10000, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomColor colour = make_colour("Green", c.given);
        CSepsEditor editor(nullptr, library_, colour, false);
        run(editor, [&] {
            ASSERT_TRUE(editor.controls().is_enabled(compute));
            editor.controls().click(compute);
            EXPECT_EQ(colour.lab, c.filled);
            // Nothing is empty any more, so Compute goes off, and the focus is expected in the
            // first value box.
            EXPECT_FALSE(editor.controls().is_enabled(compute));
            EXPECT_TRUE(editor.controls().is_enabled(ui::id_ok));
            EXPECT_TRUE(editor.controls().has_focus(value(0, 0)));
            EXPECT_EQ(editor.controls().get_text(value(4, 0)), L"100");
            editor.controls().click(ui::id_cancel);
        });
    }
}

// A name that is new or differs from the old one is looked up without regard to case, so BLUE for
// Blue is refused by the colour's own entry. An unchanged name skips the lookup. On a rename the
// editor removes the old entry but does not add the new one: Blue to Navy leaves only Red.
TEST_F(SepsEditorTest, ANameIsCheckedAgainstTheLibraryWhenNewOrChanged) {
    const struct {
        const char* name;
        const char* colour;
        bool is_new;
        const char* typed; // into the emptied name box, key by key
        bool refused;
        std::vector<std::string> library_after;
        std::string saved_name;
    } cases[] = {
        {"another colour's name in other case", "Blue", false, "RED", true, {"Blue", "Red"}, ""},
        {"its own name in other case", "Blue", false, "BLUE", true, {"Blue", "Red"}, ""},
        {"unchanged", "Blue", false, "Blue", false, {"Blue", "Red"}, "Blue"},
        {"renamed", "Blue", false, "Navy", false, {"Red"}, "Navy"},
        {"blanks round the new name", "Blue", false, "  Navy  ", false, {"Red"}, "Navy"},
        {"new, taken", "untitled", true, "red", true, {"Blue", "Red"}, ""},
        {"new, named untitled", "untitled", true, "untitled", false, {"Blue", "Red"}, "untitled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own library, since a rename removes an entry from it.
        ColorLibrary library;
        library.AddColor(make_colour("Red", full_));
        library.AddColor(make_colour("Blue", full_));
        CustomColor colour = make_colour(c.colour, full_);
        CSepsEditor editor(nullptr, library, colour, c.is_new);
        const int result = run(editor, [&] {
            QLineEdit* name = edit(editor, name_edit);
            // Keys insert into what is there, so the old name has to go first.
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            editor.controls().click(ui::id_ok);
            if (c.refused) {
                ASSERT_TRUE(editor.isVisible());
                const std::vector<Box> boxes = take_boxes();
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, get_text(921));
                EXPECT_EQ(boxes[0].caption, get_text(920));
                // A refusal leaves the typed name in the box for correction.
                EXPECT_EQ(name->text(), QString::fromLatin1(c.typed));
                editor.controls().click(ui::id_cancel);
            }
        });
        EXPECT_EQ(result, c.refused ? ui::id_cancel : ui::id_ok);
        std::vector<std::string> names;
        // Red was added first, yet the expected lists have Blue before it, because colors() does
        // not follow the order of adding.
        for (const CustomColor& kept : library.colors())
            names.push_back(kept.name());
        EXPECT_EQ(names, c.library_after);
        if (!c.refused) {
            EXPECT_EQ(colour.name(), c.saved_name);
        }
    }
}

TEST_F(SepsEditorTest, BlanksTypedBeforeANameGoAtOnceAndBlanksAloneLeaveSaveOff) {
    CustomColor colour;
    CSepsEditor editor(nullptr, library_, colour, true);
    run(editor, [&] {
        QLineEdit* name = edit(editor, name_edit);
        // Real key events, one by one, so the box reacts after each blank as it would to a user.
        QTest::keyClicks(name, QStringLiteral("   "));
        EXPECT_EQ(name->text(), QString());
        EXPECT_FALSE(editor.controls().is_enabled(ui::id_ok));
        QTest::keyClicks(name, QStringLiteral(" Teal"));
        // The leading blank is dropped before the letters arrive, so they form the name without
        // it, and Save comes on.
        EXPECT_EQ(name->text(), QStringLiteral("Teal"));
        EXPECT_TRUE(editor.controls().is_enabled(ui::id_ok));
        editor.controls().click(ui::id_cancel);
    });
}

TEST_F(SepsEditorTest, APickedColourSetsTheFullTintClearsTheTintsAndKeepsThePaper) {
    // Red sits in the lowest byte, then green, then blue: the same 40, 120, 200 that the other
    // pickers are given.
    constexpr uint32_t picked = 40 + 256 * 120 + 65536 * 200;
    const struct {
        const char* name;
        int button;
        // A function and not a watch, so that each watch is armed only just before its own button
        // is clicked.
        std::function<widget_test::ModalWatch()> pick;
    } cases[] = {
        {"colour chooser", color_picker,
         [] {
             return widget_test::when_open<QColorDialog>([](QColorDialog& d) {
                 d.setCurrentColor(QColor(40, 120, 200));
                 d.accept();
             });
         }},
        {"the swatch", swatch,
         [] {
             return widget_test::when_open<QColorDialog>([](QColorDialog& d) {
                 d.setCurrentColor(QColor(40, 120, 200));
                 d.accept();
             });
         }},
        {"colour wheel", color_wheel,
         [] {
             return widget_test::when_open<CColorDlg>([](CColorDlg& d) {
                 d.select_color(picked);
                 d.controls().click(ui::id_ok);
             });
         }},
        {"colour space", color_space,
         [] {
             return widget_test::when_open<CRGBColorSpaceDlg>([](CRGBColorSpaceDlg& d) {
                 d.controls().set_text(color_space_id::red_edit, L"40");
                 d.controls().set_text(color_space_id::green_edit, L"120");
                 d.controls().set_text(color_space_id::blue_edit, L"200");
                 d.controls().click(ui::id_ok);
             });
         }},
    };
    CustomColor expected;
    expected.display = {40, 120, 200};
    expected.RgbToLab();
    // Taken before the conversion back, as the Lab values the editor should store for the picked
    // colour.
    const CustomColor::LabEntry solid = expected.lab[CustomColor::solid];
    // The display colour is worked out again from the rounded Lab values, so it may differ
    // slightly from 40, 120, 200. The editor's display is compared with this result and not with
    // the picked numbers.
    expected.LabToRgb();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomColor colour = make_colour("Green", full_);
        CSepsEditor editor(nullptr, library_, colour, false);
        run(editor, [&] {
            // Compute must be off to begin with, or finding it on after the pick would prove
            // nothing.
            ASSERT_FALSE(editor.controls().is_enabled(compute));
            // Armed before the click, because the picker is modal and the click returns only after
            // it has closed. The named local keeps the watch alive until then.
            auto watch = c.pick();
            editor.controls().click(c.button);
            EXPECT_EQ(colour.lab[CustomColor::solid], solid);
            for (int r : {CustomColor::tint_75, CustomColor::tint_50, CustomColor::tint_25})
                EXPECT_EQ(colour.lab[size_t(r)], (CustomColor::LabEntry{unset, unset, unset}))
                    << "row " << r;
            // The paper row belongs to the stock and not to the picked ink, so a pick leaves it
            // alone.
            EXPECT_EQ(colour.lab[CustomColor::paper], full_[CustomColor::paper]);
            EXPECT_EQ(colour.display, expected.display);
            EXPECT_EQ(editor.controls().get_text(value(1, 0)), L"");
            EXPECT_TRUE(editor.controls().is_enabled(compute));
            EXPECT_TRUE(editor.is_modified());
            editor.controls().click(ui::id_cancel);
        });
    }
}

TEST_F(SepsEditorTest, WithoutTheSpotColourRightTheEditorOnlyShowsTheColour) {
    // Set before the editor is built; the fixture's destructor puts role 0 back.
    get_roles().set_current_role(2);
    Entries lab = full_;
    // With an empty value Compute would be on for a user with the right, so finding it off below
    // is due to the role.
    lab[CustomColor::tint_50][CustomColor::lab_l] = unset;
    CustomColor colour = make_colour("Blue", lab);
    CSepsEditor editor(nullptr, library_, colour, false);
    const int result = run(editor, [&] {
        EXPECT_EQ(editor.controls().get_text(name_edit), L"Blue");
        for (int id :
             {name_edit, swatch, color_picker, color_wheel, color_space, compute, int(ui::id_ok)})
            EXPECT_FALSE(editor.controls().is_enabled(id)) << "control " << id;
        for (int i = 0; i < value_count; ++i)
            EXPECT_FALSE(editor.controls().is_enabled(first_value + i)) << "box " << i;
        // Cancel is the one button that still works, and the viewer is closed with it.
        EXPECT_TRUE(editor.controls().click(ui::id_cancel));
    });
    EXPECT_EQ(result, ui::id_cancel);
    // The empty tint is still empty: viewing fills in and stores nothing.
    EXPECT_EQ(colour.lab, lab);
}

} // namespace
