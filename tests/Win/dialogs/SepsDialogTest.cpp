// The separation management dialog over spot-colour libraries of a test
// folder: the libraries listed (locked PANTONE libraries by their display
// names or not at all), the buttons each library and right allows, libraries
// made and deleted, colours made, edited, copied and deleted through the
// editor, a library exported and imported back equal, and every failure of
// the library's file operations told.

#include "PromptAnswers.h"
#include "WidgetTests.h"

#include "Win/dialogs/CSepsDialog.h"
#include "Win/dialogs/CSepsEditor.h"
#include "Win/dialogs/ServerWindowServices.h"
#include "Win/layer/FileChooser.h"
#include "Win/layer/ListBox.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/CHalvion6View.h"
#include "Win/views/CSinglePrompt.h"
#include "colour/ColorLibrary.h"
#include "colour/ColorLibraryFolder.h"
#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "support/BuildTree.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace seps_dialog_id;
using Ids = std::set<int>;

// Writes real library files into a temporary program folder, opens CSepsDialog on them and
// compares both the dialog and the files afterwards. Message boxes and file dialogs go to handlers
// of the fixture, which record what was asked and take prepared answers and paths from the front
// of a queue; the destructor reports what is left over. run() acts inside the open dialog and then
// clicks OK. An editor or name prompt needs its own watch, set up before the click that opens it,
// because that click returns only when the inner window has closed.
constexpr int16_t unset = CustomColor::unset;

struct Box {
    std::wstring text;
    std::wstring caption;
    ui::Icon icon;
};

// Colour names are narrow strings and the dialog's texts are wide, so texts pass through here
// before a comparison with a name or a test message.
std::string utf8(const std::wstring& text) {
    return QString::fromStdWString(text).toStdString();
}

CustomColor make_colour(const std::string& name, int16_t l = 5000) {
    CustomColor c;
    c.set_name(name);
    // Lab values are kept in hundredths: 5000 is 50.00 and -750 is -7.50. The first row is the
    // solid, the third the 50% tint and the last the paper. The 50% tint is left unset, so the
    // tests also cover a colour with a gap.
    c.lab = {{{l, 2000, -1000},
              {6000, 1500, -750},
              {unset, unset, unset},
              {8000, 500, 250},
              {9500, 0, 100}}};
    // The display colour is worked out from the Lab values, so this has to follow their
    // assignment.
    c.LabToRgb();
    return c;
}

// Pads to four digits so that the order by name is also the order by number: 2 gives C0002, which
// sorts before C0010. The number must not exceed 9999, or the count of zeros would wrap round.
std::string fmt_name(int i) {
    std::string digits = std::to_string(i);
    return "C" + std::string(4 - digits.size(), '0') + digits;
}

std::wstring widen_name(const std::string& name) {
    return QString::fromStdString(name).toStdWString();
}

// Builds the library through AddColor(), so names_of() on the result gives the order the library
// itself keeps, not the order of the vector.
ColorLibrary library_of(const std::vector<CustomColor>& colours) {
    ColorLibrary library;
    for (const CustomColor& c : colours)
        library.AddColor(c);
    return library;
}

// Types a name into the editor's name box, as the user does.
void type_name(CSepsEditor& editor, const char* name) {
    // The box may already hold a proposed name, so it is cleared first. The keys then take
    // QLineEdit's typing path, which emits textEdited, as setText() would not.
    auto* box = qobject_cast<QLineEdit*>(editor.controls().control(seps_editor_id::name_edit));
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(name));
}

std::vector<std::string> names_of(const ColorLibrary& library) {
    std::vector<std::string> names;
    for (const CustomColor& c : library.colors())
        names.push_back(c.name());
    return names;
}

class SepsDialogTest : public widget_test::WidgetTest {
protected:
    SepsDialogTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        // Role 0 has the right to change libraries; a test of other roles switches after this.
        get_roles().set_current_role(0);
        prefs_.initialize(nullptr);
        fs::create_directories(libraries());
        std::vector<std::wstring> names;
        list_color_libraries(names);
        // Stands in for the user at message boxes. The box is recorded before it is answered, so a
        // test can read the texts in the order they came.
        ui::set_message_box_handler([this](QWidget*, const std::wstring& text,
                                           const std::wstring& caption, ui::BoxStyle style) {
            boxes_.push_back({text, caption, style.icon});
            // A box with just an OK button needs no prepared answer, so answers_ holds entries for
            // questions alone.
            if (style.buttons == ui::Buttons::ok)
                return ui::Answer::ok;
            EXPECT_EQ(style.default_button, 1) << "No is the default";
            EXPECT_FALSE(answers_.empty()) << "no answer for " << utf8(text);
            // The expectation above has already failed the test. Returning No lets the dialog go
            // on, where front() on an empty queue would be undefined.
            if (answers_.empty())
                return ui::Answer::no;
            const ui::Answer answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        // Keeps the question, so that a test can check the proposed name and the filter, and hands
        // out the prepared paths in order.
        ui::set_file_chooser([this](QWidget*, const ui::FileQuestion& question) {
            questions_.push_back(question);
            EXPECT_FALSE(paths_.empty()) << "no path for a file dialog";
            if (paths_.empty())
                return std::wstring();
            const std::wstring path = paths_.front();
            paths_.pop_front();
            return path;
        });
    }
    ~SepsDialogTest() override {
        // Both handlers capture this object, so they are taken off before its members go.
        ui::set_message_box_handler({});
        ui::set_file_chooser({});
        get_roles().set_current_role(0);
        // The message after << is evaluated only when the check fails, so front() is not reached
        // with an empty vector.
        EXPECT_TRUE(boxes_.empty()) << "a box the test did not read: " << utf8(boxes_.front().text);
        EXPECT_TRUE(answers_.empty()) << "an answer no box took";
        EXPECT_TRUE(paths_.empty()) << "a path no file dialog took";
    }

    // A library is a file in this folder that bears the library's name without an extension: Beta
    // is Libraries/Beta.
    fs::path libraries() const { return folder_.colour("Libraries"); }

    // Saves over a library of the same name, which lets a loop start "Spot" afresh for each case.
    // The last-used library is cleared at the end, so a test that needs one must set it after its
    // final call of this.
    void write_library(const std::wstring& name, const std::vector<CustomColor>& colours,
                       bool locked = false, const std::string& description = "",
                       const std::string& notice = "") {
        ColorLibrary library;
        for (const CustomColor& c : colours)
            library.AddColor(c);
        library.header.locked = locked;
        library.header.description = description;
        library.header.notice = notice;
        ASSERT_TRUE(library.SaveAs(name));
        // Making a library records it as the last one; the tests say which is.
        the_prefs->set_last_color_library(L"");
    }
    // Loads from the disk, so a test sees what was saved and not what the dialog holds in memory.
    static ColorLibrary read_library(const std::wstring& name) {
        ColorLibrary library;
        EXPECT_TRUE(library.Load(name)) << utf8(name);
        return library;
    }

    // An ASSERT that fails in act leaves act alone: OK is still clicked, the modal loop ends and
    // the test goes on after run(). For the same reason act must not close the dialog itself.
    static int run(CSepsDialog& dialog, const std::function<void()>& act) {
        auto watch = widget_test::when_open<CSepsDialog>([&](CSepsDialog&) {
            act();
            dialog.controls().click(ui::id_ok);
        });
        return dialog.do_modal();
    }
    static Ids enabled_buttons(CSepsDialog& dialog) {
        Ids on;
        for (int id : {new_library, delete_library, import_colors, export_colors, new_color,
                       edit_color, copy_color, delete_color, int(ui::id_ok)})
            if (dialog.controls().is_enabled(id))
                on.insert(id);
        return on;
    }
    // A colour's position in the library is also its row in the list, so the index found can be
    // selected directly. A library has to be open.
    static void select_colour(CSepsDialog& dialog, const std::string& name) {
        const uint16_t at = dialog.library()->FindColor(name);
        ASSERT_NE(at, ColorLibrary::not_found) << name;
        ASSERT_TRUE(dialog.colour_list().select_as_user({int(at)}));
    }
    // Takes the name as listed, which for a locked PANTONE library is its display name and not its
    // file name.
    static void choose_library(CSepsDialog& dialog, const std::wstring& name) {
        ASSERT_TRUE(dialog.controls().choose_text(library_list, name)) << utf8(name);
    }
    // Saves the editor once it opens, after act.
    static widget_test::ModalWatch save_editor(std::function<void(CSepsEditor&)> act = {}) {
        // act is captured by value, because the callback runs long after this function has
        // returned. The caller must keep the returned watch until the editor has closed.
        return widget_test::when_open<CSepsEditor>([act](CSepsEditor& editor) {
            if (act)
                act(editor);
            editor.controls().click(ui::id_ok);
        });
    }
    // Hands the boxes over and leaves the record empty, which is what counts as read for the check
    // in the destructor.
    std::vector<Box> take_boxes() { return std::exchange(boxes_, {}); }
    std::vector<std::wstring> take_box_texts() {
        std::vector<std::wstring> texts;
        for (const Box& b : take_boxes())
            texts.push_back(b.text);
        return texts;
    }

    // The order of these members matters: the scoped registry and program folder are in place
    // before prefs_ is made, and go after it.
    test_support::ScopedRegistry registry_;
    test_support::ScopedProgramFolder folder_;
    test_support::TempFolder outside_;
    HalvionPrefs prefs_;
    std::vector<Box> boxes_;
    std::deque<ui::Answer> answers_;
    std::deque<std::wstring> paths_;
    std::vector<ui::FileQuestion> questions_;
};

TEST_F(SepsDialogTest, AnEmptyFolderListsNothingAndLeavesOnlyNewLibrary) {
    // Names a library that does not exist. The dialog must open without it, and closing replaces
    // the stale name with an empty one.
    the_prefs->set_last_color_library(L"Gone");
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        EXPECT_TRUE(dialog.library_names().empty());
        EXPECT_EQ(dialog.controls().item_count(library_list), 0);
        EXPECT_EQ(dialog.colour_list().get_count(), 0);
        EXPECT_EQ(dialog.current_library_name(), L"");
        EXPECT_EQ(enabled_buttons(dialog), (Ids{new_library, ui::id_ok}));
    });
    EXPECT_EQ(the_prefs->get_last_color_library(), L"");
}

TEST_F(SepsDialogTest, TheQueueWindowsSeparationManagementCommandOpensTheDialog) {
    write_library(L"Spot", {make_colour("Red")});
    // Takes the command from the services handed to the queue window, so the test covers the
    // wiring as well as the dialog.
    const CHalvion6View::Dialogs dialogs = server_window_services().queue;
    ASSERT_TRUE(dialogs.separations);
    // The checks sit in a callback that would not run if no dialog opened; this flag makes that
    // case fail.
    bool opened = false;
    auto watch = widget_test::when_open<CSepsDialog>([&](CSepsDialog& d) {
        opened = true;
        // write_library() has cleared the last-used name, so the dialog falls back to the library
        // it finds.
        EXPECT_EQ(d.current_library_name(), L"Spot");
        d.controls().click(ui::id_ok);
    });
    dialogs.separations(nullptr);
    EXPECT_TRUE(opened);
}

TEST_F(SepsDialogTest, ALibraryShowsItsColoursInOrderWithTheirSwatchesAndItsDescription) {
    std::vector<CustomColor> colours;
    // The solid's L rises from 1000 to 1000 + 400 * 19 = 8600, so the colours differ and a swatch
    // in the wrong row can show up.
    for (int i = 0; i < 20; ++i)
        colours.push_back(make_colour(fmt_name(i), int16_t(1000 + 400 * i)));
    write_library(L"Inks", colours, false, "Process inks", "Made for proofs");
    write_library(L"Other", {make_colour("Grey")});
    // The letter case differs from the file's on purpose: the library is still found, and shown in
    // its own spelling.
    the_prefs->set_last_color_library(L"INKS");
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        EXPECT_EQ(dialog.current_library_name(), L"Inks");
        EXPECT_EQ(dialog.controls().get_text(library_list), L"Inks");
        ASSERT_EQ(dialog.colour_list().get_count(), 20);
        const ColorLibrary& shown = *dialog.library();
        for (int i = 0; i < 20; ++i) {
            const CustomColor& c = shown.colors()[size_t(i)];
            EXPECT_EQ(utf8(dialog.colour_list().get_text(i)), c.name());
            // The swatch is one number with display[0] in the lowest byte: 10, 20, 30 would give
            // 10 + 5120 + 1966080 = 1971210.
            EXPECT_EQ(dialog.colour_list().item(i)->data(Qt::UserRole).toUInt(),
                      uint32_t(c.display[0]) + 256u * c.display[1] + 65536u * c.display[2]);
        }
        EXPECT_EQ(dialog.description_text(), L"Process inks\rMade for proofs");
        EXPECT_TRUE(dialog.controls().is_shown(description));
        // Before the list is filled and before the 1st, 9th and 17th entry.
        EXPECT_EQ(dialog.fill_repaints(), 4);
        select_colour(dialog, fmt_name(2));
        widget_test::render(dialog, "separation_management");

        // Another library without texts hides the field and keeps the text.
        choose_library(dialog, L"Other");
        EXPECT_EQ(dialog.current_library_name(), L"Other");
        EXPECT_FALSE(dialog.controls().is_shown(description));
        EXPECT_EQ(dialog.description_text(), L"Process inks\rMade for proofs");
    });
    EXPECT_EQ(the_prefs->get_last_color_library(), L"Other");
    // The library is dropped on closing, so library() may be used only while the dialog is open.
    EXPECT_EQ(dialog.library(), nullptr);
}

TEST_F(SepsDialogTest, LockedAndReadOnlyLibrariesAndTheRightDecideTheButtons) {
    write_library(L"PANTONE Bond Uncoated", {make_colour("Warm Red")}, true);
    write_library(L"PANTONE Bond Coated", {make_colour("Warm Red")}, false);
    write_library(L"PANTONE Gloss", {make_colour("Warm Red")}, true);
    write_library(L"Plain Locked", {make_colour("Warm Red")}, true);
    write_library(L"Shared", {make_colour("Warm Red")});
    // Takes away the write permission of the file; the library's own locked flag stays off, which
    // makes this a separate case from the locked ones.
    fs::permissions(libraries() / "Shared",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Ids view_only = {new_library, ui::id_ok};
    const Ids all = {new_library, delete_library, import_colors, export_colors, new_color,
                     edit_color,  copy_color,     delete_color,  ui::id_ok};
    // Three things limit the buttons in different ways. A locked library leaves just New and OK,
    // without export. A write-protected file still allows export. Role 2 may export and press
    // Edit, but cannot even make a new library.
    const struct {
        const char* name;
        std::wstring listed;
        int role;
        Ids with_one_selected;
    } cases[] = {
        {"locked PANTONE Bond Uncoated", get_text(917), 0, view_only},
        {"unlocked PANTONE Bond Coated", L"PANTONE Bond Coated", 0, all},
        {"locked, no PANTONE", L"Plain Locked", 0, view_only},
        {"read-only file", L"Shared", 0, {new_library, export_colors, ui::id_ok}},
        {"no right", L"PANTONE Bond Coated", 2, {export_colors, edit_color, ui::id_ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_current_role(c.role);
        CSepsDialog dialog(nullptr);
        run(dialog, [&] {
            // The locked PANTONE library without "Bond" is not listed.
            const std::vector<std::wstring>& listed = dialog.library_names();
            // Four of the five files are listed. Plain Locked is among them and PANTONE Gloss is
            // not, so the lock alone hides nothing. The sets leave the order of the list open.
            EXPECT_EQ(std::set<std::wstring>(listed.begin(), listed.end()),
                      (std::set<std::wstring>{get_text(917), L"PANTONE Bond Coated",
                                              L"Plain Locked", L"Shared"}));
            // The dialog opens on the library that the case before left as the last one, which may
            // already be the right one.
            if (dialog.current_library_name() != c.listed)
                choose_library(dialog, c.listed);
            ASSERT_EQ(dialog.current_library_name(), c.listed);
            ASSERT_EQ(dialog.colour_list().get_count(), 1);
            select_colour(dialog, "Warm Red");
            EXPECT_EQ(enabled_buttons(dialog), c.with_one_selected);
        });
    }
    // The PANTONE library is remembered by its file name.
    EXPECT_EQ(the_prefs->get_last_color_library(), L"PANTONE Bond Coated");

    get_roles().set_current_role(0);
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        choose_library(dialog, L"Shared");
        ASSERT_TRUE(dialog.is_read_only());
        // On a read-only library the double click brings a box with the reason instead of the
        // editor, so no editor watch is set up.
        ASSERT_TRUE(dialog.colour_list().double_click_as_user(0));
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, format_text1(902, L"Shared"));
        EXPECT_EQ(boxes[0].caption, get_text(903));
        EXPECT_EQ(boxes[0].icon, ui::Icon::information);
    });
}

TEST_F(SepsDialogTest, NewLibraryTakesATrimmedLegalUnusedNameAndAsksAgainOtherwise) {
    write_library(L"Spot", {make_colour("Red")});
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        {
            // Three unusable names, then a cancel. The inner block ends this watch before the next
            // one is made.
            auto prompts = widget_test::answer_prompts({L"a/b", L"   ", L"sPoT", std::nullopt});
            dialog.controls().click(new_library);
        }
        // Three names are refused but just two boxes come, so one of them is asked for again
        // without a word. "sPoT" counts as taken because Spot exists: letter case makes no new
        // name.
        EXPECT_EQ(take_box_texts(),
                  (std::vector<std::wstring>{get_text(904), format_text1(906, L"sPoT")}));
        EXPECT_EQ(dialog.current_library_name(), L"Spot");
        EXPECT_EQ(dialog.colour_list().get_count(), 1);

        // The blanks around the name are cut, while the one inside stays.
        auto prompts = widget_test::answer_prompts({L"  Spring Inks  "});
        dialog.controls().click(new_library);
        EXPECT_EQ(dialog.current_library_name(), L"Spring Inks");
        EXPECT_EQ(dialog.controls().get_text(library_list), L"Spring Inks");
        EXPECT_EQ(dialog.colour_list().get_count(), 0);
    });
    // The file is written as soon as the library is made, though it has no colours yet.
    EXPECT_TRUE(fs::is_regular_file(libraries() / "Spring Inks"));
    EXPECT_TRUE(read_library(L"Spring Inks").colors().empty());
}

TEST_F(SepsDialogTest, DeleteLibraryRemovesTheFileAndOpensTheFirstLibrary) {
    write_library(L"Alpha", {make_colour("Red")});
    write_library(L"Beta", {make_colour("Blue")});
    // Beta is not the first library, so the move to Alpha after the deletion can be seen.
    the_prefs->set_last_color_library(L"Beta");
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        ASSERT_EQ(dialog.current_library_name(), L"Beta");
        answers_ = {ui::Answer::no};
        dialog.controls().click(delete_library);
        EXPECT_EQ(take_box_texts(), std::vector<std::wstring>{format_text1(908, L"Beta")});
        EXPECT_TRUE(fs::exists(libraries() / "Beta"));

        answers_ = {ui::Answer::yes};
        dialog.controls().click(delete_library);
        // The question was checked above; it is taken here so that the destructor finds no unread
        // box.
        take_boxes();
        EXPECT_FALSE(fs::exists(libraries() / "Beta"));
        EXPECT_EQ(dialog.library_names(), std::vector<std::wstring>{L"Alpha"});
        EXPECT_EQ(dialog.current_library_name(), L"Alpha");
    });
}

TEST_F(SepsDialogTest, ACopyTakesTheFirstFreeCopyNameWithinTheNameLengthOrIsRefused) {
    // The name is cut to 40 characters before " Copy" is added, which makes 45 and leaves room for
    // a two-digit number within 47.
    const std::string long_name(47, 'x');
    // Ink, Ink Copy and Ink Copy2 to Ink Copy99 make 100 colours and leave no number free, so the
    // copy has to be refused.
    std::vector<CustomColor> used_up = {make_colour("Ink"), make_colour("Ink Copy")};
    for (int i = 2; i <= 99; ++i)
        used_up.push_back(make_colour("Ink Copy" + std::to_string(i)));
    // A copy of a copy goes back to the base name: "Ink Copy" gives "Ink Copy2" and not "Ink Copy
    // Copy". The first number tried is 2.
    const struct {
        const char* name;
        std::vector<CustomColor> colours;
        std::string copied;
        std::string copy_name; // empty: refused
    } cases[] = {
        {"first copy", {make_colour("Ink")}, "Ink", "Ink Copy"},
        {"copy of a copy", {make_colour("Ink"), make_colour("Ink Copy")}, "Ink Copy", "Ink Copy2"},
        {"numbers taken in turn",
         {make_colour("Ink"), make_colour("Ink Copy"), make_colour("Ink Copy2")},
         "Ink",
         "Ink Copy3"},
        {"47 characters", {make_colour(long_name)}, long_name, std::string(40, 'x') + " Copy"},
        {"every number taken", used_up, "Ink Copy7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_library(L"Spot", c.colours);
        CSepsDialog dialog(nullptr);
        run(dialog, [&] {
            select_colour(dialog, c.copied);
            // Checks the proposed name and saves it unchanged. In the refused case no editor opens
            // and this watch stays unused.
            auto editor =
                save_editor([&](CSepsEditor& e) { EXPECT_EQ(utf8(e.name_text()), c.copy_name); });
            dialog.controls().click(copy_color);
            if (c.copy_name.empty()) {
                EXPECT_EQ(take_box_texts(),
                          std::vector<std::wstring>{format_text1(966, widen_name(c.copied))});
            }
        });
        const ColorLibrary saved = read_library(L"Spot");
        // For the refused case this is the whole expectation: the saved library has the same names
        // as before.
        std::vector<std::string> expected = names_of(library_of(c.colours));
        if (!c.copy_name.empty()) {
            ColorLibrary with_copy = library_of(c.colours);
            // The first colour is just a starting value; the loop puts the colour that was copied
            // in its place.
            CustomColor copy = c.colours.front();
            for (const CustomColor& k : c.colours)
                if (k.name() == c.copied)
                    copy = k;
            copy.set_name(c.copy_name);
            with_copy.AddColor(copy);
            expected = names_of(with_copy);
            const uint16_t at = saved.FindColor(c.copy_name);
            ASSERT_NE(at, ColorLibrary::not_found);
            EXPECT_EQ(saved.colors()[at].lab, copy.lab);
        }
        EXPECT_EQ(names_of(saved), expected);
    }
}

TEST_F(SepsDialogTest, DeleteColorAsksForOneOrManyAndTellsASelectionTooLarge) {
    std::vector<CustomColor> colours;
    // Runs up to and including 1000, which makes 1001 colours, one more than can be deleted at
    // once.
    for (int i = 0; i <= 1000; ++i)
        colours.push_back(make_colour(fmt_name(i)));
    write_library(L"Big", colours);
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        ui::ListBox& list = dialog.colour_list();
        ASSERT_EQ(list.get_count(), 1001);
        std::vector<int> every(1001);
        std::iota(every.begin(), every.end(), 0);
        list.select_as_user(every);
        dialog.controls().click(delete_color);
        // The selection is refused before any question, so no answer is prepared for it.
        EXPECT_EQ(take_box_texts(), std::vector<std::wstring>{format_text2(967, L"1001", L"1000")});
        EXPECT_EQ(read_library(L"Big").colors().size(), 1001u);

        // With several colours selected, Edit and Copy go off, while Delete and Export stay on.
        list.select_as_user({3, 4, 5});
        EXPECT_EQ(enabled_buttons(dialog),
                  (Ids{new_library, delete_library, import_colors, export_colors, new_color,
                       delete_color, ui::id_ok}));
        answers_ = {ui::Answer::yes};
        dialog.controls().click(delete_color);
        // Several colours are asked about without names; the single one below is asked about by
        // its name.
        EXPECT_EQ(take_box_texts(), std::vector<std::wstring>{get_text(913)});
        EXPECT_TRUE(dialog.controls().has_focus(color_list));

        list.select_as_user({0});
        answers_ = {ui::Answer::no};
        dialog.controls().click(delete_color);
        EXPECT_EQ(take_box_texts(),
                  std::vector<std::wstring>{format_text1(912, widen_name(fmt_name(0)))});
    });
    const ColorLibrary saved = read_library(L"Big");
    // 1001 less the three confirmed ones; the No kept C0000.
    EXPECT_EQ(saved.colors().size(), 998u);
    for (int gone : {3, 4, 5})
        EXPECT_EQ(saved.FindColor(fmt_name(gone)), ColorLibrary::not_found) << gone;
    EXPECT_NE(saved.FindColor(fmt_name(0)), ColorLibrary::not_found);
}

// Takes a library through the editor, a text file and a new library, then compares the two saved
// files. The edits include an unset value, which has to come back from the text file as unset.
TEST_F(SepsDialogTest, ALibraryEditedExportedAndImportedBackIsEqual) {
    write_library(L"Spot", {make_colour("Teal"), make_colour("Olive")});
    const std::wstring exported = test_support::wide(outside_.path() / "spot.txt");
    CSepsDialog dialog(nullptr);
    run(dialog, [&] {
        {
            // A new colour, then an edit of one by a double click.
            auto editor = save_editor([](CSepsEditor& e) {
                type_name(e, "Coral");
                // value() takes the row and then the column, so (0, 0) is the solid's L. The 61.5
                // typed here is stored as 6150.
                e.controls().set_text(seps_editor_id::value(0, 0), L"61.5");
            });
            dialog.controls().click(new_color);
        }
        {
            select_colour(dialog, "Olive");
            auto editor = save_editor([](CSepsEditor& e) {
                // The a value of the 50% tint, a row that was unset until now; -3.25 becomes -325.
                e.controls().set_text(seps_editor_id::value(2, 1), L"-3.25");
                // Emptying the paper's b value stores it as unset, not as 0.
                e.controls().set_text(seps_editor_id::value(4, 2), L"");
            });
            ASSERT_TRUE(
                dialog.colour_list().double_click_as_user(dialog.library()->FindColor("Olive")));
        }
        // The new colour is put in by name, ahead of Olive, and not at the end.
        EXPECT_EQ(names_of(*dialog.library()),
                  (std::vector<std::string>{"Coral", "Olive", "Teal"}));

        paths_ = {exported};
        dialog.controls().click(export_colors);
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_TRUE(questions_[0].save);
        EXPECT_EQ(questions_[0].proposed_name, L"Spot.txt");
        EXPECT_EQ(questions_[0].filter, get_text(915));

        // Import adds to the library that is open, so an empty one is made first.
        auto prompts = widget_test::answer_prompts({L"Back"});
        dialog.controls().click(new_library);
        paths_ = {exported};
        dialog.controls().click(import_colors);
        EXPECT_FALSE(questions_[1].save);
        EXPECT_EQ(dialog.current_library_name(), L"Back");
        EXPECT_EQ(dialog.colour_list().get_count(), 3);
    });
    const ColorLibrary edited = read_library(L"Spot");
    const ColorLibrary back = read_library(L"Back");
    const CustomColor& olive = edited.colors()[edited.FindColor("Olive")];
    EXPECT_EQ(olive.lab[CustomColor::tint_50][CustomColor::lab_a], -325);
    EXPECT_EQ(olive.lab[CustomColor::paper][CustomColor::lab_b], unset);
    EXPECT_EQ(
        edited.colors()[edited.FindColor("Coral")].lab[CustomColor::solid][CustomColor::lab_l],
        6150);
    // The loop uses one index for both libraries, so it must not start unless the names agree in
    // number and order.
    ASSERT_EQ(names_of(back), names_of(edited));
    for (size_t i = 0; i < back.colors().size(); ++i) {
        SCOPED_TRACE(back.colors()[i].name());
        EXPECT_EQ(back.colors()[i].lab, edited.colors()[i].lab);
        EXPECT_EQ(back.colors()[i].display, edited.colors()[i].display);
        EXPECT_EQ(back.colors()[i].short_name(), edited.colors()[i].short_name());
    }
}

// Each case breaks one file operation while the dialog is open and lists the boxes it brings, in
// order. Where a change fails, a second box can follow from the dialog's attempt to load the
// library again.
TEST_F(SepsDialogTest, EveryFailureOfTheLibrarysFilesIsTold) {
    const fs::path missing_folder = outside_.path() / "no such folder";
    const struct {
        const char* name;
        std::function<void(CSepsDialog&)> act;
        std::vector<std::wstring> told;
    } cases[] = {
        {"load",
         [this](CSepsDialog& d) {
             // The dialog listed Zeta when it opened, so the entry can still be chosen after its
             // file has gone.
             fs::remove(libraries() / "Zeta");
             choose_library(d, L"Zeta");
         },
         {format_text1(960, L"Zeta")}},
        {"save",
         [this](CSepsDialog& d) {
             // Saving does not make a lost file anew: it fails with 961, and loading Spot again
             // then fails with 960.
             fs::remove(libraries() / "Spot");
             auto editor = save_editor([](CSepsEditor& e) { type_name(e, "Teal"); });
             d.controls().click(new_color);
         },
         {format_text1(961, L"Spot"), format_text1(960, L"Spot")}},
        {"save as",
         [this](CSepsDialog& d) {
             // A file where the folder should be: the folder cannot be made.
             const fs::path folder = libraries();
             // Spot goes along with the folder, which is why a failure to load it follows the
             // failure to make Fresh.
             fs::remove_all(folder);
             std::ofstream(folder).put('x');
             auto prompts = widget_test::answer_prompts({L"Fresh"});
             d.controls().click(new_library);
             // Takes the blocking file away at once, so that a folder can be made in its place
             // again.
             fs::remove(folder);
         },
         {format_text1(962, L"Fresh"), format_text1(960, L"Spot")}},
        {"remove",
         [this](CSepsDialog& d) {
             fs::remove(libraries() / "Spot");
             // The deletion is still asked about, so the question 908 comes before the failure
             // 963.
             answers_ = {ui::Answer::yes};
             d.controls().click(delete_library);
         },
         {format_text1(908, L"Spot"), format_text1(963, L"Spot")}},
        {"import",
         [this, missing_folder](CSepsDialog& d) {
             paths_ = {test_support::wide(missing_folder / "in.txt")};
             d.controls().click(import_colors);
         },
         {format_text1(964, test_support::wide(missing_folder / "in.txt"))}},
        {"export",
         [this, missing_folder](CSepsDialog& d) {
             // Export does not make the missing folder, so the file cannot be written.
             paths_ = {test_support::wide(missing_folder / "out.txt")};
             d.controls().click(export_colors);
         },
         {format_text1(965, test_support::wide(missing_folder / "out.txt"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases remove files or the whole folder, so both libraries are written anew for each
        // one.
        fs::create_directories(libraries());
        write_library(L"Spot", {make_colour("Red")});
        write_library(L"Zeta", {make_colour("Blue")});
        // Has to come after write_library(), which clears this name.
        the_prefs->set_last_color_library(L"Spot");
        CSepsDialog dialog(nullptr);
        run(dialog, [&] {
            ASSERT_EQ(dialog.current_library_name(), L"Spot");
            c.act(dialog);
            EXPECT_EQ(take_box_texts(), c.told);
        });
        questions_.clear();
        fs::remove_all(libraries());
    }
}

} // namespace
