// The input method dialog over a real input list and in-process input
// types: a new input's name and kept files, renaming, switching off and
// deleting an input, the refused names, the rights, a hot folder whose
// folder has gone, and the input list's failures told and logged.

#include "JobDialogFixture.h"

#include "Win/dialogs/TabbedInputMethod.h"
#include "Win/views/CStaticFilespec.h"
#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "core/ScopedSystemLog.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/FakeInputMethods.h"
#include "jobinput/InputList.h"
#include "platform/Unicode.h"

#include <QApplication>

#include <algorithm>

namespace {

using namespace dialog_test;
using namespace input_dialog_id;

// Gives each test a real input list on disk and two fake input types that record their calls in
// one shared script. Message boxes are answered at once and kept for the test to read.
class InputMethodDialogTest : public JobDialogFixture {
protected:
    InputMethodDialogTest() {
        prefs.initialize(nullptr);
        hot = register_fake_type(L"Hot", {{3, 1}, {2, 1}}, script, L"/in/Proofs");
        spooler = register_fake_type(L"Spool", {{4, 1}}, script, L"/spool");
        list = std::make_unique<InputList>();
        list->load(list_path());
        // Accounts for the line that loading a list without a file puts in the log. The test of
        // the failed save counts log lines and expects only its own.
        log.expect_new_list_file(list_path());
        ui::set_message_box_handler([this](QWidget*, const std::wstring& text,
                                           const std::wstring& caption, ui::BoxStyle style) {
            boxes_.push_back({text, caption, style.icon});
            // Only a Yes/No box gets the test's answer; any other box is closed with OK.
            return style.buttons == ui::Buttons::yes_no ? answer : ui::Answer::ok;
        });
    }
    ~InputMethodDialogTest() override {
        // The role outlives the fixture, so the 2 set by the rights test has to be undone for the
        // tests after it.
        get_roles().set_current_role(0);
        // The list goes before the types are unloaded, because the inputs it holds were created by
        // those types.
        list.reset();
        unload_input_method_types();
    }

    std::wstring list_path() const { return test_support::wide(folders_.program() / "ilist.dat"); }
    InputMethod* add(InputMethodType* type, const std::wstring& name) {
        InputMethod* method = type->create_input_method();
        method->set_name(name);
        // From here the list owns the input; the pointer handed back is borrowed and must not be
        // deleted by a test.
        list->add_input_method(method);
        return method;
    }
    std::vector<std::wstring> names() {
        // list->get hands out an object the caller owns, so each one is wrapped and freed as soon
        // as its name has been read.
        std::vector<std::wstring> out;
        for (const int32_t id : list->get_order())
            out.push_back(std::unique_ptr<InputMethod>(list->get(id))->get_name());
        return out;
    }
    // Runs the dialog on the checked-out copy of the input method with id.
    int edit_listed(int32_t id, const std::function<void(TabbedInputMethod&)>& act) {
        // The dialog edits a checked-out copy, opened with false because the input is already in
        // the list. However act closes it, the dialog must have handed the copy back by then,
        // which is why nothing is deleted here.
        InputMethod* copy = list->checkout(id);
        EXPECT_NE(copy, nullptr);
        TabbedInputMethod dialog(nullptr, *copy, false);
        const int result = run(dialog, [&] { act(dialog); });
        EXPECT_FALSE(dialog.holds_input()) << "the copy went back to the list";
        return result;
    }
    bool called(const std::wstring& call) const {
        // Matches the whole recorded text, call and argument together, such as "SetName Renamed".
        return std::find(script->calls.begin(), script->calls.end(), call) != script->calls.end();
    }

    HalvionPrefs prefs;
    ScopedSystemLog log;
    // Shared with both fake types, so a test can change what they report after they have been
    // registered.
    std::shared_ptr<FakeInputScript> script = std::make_shared<FakeInputScript>();
    // Borrowed from the type registry; not valid once the destructor has unloaded the types.
    InputMethodType* hot = nullptr;
    InputMethodType* spooler = nullptr;
    std::unique_ptr<InputList> list;
    ui::Answer answer = ui::Answer::yes;
};

TEST_F(InputMethodDialogTest, ANewInputIsNamedAfterItsFolderAndJoinsTheListOnOk) {
    // With no default name from the type, the dialog has to find one itself: the last part of
    // /in/Proofs for the hot folder, and nothing for the spooler.
    script->default_name = L"";
    struct Case {
        const char* name;
        InputMethodType* type;
        const wchar_t* name_shown;
        int32_t type_text;
        bool delete_input;
        const wchar_t* typed;
    };
    const Case cases[] = {
        {"a hot folder", hot, L"Proofs", 939, true, L"Proof Folder"},
        {"a spooler keeps its input", spooler, L"", 940, false, L"Spooled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test owns the new input until OK has put it into the list.
        std::unique_ptr<InputMethod> method(c.type->create_input_method());
        TabbedInputMethod dialog(nullptr, *method, true);
        EXPECT_EQ(dialog.settings().delete_input, c.delete_input);
        const int result = run(dialog, [&] {
            EXPECT_EQ(dialog.controls().get_text(name), c.name_shown);
            EXPECT_EQ(dialog.controls().get_text(type), get_text(uint32_t(c.type_text)));
            EXPECT_FALSE(dialog.controls().is_shown(delete_button)) << "nothing to delete yet";
            expect_tabs_whole(dialog);
            if (c.delete_input)
                widget_test::render(dialog, "input method, a new hot folder");
            dialog.controls().set_text(name, L"  " + std::wstring(c.typed) + L"  ");
            dialog.controls().click(ui::id_ok);
            // If OK was refused the dialog would stay open and run would not return. Cancelling it
            // turns that into a wrong result, caught by the assertion below.
            if (dialog.isVisible())
                dialog.controls().click(ui::id_cancel);
        });
        // Has to stop the test here: after anything but OK the list has not taken the input, and
        // the release below would leak it.
        ASSERT_EQ(result, ui::id_ok);
        const int32_t id = method->get_id();
        method.release(); // the list's now
        std::unique_ptr<InputMethod> listed(list->get(id));
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->get_name(), c.typed) << "trimmed";
        // The setting comes from the kind of input and must reach the list although nobody touched
        // it in the dialog.
        EXPECT_EQ(listed->get_job_settings().delete_input, c.delete_input);
    }
    EXPECT_TRUE(take_boxes().empty());
}

TEST_F(InputMethodDialogTest, CancellingANewInputLeavesTheListAlone) {
    std::unique_ptr<InputMethod> method(hot->create_input_method());
    TabbedInputMethod dialog(nullptr, *method, true);
    // The unique_ptr still owns the input after Cancel and frees it.
    EXPECT_EQ(run(dialog, [&] { dialog.controls().click(ui::id_cancel); }), ui::id_cancel);
    EXPECT_TRUE(list->get_order().empty());
}

TEST_F(InputMethodDialogTest, AnInputIsRenamedSwitchedOffAndDeleted) {
    InputMethod* method = add(hot, L"Mine");
    // Kept as a number because the edits below replace what the list holds under it.
    const int32_t id = method->get_id();
    EXPECT_EQ(edit_listed(method->get_id(),
                          [](TabbedInputMethod& d) {
                              EXPECT_EQ(d.controls().get_check(active), 1);
                              d.controls().set_text(name, L"Renamed");
                              // A click toggles the box, which was on, so this switches the input
                              // off.
                              d.controls().click(active);
                              // Written straight into the dialog's settings, past the tabs, to
                              // show that OK stores them along with the name and the switch.
                              d.settings().copies = 3;
                              d.controls().click(ui::id_ok);
                          }),
              ui::id_ok);
    EXPECT_TRUE(called(L"SetName Renamed"));
    {
        // A second list reads the file afresh, so these checks see what was written to disk and
        // not what the first list has in memory.
        InputList stored; // the list was saved with the change
        stored.load(list_path());
        std::unique_ptr<InputMethod> again(stored.get(id));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->get_name(), L"Renamed");
        EXPECT_FALSE(again->is_enabled());
        EXPECT_EQ(again->get_job_settings().copies, 3);
    }

    // Delete answered No changes nothing; Yes removes it and cancels.
    answer = ui::Answer::no;
    // After No the dialog is still open and needs its own Cancel to end.
    EXPECT_EQ(edit_listed(id,
                          [](TabbedInputMethod& d) {
                              d.controls().click(delete_button);
                              EXPECT_TRUE(d.isVisible());
                              d.controls().click(ui::id_cancel);
                          }),
              ui::id_cancel);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"Renamed"});
    answer = ui::Answer::yes;
    // After Yes the dialog closes by itself, and with the cancel result: there is no input left to
    // store.
    EXPECT_EQ(edit_listed(id, [](TabbedInputMethod& d) { d.controls().click(delete_button); }),
              ui::id_cancel);
    EXPECT_TRUE(list->get_order().empty());
    EXPECT_TRUE(called(L"Close /in/Proofs"));
    const std::vector<Box> boxes = take_boxes();
    // One question from the round answered No and one from the round answered Yes.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, format_text2(944, get_text(939), L"Renamed"));
    EXPECT_EQ(boxes[0].caption, get_text(945));
}

TEST_F(InputMethodDialogTest, RefusedNamesKeepTheDialogOpenWithTheNameSelected) {
    // The taken name belongs to an input of the other type, so the clash is looked for across
    // types.
    add(spooler, L"Taken");
    InputMethod* method = add(hot, L"Mine");
    struct Case {
        const char* name;
        std::wstring typed;
        std::wstring box; // empty: accepted
    };
    // Blanks alone count as no name once trimmed, and names are compared without regard to case.
    // An input must not clash with itself, or OK without a rename would be refused.
    const Case cases[] = {
        {"no name", L"   ", get_text(951)},
        {"another input's name in other case", L"TAKEN", format_text1(946, L"TAKEN")},
        {"its own name", L"Mine", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = edit_listed(method->get_id(), [&](TabbedInputMethod& d) {
            d.controls().set_text(name, c.typed);
            d.controls().click(ui::id_ok);
            // Still visible means refused. The focus is checked before Cancel closes the dialog
            // and lets run return.
            if (d.isVisible()) {
                EXPECT_TRUE(d.controls().has_focus(name));
                d.controls().click(ui::id_cancel);
            }
        });
        const std::vector<Box> boxes = take_boxes();
        EXPECT_EQ(result, c.box.empty() ? ui::id_ok : ui::id_cancel);
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(boxes[0].text, c.box);
        }
    }
    // The one accepted case stored the name it already had, so the list reads the same after all
    // three rounds.
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Taken", L"Mine"}));
}

TEST_F(InputMethodDialogTest, AHotFolderWhoseFolderHasGoneOpensOffInRedUntilPointedElsewhere) {
    InputMethod* method = add(hot, L"Gone");
    // Set only after the input was added, so the folder disappears between adding the input and
    // opening it.
    script->missing_folder = L"/in/Proofs";
    // The trailing slash is there on purpose: the info line below must show the folder without it.
    script->dialog_folder = L"/in/Found/";
    const QColor red(255, 0, 0);
    edit_listed(method->get_id(), [&](TabbedInputMethod& d) {
        // An input that was just added opens with this box on, as the rename test shows, so the
        // missing folder is what turns it off.
        EXPECT_EQ(d.controls().get_check(active), 0);
        EXPECT_EQ(d.info_line().text_colour(), red);
        widget_test::render(d, "input method, a hot folder whose folder has gone");
        d.controls().click(more_options);
        EXPECT_EQ(d.info_line().text().toStdWString(), L"/in/Found");
        // The normal colour is read from the palette, since it depends on the style in use.
        EXPECT_EQ(d.info_line().text_colour(), QApplication::palette().color(QPalette::ButtonText));
        d.controls().click(ui::id_cancel);
    });
    EXPECT_EQ(names(), std::vector<std::wstring>{L"Gone"});
}

TEST_F(InputMethodDialogTest, ARoleWithoutTheRightChangesNothing) {
    InputMethod* method = add(hot, L"Mine");
    get_roles().set_current_role(2);
    edit_listed(method->get_id(), [](TabbedInputMethod& d) {
        // The label stays enabled while the field beside it does not.
        EXPECT_TRUE(d.controls().is_enabled(name_label));
        EXPECT_FALSE(d.controls().is_enabled(name));
        // OK is among the disabled controls, which leaves Cancel as the way out.
        for (int id : {more_options, delete_button, active, ui::id_ok, job_dialog_id::load_job_set})
            EXPECT_FALSE(d.controls().is_enabled(id)) << id;
        d.controls().click(ui::id_cancel);
    });
}

TEST_F(InputMethodDialogTest, AListThatCannotBeSavedIsToldAndLoggedAndTheDialogStillCloses) {
    InputMethod* method = add(hot, L"Mine");
    // The list's file now lies in a folder that is not there.
    const std::wstring gone = test_support::wide(folders_.program() / "gone" / "ilist.dat");
    // Loading from a path without a file keeps the inputs already held: Mine is still checked out
    // below. What changes is where the next save goes.
    list->load(gone);
    // The load says that the list has no file there.
    const std::vector<std::wstring> loaded = log.lines();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0].ends_with(L"\t1"));
    EXPECT_NE(loaded[0].find(gone), std::wstring::npos) << platform::to_utf8(loaded[0]);
    const int result =
        edit_listed(method->get_id(), [](TabbedInputMethod& d) { d.controls().click(ui::id_ok); });
    // The input was changed in memory even though the save failed, so the dialog reports OK and
    // not Cancel.
    EXPECT_EQ(result, ui::id_ok);
    const std::vector<Box> boxes = take_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 is a starts-with test. The text is built with an empty reason, so
    // whatever reason the system gives may follow it.
    EXPECT_EQ(boxes[0].text.rfind(format_text2(954, L"Mine", L""), 0), 0u)
        << platform::to_utf8(boxes[0].text);
    // The log must carry the same text the user was shown, reason included.
    log.expect_error_line(boxes[0].text);
}

} // namespace
