// The Switch Roles prompt against the roles' verifiers, the Change Password
// dialog's two entries, and the language chooser of start-up.

#include "PrefsDialogFixture.h"

#include "Win/dialogs/CChangePasswordDlg.h"
#include "Win/dialogs/CDlgLanguageChooser.h"
#include "Win/dialogs/CEnterPasswordDlg.h"
#include "Win/dialogs/WindowLanguageUi.h"
#include "Win/layer/ListBox.h"
#include "core/CRoles.h"
#include "foundation/TextCatalogue.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace prefs_test;

// Opens the password and language dialogs modally, acts on them from a callback and compares the
// modal result with what the dialog hands back. run() and when_open() start the callback inside
// the modal loop, so it has to end with a click or key that closes the dialog. Expected refusals
// are checked while the dialog is still open, and a Cancel then ends the case. The role passwords
// live in the shared roles object and carry over from one case to the next unless set again.
class RoleDialogsTest : public PrefsDialogFixture {};

TEST_F(RoleDialogsTest, TheSwitchRolesPromptTakesOnlyTheRolesOwnPasswordExactly) {
    struct Case {
        const char* name;
        int32_t role;
        const wchar_t* password; // the role's, set beforehand
        const wchar_t* typed;
        bool accepted;
    };
    // An empty role password is matched like any other: an empty entry is accepted and "x" is
    // refused. The comparison is exact, so neither letter case nor a trailing blank is forgiven.
    const Case cases[] = {
        {"no Operator password, nothing typed", 1, L"", L"", true},
        {"no Operator password, something typed", 1, L"", L"x", false},
        {"the Administrator's", 0, L"Secret", L"Secret", true},
        {"other letter case", 0, L"Secret", L"secret", false},
        {"a blank more", 0, L"Secret", L"Secret ", false},
        {"the other role's", 1, L"Op", L"Secret", false},
    };
    // The last case types the Administrator's password for role 1, so role 0 has to hold "Secret"
    // whatever order the cases are in.
    get_roles().set_password(0, L"Secret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_password(c.role, c.password);
        bool refused_once = false;
        // This has to be set up before enter_role_password(), which blocks until the callback has
        // closed the prompt.
        auto act = when_open<CEnterPasswordDlg>([&](CEnterPasswordDlg& d) {
            ui::ControlMap& controls = d.controls();
            EXPECT_EQ(controls.get_text(enter_password_id::prompt),
                      get_text(c.role == 0 ? 874 : 875));
            auto* edit = qobject_cast<QLineEdit*>(controls.control(enter_password_id::password));
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->maxLength(), 20);
            EXPECT_FALSE(controls.is_shown(enter_password_id::error));
            controls.set_text(enter_password_id::password, c.typed);
            controls.click(ui::id_ok);
            // An accepted password has closed the prompt, so the checks below apply to a refusal.
            if (c.accepted)
                return;
            // Refused: the red text shows and the entry is selected for retyping.
            refused_once = true;
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.is_error_shown());
            EXPECT_TRUE(controls.is_shown(enter_password_id::error));
            EXPECT_EQ(controls.get_text(enter_password_id::error), get_text(877));
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_TRUE(controls.has_focus(enter_password_id::password));
            widget_test::render(d, "switch_roles_refused");
            // A real key press stands for the user's first character: the error has to go then,
            // not at the next OK.
            QTest::keyClick(edit, Qt::Key_A);
            EXPECT_FALSE(controls.is_shown(enter_password_id::error)) << "an edit hides the error";
            controls.click(ui::id_cancel);
        });
        // For a refused password the false comes from the Cancel above, since the refused OK left
        // the prompt open.
        EXPECT_EQ(enter_role_password(nullptr, c.role), c.accepted);
        // Shows that the callback ran down to the refusal checks; they would otherwise be skipped
        // unnoticed.
        EXPECT_EQ(refused_once, !c.accepted);
    }
}

TEST_F(RoleDialogsTest, ChangePasswordTakesOnlyTwoEqualEntries) {
    struct Case {
        const char* name;
        const wchar_t* first;
        const wchar_t* second;
        bool accepted;
    };
    // Two empty entries are equal too, so an empty password can be chosen.
    const Case cases[] = {
        {"equal", L"N3w pass", L"N3w pass", true},
        {"both empty", L"", L"", true},
        {"different", L"N3w pass", L"N3w pas", false},
        {"different only in letter case", L"Abc", L"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChangePasswordDlg d(nullptr);
        const int result = run(d, [&] {
            ui::ControlMap& controls = d.controls();
            for (int id : {change_password_id::new_password, change_password_id::retyped}) {
                auto* edit = qobject_cast<QLineEdit*>(controls.control(id));
                EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                EXPECT_EQ(edit->maxLength(), 20);
            }
            controls.set_text(change_password_id::new_password, c.first);
            controls.set_text(change_password_id::retyped, c.second);
            widget_test::render(d, "change_password");
            controls.click(ui::id_ok);
            if (c.accepted)
                return;
            const std::vector<Box> boxes = take_boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, get_text(876));
            EXPECT_EQ(boxes[0].icon, ui::Icon::error);
            EXPECT_TRUE(d.isVisible());
            // A mismatch starts the entry over: both fields are empty and the focus is back on the
            // first, with the dialog still open.
            EXPECT_EQ(controls.get_text(change_password_id::new_password), L"");
            EXPECT_EQ(controls.get_text(change_password_id::retyped), L"");
            EXPECT_TRUE(controls.has_focus(change_password_id::new_password));
            controls.click(ui::id_cancel);
        });
        EXPECT_EQ(result, c.accepted ? ui::id_ok : ui::id_cancel);
        // A cancelled dialog hands out an empty string, and so does an accepted empty password. A
        // caller must therefore look at the modal result to tell the two apart.
        EXPECT_EQ(d.take_password(), c.accepted ? std::wstring(c.first) : std::wstring());
        EXPECT_EQ(d.take_password(), L"") << "taken once";
    }
}

TEST_F(RoleDialogsTest, TheLanguageChooserAnswersThePositionOfTheEntryChosen) {
    const std::vector<std::wstring> languages = {L"English", L"Spanish", L"French"};
    struct Case {
        const char* name;
        std::function<void(CDlgLanguageChooser&)> act;
        int result;
        int32_t index;
    };
    // The result index is the position in the vector passed in, counted from 0, and -1 when the
    // user backs out. Return without a choice gives 0 because the first entry is selected on
    // opening.
    const std::vector<Case> cases = {
        {"Return untouched",
         [](CDlgLanguageChooser& d) { QTest::keyClick(&d.list(), Qt::Key_Return); }, ui::id_ok, 0},
        {"the third entry with OK",
         [](CDlgLanguageChooser& d) {
             d.list().select_as_user({2});
             d.controls().click(ui::id_ok);
         },
         ui::id_ok, 2},
        {"a double click", [](CDlgLanguageChooser& d) { d.list().double_click_as_user(1); },
         ui::id_ok, 1},
        {"Cancel", [](CDlgLanguageChooser& d) { d.controls().click(language_chooser_id::cancel); },
         ui::id_cancel, -1},
        {"Escape", [](CDlgLanguageChooser& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         ui::id_cancel, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgLanguageChooser d(nullptr, languages);
        const int result = run(d, [&] {
            ASSERT_EQ(d.list().get_count(), 3);
            EXPECT_EQ(d.list().get_text(1), L"Spanish") << "kept in the order found";
            EXPECT_EQ(d.list().get_cur_sel(), 0);
            widget_test::render(d, "choose_a_language");
            c.act(d);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(d.chosen_index(), c.index);
        // An index of -1 would turn into a huge number as size_t, so the name is looked up just
        // for a real choice.
        if (c.index >= 0) {
            EXPECT_EQ(d.chosen_name(), languages[size_t(c.index)]);
        }
    }

    // The start-up's chooser: one language is taken without a dialog.
    WindowLanguageUi start_up;
    // Starts at a value that is no position, so the 0 checked below must have been written by
    // choose_language().
    int32_t index = -1;
    EXPECT_TRUE(start_up.choose_language({L"English"}, index));
    EXPECT_EQ(index, 0);
    // With three languages a dialog does open, and choose_language() blocks in it until this
    // callback clicks OK. Position 2 is French.
    auto pick = when_open<CDlgLanguageChooser>([](CDlgLanguageChooser& d) {
        d.list().select_as_user({2});
        d.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(start_up.choose_language(languages, index));
    EXPECT_EQ(languages[size_t(index)], L"French");
}

} // namespace
