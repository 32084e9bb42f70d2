// The small pieces the dialogs share: the numeric edit's filtering, the
// one-line prompt's limit and label, the message boxes' caption, the colour
// picker's custom colours in the profile, and the folder browser's path
// checks and folder creation.

#include "FakeWindowServices.h"
#include "WidgetTests.h"

#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/views/CHalvion6App.h"
#include "Win/views/CMaskedNumEdit.h"
#include "Win/views/CMyColorDialog.h"
#include "Win/views/CPathDialog.h"
#include "Win/views/CSinglePrompt.h"
#include "Win/views/PathCheck.h"
#include "core/LanguageSelector.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The judgement is on the text left once the selection from start to end is replaced by the typed
// character. In "1.2" a separator over 1..2 takes the place of the old one and is accepted; over
// 0..1 it replaces only the "1", the old separator remains and the new one is refused.
TEST(MaskedNumEditTest, SignsAndSeparatorsAreTakenOnlyWhereANumberHasRoomForThem) {
    // Whatever is in this list is refused wherever it is typed. A character outside it passes
    // unless it is a sign or the separator in the wrong place, which is why '#' is accepted: the
    // filter is this list, not a test for digits.
    const std::wstring refused = L"abcxyz ";
    const struct {
        const char* name;
        wchar_t typed;
        std::wstring text;
        int start, end;
        bool accepted;
    } cases[] = {
        {"digit", L'7', L"12", 2, 2, true},
        {"refused letter", L'x', L"12", 2, 2, false},
        {"refused blank", L' ', L"", 0, 0, false},
        {"not in the list", L'#', L"", 0, 0, true},
        {"sign at the start", L'-', L"12", 0, 0, true},
        {"sign after a digit", L'-', L"12", 1, 1, false},
        {"sign over the whole text", L'-', L"-12", 0, 3, true},
        {"second sign", L'+', L"-12", 0, 0, false},
        {"sign replacing the sign", L'+', L"-12", 0, 1, true},
        {"separator", L'.', L"12", 2, 2, true},
        {"second separator", L'.', L"1.2", 3, 3, false},
        {"separator over the first", L'.', L"1.2", 1, 2, true},
        {"separator over a digit beside it", L'.', L"1.2", 0, 1, false},
        {"comma is no separator here", L',', L"1.2", 3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The separator is handed in, so the outcome does not hang on the locale. With L'.' given,
        // a comma is an ordinary character and passes even after "1.2".
        EXPECT_EQ(masked_num_accepts(c.typed, c.text, c.start, c.end, L'.', refused), c.accepted);
    }
}

// Shared by the dialog tests that follow and by PathCheckTest. GoogleTest builds a new fixture for
// each test, so the catalogue is opened again and the registry member made anew every time.
class DialogControlsTest : public widget_test::WidgetTest {
protected:
    // The tests compare English captions and messages, so this catalogue has to be open before a
    // dialog is built. An ASSERT cannot be used in a constructor, since it returns from the
    // function, hence EXPECT.
    DialogControlsTest() { EXPECT_TRUE(test_support::open_english_catalogue()); }
    test_support::ScopedRegistry registry;
};

// The same rules as in masked_num_accepts, but reached through real key events, with the cursor
// and selection the widget has at each key.
TEST_F(DialogControlsTest, TheNumericEditTakesOnlyANumberAsItIsTyped) {
    // The typed strings below use '.' as the separator. Were it another character, the second '.'
    // would be judged by other rules and the expected text would differ.
    EXPECT_EQ(CMaskedNumEdit::decimal_separator(), L'.');
    CMaskedNumEdit edit;
    edit.show();
    // Key by key: "-12" is taken, 'a' dropped, ".5" taken, the second '.', the 'x' and the '-'
    // dropped, "3" taken, then the blank and '%' dropped.
    QTest::keyClicks(&edit, QStringLiteral("-12a.5.x-3 %"));
    EXPECT_EQ(edit.text(), QStringLiteral("-12.53"))
        << "letters, the blank, the second separator and sign go";
    // With everything selected, the '+' replaces the old sign along with the rest, so it counts as
    // a first sign at the start.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("+4"));
    EXPECT_EQ(edit.text(), QStringLiteral("+4")) << "typing over the whole text starts afresh";
    // The lone sign that remains shows that the edit can hold a text that is not yet a number;
    // code reading it has to allow for that.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("+")) << "other keys keep their meaning";
}

TEST_F(DialogControlsTest, ThePromptTakesThirtyOneCharactersAndGivesThemBack) {
    CSinglePrompt prompt(nullptr, L"New Colour Target");
    std::wstring typed;
    // The callback has to be set before do_modal(), which does not return until the dialog closes.
    // It runs while the dialog is open, checks it, types into it and presses OK to let do_modal()
    // end.
    auto watch = widget_test::when_modal_opens([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Colour Target"));
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(dialog->focusWidget(), edit) << "the edit has the focus";
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QStringLiteral("New Colour Target"))
            << "the question labels the field";
        // The buddy link is what ties a label to its field in Qt, for the keyboard shortcut and
        // for screen readers.
        EXPECT_EQ(labels[0]->buddy(), edit);
        widget_test::render(*dialog, "single_prompt");
        // Forty characters are typed to pass the limit: the first 31 stay and the other nine are
        // dropped at the keyboard, not cut off when the dialog closes.
        QTest::keyClicks(edit, QString(40, QChar('n')));
        typed = edit->text().toStdWString();
        widget_test::click_button(dialog, L"OK");
    });
    EXPECT_EQ(prompt.do_modal(), ui::id_ok);
    EXPECT_EQ(typed.size(), 31u) << "a 32nd character cannot be typed";
    // The text is read from the prompt after the dialog has closed, so it must have been kept
    // beyond the life of the edit's contents on screen.
    EXPECT_EQ(prompt.GetText(), std::wstring(31, L'n'));
}

TEST_F(DialogControlsTest, ABoxWithoutACaptionOfItsOwnCarriesTheServersName) {
    // Answers the language interface without opening anything, so no window waits for a user
    // during the test.
    struct NoLanguageUi final : LanguageUi {
        void show_message(const std::wstring&) override {}
        bool choose_language(const std::vector<std::wstring>&, int32_t&) override { return false; }
    } language_ui;
    // The app is only constructed, not initialised: that alone has to be enough for a box with an
    // empty caption to carry the server's name.
    const CHalvion6App app(language_ui, test_support::fake_window_services());
    QString caption;
    ui::message_box(nullptr, L"Jobs wait.", L"", {ui::Buttons::ok, ui::Icon::none, 0},
                    [&](QMessageBox& box) {
                        caption = box.windowTitle();
                        // The box is closed by a zero timer, which fires once its event loop runs;
                        // closing it directly from this hook could come before the loop has begun.
                        // With the box as context object the timer is dropped if the box goes
                        // first.
                        QTimer::singleShot(0, &box, [&box] { box.done(QMessageBox::Ok); });
                    });
    EXPECT_EQ(caption, QStringLiteral("Varonyx Professional Server"));
}

TEST_F(DialogControlsTest, TheServerDoesNotStartWhileAPartOfItsWindowServicesIsMissing) {
    struct NoLanguageUi final : LanguageUi {
        void show_message(const std::wstring&) override {}
        bool choose_language(const std::vector<std::wstring>&, int32_t&) override { return false; }
    } language_ui;
    WindowServices services = test_support::fake_window_services();
    // The fakes are first shown to be complete, so the refusal below can come only from the two
    // services cleared next.
    EXPECT_TRUE(missing_window_services(services).empty());
    // Two services are cleared, not one, to show that the message names both in a single box,
    // joined by a comma.
    services.printer_settings = {};
    services.colour_engine = {};
    std::vector<std::wstring> boxes;
    // The handler stands in for real boxes, so InitInstance() runs on without a user. It holds a
    // reference to the local vector and therefore has to be removed again before this test
    // returns.
    ui::set_message_box_handler(
        [&](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle) {
            boxes.push_back(text);
            return ui::Answer::ok;
        });
    CHalvion6App app(language_ui, services);
    EXPECT_FALSE(app.InitInstance({}));
    ui::set_message_box_handler({});
    // The refusal comes early enough that no main window is left behind.
    EXPECT_EQ(app.main_frame(), nullptr);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"The server cannot start: this build lacks the "
                                               L"printer settings dialog, the colour engine."});
}

// CustomColours reads the profile when it is constructed, lets in_use() be edited in memory, and
// writes to the profile only in store_changes(). Each value is named by the colour's index, and
// white stands for a value that is not there.
TEST_F(DialogControlsTest, CustomColoursAreStoredAndWhiteDeletesTheirValue) {
    // Written before the object is constructed, as that is when the values are read.
    ui::write_profile_int(CustomColours::section, L"2", 0x00336699);
    ui::write_profile_int(CustomColours::section, L"5", 0x000000FF);
    CustomColours colours;
    EXPECT_EQ(colours.in_use()[0], CustomColours::white) << "a missing value is white";
    EXPECT_EQ(colours.in_use()[2], 0x00336699u);

    colours.in_use()[2] = CustomColours::white;
    colours.in_use()[7] = 0x00102030;
    colours.in_use()[9] = 0; // black is a colour, not a missing value
    colours.store_changes();
    // The default of -1 tells a value that is gone from black, which is stored as 0.
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"2", -1), -1)
        << "white removes the value";
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"5", -1), 0xFF) << "unchanged, kept";
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"7", -1), 0x00102030);
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"9", -1), 0);
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"0", -1), -1) << "white never written";
    // A second object, built from the profile alone, has to match the edited one in every slot,
    // the deleted and the unwritten ones included.
    EXPECT_EQ(CustomColours().in_use(), colours.in_use()) << "read back as stored";
}

// DoModal() loads the profile's colours into QColorDialog's custom colours, which Qt keeps for the
// whole process, and stores them again when the picker closes. That happens on cancel too,
// although the chosen colour is then discarded.
TEST_F(DialogControlsTest, TheColourPickerKeepsTheCustomColoursItWasLeftWith) {
    ui::write_profile_int(CustomColours::section, L"1", 0x00FF0000);
    CMyColorDialog dialog(0x000000FF, 0, nullptr);
    auto watch = widget_test::when_modal_opens([&](QWidget* picker) {
        EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 255)) << "0x00BBGGRR";
        QColorDialog::setCustomColor(1, Qt::white);
        // The low byte is red, so red 0x10, green 0x20 and blue 0x30 are stored as 0x00302010.
        QColorDialog::setCustomColor(3, QColor(0x10, 0x20, 0x30));
        static_cast<QDialog*>(picker)->reject();
    });
    // Rejecting the picker gives 2, so a caller cannot treat every nonzero result as a chosen
    // colour.
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.GetColor(), 0x000000FFu) << "cancelled: the colour stays";
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"1", -1), -1);
    EXPECT_EQ(ui::get_profile_int(CustomColours::section, L"3", -1), 0x00302010);
}

class PathCheckTest : public DialogControlsTest {
protected:
    // Joined as text rather than with the path operator, so that doubled slashes, trailing ones
    // and odd names reach the check just as written. An empty argument gives the folder with a "/"
    // at its end, which is a bad form.
    std::wstring under(const std::string& relative) const {
        return test_support::wide(folder.path()) + L"/" + test_support::wide(fs::path(relative));
    }
    test_support::TempFolder folder;
};

TEST_F(PathCheckTest, APathsFormIsCheckedNameByName) {
    std::ofstream(folder / "a file") << "x";
    // Only the form is judged: a path that does not exist is still valid. Colons, backslashes,
    // wildcards and names ending in a dot are refused although a POSIX file system would take
    // them.
    const struct {
        const char* name;
        std::wstring path;
        PathCheck check_only;
    } cases[] = {
        {"root", L"/", PathCheck::valid},
        {"existing folder", under(""), PathCheck::bad_form}, // the trailing "/"
        {"missing folder", under("new/deeper"), PathCheck::valid},
        {"blanks inside a name", under("Proofs 2026"), PathCheck::valid},
        {"empty", L"", PathCheck::bad_form},
        {"relative", L"proofs/out", PathCheck::bad_form},
        {"a drive letter", L"c:\\proofs", PathCheck::bad_form},
        {"trailing slash", under("out/"), PathCheck::bad_form},
        {"doubled slash", under("out//in"), PathCheck::bad_form},
        {"network form", L"//server/share", PathCheck::bad_form},
        {"name ending in a dot", under("out."), PathCheck::bad_form},
        {"name beginning with a blank", under(" out"), PathCheck::bad_form},
        {"name beginning with a tab", under("\tout"), PathCheck::bad_form},
        {"parent folder", under("out/../etc"), PathCheck::bad_form},
        {"colon", under("a:b"), PathCheck::bad_form},
        {"backslash", under("a\\b"), PathCheck::bad_form},
        {"wildcard", under("a*"), PathCheck::bad_form},
        {"quote", under("a\"b"), PathCheck::bad_form},
        {"bar", under("a|b"), PathCheck::bad_form},
        {"zero character", under("a") + std::wstring(1, L'\0') + L"b", PathCheck::bad_form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With false the check is a pure question; with true, as in the next test, the same
        // function also creates folders.
        EXPECT_EQ(CheckPath(c.path, false), c.check_only);
    }
    EXPECT_FALSE(fs::exists(folder / "new")) << "checking makes nothing";
}

// Creation goes down the path one name at a time, making each level that is absent and passing
// over those that exist.
TEST_F(PathCheckTest, CreatingMakesEveryMissingLevel) {
    EXPECT_EQ(CheckPath(L"/", true), PathCheck::valid);
    EXPECT_EQ(CheckPath(under("one/two/three"), true), PathCheck::valid);
    EXPECT_TRUE(fs::is_directory(folder / "one" / "two" / "three"));
    EXPECT_EQ(CheckPath(under("one/two"), true), PathCheck::valid)
        << "existing folders are left alone";

    std::ofstream(folder / "a file") << "x";
    // The form is good here, but a plain file stands where a folder is needed, so the result is
    // not_creatable and not bad_form.
    EXPECT_EQ(CheckPath(under("a file/below"), true), PathCheck::not_creatable);
    EXPECT_EQ(CheckPath(under("a file"), true), PathCheck::not_creatable) << "a file is no folder";
    // "ok" is made before "bad." is looked at, so a bad_form result with creation on can leave
    // folders behind. Checking with false first avoids that.
    EXPECT_EQ(CheckPath(under("ok/bad./x"), true), PathCheck::bad_form);
    EXPECT_TRUE(fs::is_directory(folder / "ok")) << "levels before the bad name were made";
}

// ValidatePath goes through form, existence, question and creation in that order and stops at the
// first that settles the matter. A bad form is warned of without a question, and a "no" is refused
// without a warning.
TEST_F(PathCheckTest, ValidatingAsksBeforeCreatingAndTellsEachRefusal) {
    std::ofstream(folder / "a file") << "x";
    fs::create_directories(folder / "exists");
    // The yes field is the answer given if the question comes, so it has no effect in rows where
    // asked is false. For "a file/x" the user agrees, the creation fails, and a warning follows
    // the question.
    const struct {
        const char* name;
        std::wstring path;
        bool yes;
        bool accepted;
        bool asked;
        std::wstring warning; // the start of it
    } cases[] = {
        {"existing folder", under("exists"), true, true, false, L""},
        {"the root", L"/", true, true, false, L""},
        {"bad form", under("exists/"), true, false, false,
         L"\"" + under("exists/") + L"\" is not a valid"},
        {"missing, created", under("exists/new/deeper"), true, true, true, L""},
        {"missing, declined", under("declined/x"), false, false, true, L""},
        {"cannot be made", under("a file/x"), true, false, true,
         L"The folder \"" + under("a file/x") + L"\" could not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> asked, warned;
        // The prompts are passed in as two functions, the first to warn and the second to ask, so
        // the order and wording can be checked without opening a box.
        const PathPrompts prompts{[&](const std::wstring& text) { warned.push_back(text); },
                                  [&](const std::wstring& text) {
                                      asked.push_back(text);
                                      return c.yes;
                                  }};
        EXPECT_EQ(ValidatePath(c.path, prompts), c.accepted);
        // An ASSERT, because the next lines index the vector and must not run when it is empty.
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked[0], L"The folder \"" + c.path +
                                    L"\" does not exist.\n\nDo you want to create it?");
        }
        ASSERT_EQ(warned.size(), c.warning.empty() ? 0u : 1u);
        if (!c.warning.empty()) {
            EXPECT_EQ(warned[0].substr(0, c.warning.size()), c.warning);
        }
    }
    EXPECT_TRUE(fs::is_directory(folder / "exists" / "new" / "deeper"));
    EXPECT_FALSE(fs::exists(folder / "declined"));
}

// The steps nest: DoModal() opens the browser, its OK opens the refusal box, and from that box's
// callback a second path is entered and OK pressed again, which opens the question. The calls then
// unwind from the inside out.
TEST_F(PathCheckTest, TheBrowserTakesATypedPathAndMakesItWhenTheUserSaysSo) {
    fs::create_directories(folder / "start");
    const std::wstring start = under("start");
    // The third argument is the initial path; with a null first argument the window gets the
    // default caption checked below.
    CPathDialog dialog(nullptr, nullptr, start.c_str(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Browse for Folder"));
    EXPECT_EQ(dialog.edit_box()->text().toStdWString(), start);

    std::vector<QString> boxes;
    // Declared outside the callbacks so that the watch outlives the one that sets it; it is
    // reassigned for each box in turn.
    widget_test::ModalWatch answer;
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        dialog.edit_box()->clear();
        EXPECT_FALSE(dialog.ok_button()->isEnabled()) << "no path, no OK";
        dialog.edit_box()->setText(QString::fromStdWString(under("start/bad.")));
        // Set before OK is clicked, because click() runs the button's handler at once and returns
        // only after the box it opens has closed.
        answer = widget_test::when_modal_opens([&](QWidget* box) {
            boxes.push_back(static_cast<QMessageBox*>(box)->text());
            widget_test::click_button(box, L"OK");
            EXPECT_TRUE(dialog.isVisible()) << "refused: the browser stays open";
            dialog.edit_box()->setText(QString::fromStdWString(under("start/new/deeper")));
            answer = widget_test::when_modal_opens([&](QWidget* question) {
                boxes.push_back(static_cast<QMessageBox*>(question)->text());
                widget_test::click_button(question, L"Yes");
            });
            dialog.ok_button()->click();
        });
        EXPECT_TRUE(dialog.ok_button()->isEnabled());
        dialog.ok_button()->click();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // Stops here unless both boxes came, since the lines below index them. The order matters:
    // refusal first, then the question.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].contains("is not a valid folder path")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains("Do you want to create it?")) << boxes[1].toStdString();
    EXPECT_EQ(dialog.GetPathName(), under("start/new/deeper"));
    EXPECT_TRUE(fs::is_directory(folder / "start" / "new" / "deeper"));
}

TEST_F(PathCheckTest, ChoosingAFolderInTheTreePutsItsPathInTheBox) {
    fs::create_directories(folder / "tree" / "leaf");
    CPathDialog dialog(L"Archive Folder", L"Where the archives go:", nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Archive Folder"));
    EXPECT_EQ(dialog.edit_box()->text(), QDir::currentPath())
        << "no initial path: the current folder";
    // Selecting in the tree overwrites the text in the box, and it works before the dialog is
    // shown.
    dialog.select_folder(under("tree/leaf"));
    EXPECT_EQ(dialog.edit_box()->text().toStdWString(), under("tree/leaf"));
    auto watch = widget_test::when_modal_opens([&](QWidget*) { dialog.reject(); });
    // Cancelling gives -1 where accepting gave 1, so both results are nonzero and a caller has to
    // compare the value.
    EXPECT_EQ(dialog.DoModal(), -1);
}

} // namespace
