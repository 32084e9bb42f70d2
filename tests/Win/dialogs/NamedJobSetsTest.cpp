// The named job sets: the list as the folder makes it, its buttons by
// selection, right and use, the name dialog's refusals, and sets created,
// applied to a job, copied, edited and deleted through the dialogs, with
// the failures of the store told and logged.

#include "JobDialogFixture.h"

#include "Win/dialogs/CJobSetNameDlg.h"
#include "Win/dialogs/CNamedJobSetDialog.h"
#include "Win/dialogs/CTabbedJobSetDialog.h"
#include "Win/dialogs/JobSetPicker.h"
#include "Win/layer/ListBox.h"
#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "core/ScopedSystemLog.h"
#include "core/WinHVPrefImp.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"

#include <QLineEdit>

#include <filesystem>
#include <fstream>

namespace {

using namespace dialog_test;
using namespace named_job_sets_id;
namespace fs = std::filesystem;

using widget_test::when_open;

// The handler set here takes the place of the base fixture's, so that a yes-or-no question gets an
// answer the test can choose. Boxes still go to boxes_, and the base's check for unread boxes
// covers these tests too.
class NamedJobSetsTest : public JobDialogFixture {
protected:
    NamedJobSetsTest() {
        // The store of job sets keeps state between dialogs. It is reset before and after each
        // test, so that no test sees what another one left.
        NamedJobSet::reset_for_new_run();
        prefs.initialize(nullptr);
        ui::set_message_box_handler([this](QWidget*, const std::wstring& text,
                                           const std::wstring& caption, ui::BoxStyle style) {
            boxes_.push_back({text, caption, style.icon});
            // The answer is read anew for each question, so a test can change it while a dialog is
            // running.
            return style.buttons == ui::Buttons::yes_no ? answer : ui::Answer::ok;
        });
    }
    ~NamedJobSetsTest() override {
        // The role is shared by the whole program; a test that became an operator must not pass
        // that on to the next one.
        get_roles().set_current_role(0);
        NamedJobSet::reset_for_new_run();
    }

    fs::path sets() const { return folders_.program() / "Named Job Sets"; }
    // A failed ASSERT returns from this helper only, so the calling test goes on, already marked
    // as failed.
    void write_set(const std::wstring& file, int32_t copies) {
        JobSettings s = proof_press_settings();
        s.copies = copies;
        ASSERT_TRUE(NamedJobSet::save(file, s));
    }
    static JobSettings read_set(const std::wstring& file) {
        JobSettings s;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failed load the caller gets whatever the record then holds.
        EXPECT_TRUE(NamedJobSet::load(file, s));
        return s;
    }
    static std::vector<std::wstring> entries(CNamedJobSetDialog& d) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < d.list().get_count(); ++i)
            texts.push_back(d.list().get_text(i));
        return texts;
    }
    // The manager's list with these entries selected by the user.
    static void select(CNamedJobSetDialog& d, const std::vector<int>& indexes) {
        // The selection is made as a user makes it, so that the dialog reacts and sets its
        // buttons.
        ASSERT_TRUE(d.list().select_as_user(indexes));
    }
    // Names the set in the name dialog, then sets its copies in the editor.
    static std::pair<widget_test::ModalWatch, widget_test::ModalWatch>
    name_then_edit(const std::wstring& name, int32_t copies) {
        // The caller has to keep the returned pair in a variable while it clicks, as the dialogs
        // open only later. For the same reason the lambdas capture name and copies by value: this
        // function has returned by the time they run.
        return {when_open<CJobSetNameDlg>([name](CJobSetNameDlg& ask) {
                    ask.controls().set_text(job_set_name_id::name, name);
                    ask.controls().click(ui::id_ok);
                }),
                when_open<CTabbedJobSetDialog>([copies, name](CTabbedJobSetDialog& editor) {
                    EXPECT_EQ(editor.controls().get_text(job_set_dialog_id::set_name), name);
                    // The copies are set in the editor's settings directly, not through a control,
                    // and OK then saves them.
                    editor.settings().copies = copies;
                    editor.controls().click(ui::id_ok);
                })};
    }

    HalvionPrefs prefs;
    ScopedSystemLog log_;
    ui::Answer answer = ui::Answer::yes;
    // The texts of the two fixed entries, which take the indexes 0 and 1 in the manager's list.
    // The sets of the folder therefore start at index 2, which is what the numbers passed to
    // select count on.
    const std::wstring factory = get_text(426);
    const std::wstring current = get_text(427);
};

TEST_F(NamedJobSetsTest, TheListHoldsTheFixedEntriesThenTheFoldersSetsInOrder) {
    {
        SCOPED_TRACE("an empty folder");
        CNamedJobSetDialog d(nullptr);
        run(d, [&] {
            EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current}));
            // With no set used before, the entry of the default set is selected, not the factory
            // defaults above it.
            EXPECT_EQ(d.list().selected_items(), std::vector<int>{1});
            d.controls().click(ui::id_ok);
        });
        EXPECT_TRUE(fs::exists(sets() / "zelsdp.ujp")) << "the default set is written at opening";
    }
    // Only b.ujp and A.ujp are to be listed, without their extension. The doubled extension, the
    // one in capitals, the default set's own file and the text file stay out. One letter is enough
    // as content, since the listing goes by file names.
    for (const char* name : {"b.ujp", "A.ujp", "x.ujp.ujp", "x.UJP", "ZELSDP.UJP", "notes.txt"})
        std::ofstream(sets() / name) << "x";
    struct Case {
        const char* name;
        const wchar_t* last_set;
        int selected;
    };
    // With A at 2 and b at 3, the last set b.ujp gives 3. A last set whose file is gone falls back
    // to the default set's entry at 1.
    for (const Case& c :
         {Case{"the last set used is there", L"b.ujp", 3}, Case{"it is gone", L"gone.ujp", 1}}) {
        SCOPED_TRACE(c.name);
        prefs.hv_storage().set_string(L"LastUserJobSet", c.last_set);
        // The preferences are read again from storage before the dialog is made, so that it finds
        // the last set just written.
        prefs.load();
        CNamedJobSetDialog d(nullptr);
        run(d, [&] {
            EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current, L"A", L"b"}));
            EXPECT_EQ(d.list().selected_items(), std::vector<int>{c.selected});
            d.controls().click(ui::id_ok);
        });
    }
}

TEST_F(NamedJobSetsTest, NamesAreInsertedFromThirdPlaceOnAndNeverTwice) {
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        // Sorting before both fixed entries, it still goes below them.
        EXPECT_EQ(d.insert_name(L"Aardvark", false), 2);
        EXPECT_EQ(d.insert_name(L"zebra", false), 3);
        // Mid belongs between Aardvark at 2 and zebra at 3, so it takes 3 and zebra moves to 4.
        // The true asks for the new entry to be selected.
        EXPECT_EQ(d.insert_name(L"Mid", true), 3);
        // A name already there, compared without case, is not added again; the call answers the
        // place of the existing entry. The fixed entries count too, as the next call shows with 1.
        EXPECT_EQ(d.insert_name(L"AARDVARK", false), 2);
        EXPECT_EQ(d.insert_name(L"current job settings", false), 1);
        EXPECT_EQ(entries(d),
                  (std::vector<std::wstring>{factory, current, L"Aardvark", L"Mid", L"zebra"}));
        // The two calls after Mid passed false and so left its selection alone.
        EXPECT_EQ(d.list().selected_items(), std::vector<int>{3});
        d.controls().click(ui::id_ok);
    });
}

TEST_F(NamedJobSetsTest, TheButtonsFollowTheSelectionTheRightAndTheUse) {
    // In the list Draft comes before Proof, so they stand at 2 and 3 whatever the order of
    // writing.
    write_set(L"Proof.ujp", 1);
    write_set(L"Draft.ujp", 1);
    struct Case {
        const char* name;
        int32_t role;
        bool picker;
        std::vector<int> selected;
        bool new_on, view_on, edit_on, copy_on, delete_on;
    };
    // View, Edit and Copy need exactly one entry, and Edit refuses the factory defaults. Delete
    // takes one or several sets but goes off as soon as a fixed entry is among them, as {1, 2}
    // shows. For an operator and in a picker only View remains.
    const Case cases[] = {
        {"the factory defaults", 0, false, {0}, true, true, false, true, false},
        {"the default set", 0, false, {1}, true, true, true, true, false},
        {"a set", 0, false, {2}, true, true, true, true, true},
        {"two sets", 0, false, {2, 3}, true, false, false, false, true},
        {"a set and the default set", 0, false, {1, 2}, true, false, false, false, false},
        {"an operator, who may only view", 1, false, {2}, false, true, false, false, false},
        {"a picker", 0, true, {2}, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The role and pick_only are set before the dialog runs, so that its first display already
        // follows them.
        get_roles().set_current_role(c.role);
        CNamedJobSetDialog d(nullptr);
        d.pick_only = c.picker;
        run(d, [&] {
            EXPECT_EQ(d.controls().get_text(ui::id_ok), c.picker ? L"OK" : get_text(209));
            EXPECT_EQ(d.controls().is_shown(ui::id_cancel), c.picker);
            select(d, c.selected);
            EXPECT_EQ(d.controls().is_enabled(new_set), c.new_on);
            EXPECT_EQ(d.controls().is_enabled(view_set), c.view_on);
            EXPECT_EQ(d.controls().is_enabled(edit_set), c.edit_on);
            EXPECT_EQ(d.controls().is_enabled(copy_set), c.copy_on);
            EXPECT_EQ(d.controls().is_enabled(delete_sets), c.delete_on);
            if (c.picker) {
                // This second selection comes after the button checks, which were made for the
                // case's own selection.
                select(d, {2, 3});
                EXPECT_FALSE(d.controls().is_enabled(ui::id_ok)) << "a picker takes one set";
                widget_test::render(d, "named job sets, a picker");
            } else if (c.role == 0 && c.selected.size() == 1 && c.selected[0] == 2) {
                widget_test::render(d, "named job sets, a set selected");
            }
            // The manager hides Cancel, so OK is the button that closes it.
            d.controls().click(c.picker ? ui::id_cancel : ui::id_ok);
        });
    }
}

TEST_F(NamedJobSetsTest, TheNameDialogRefusesReservedAndExistingNamesWithoutCase) {
    write_set(L"abc.ujp", 1);
    struct Case {
        const char* name;
        std::wstring typed;
        bool accepted;
        std::wstring name_taken;
    };
    const Case cases[] = {
        {"a set's name in other case", L"ABC", false, L""},
        {"the factory defaults' name", L"DEFAULT JOB SETTINGS", false, L""},
        {"the default set's name", get_text(427), false, L""},
        {"blanks around a new name", L"  Final Proof  ", true, L"Final Proof"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJobSetNameDlg ask(nullptr);
        const int result = run(ask, [&] {
            ask.controls().set_text(job_set_name_id::name, c.typed);
            ask.controls().click(ui::id_ok);
            // Still being visible means the name was refused. The dialog is then cancelled here,
            // because run would otherwise report it as left open.
            if (ask.isVisible()) {
                EXPECT_TRUE(ask.controls().has_focus(job_set_name_id::name));
                ask.controls().click(ui::id_cancel);
            }
        });
        EXPECT_EQ(result, c.accepted ? ui::id_ok : ui::id_cancel);
        const std::vector<Box> boxes = take_boxes();
        if (c.accepted) {
            // The blanks at both ends are cut off; the one inside the name stays.
            EXPECT_EQ(ask.name, c.name_taken);
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            // All three refusals give the same text, whether the name belongs to a file or to a
            // fixed entry.
            EXPECT_EQ(boxes[0].text, get_text(430));
        }
    }
}

TEST_F(NamedJobSetsTest, AForbiddenCharacterBeepsAndCutsTheNameThereAndBlanksAreNoName) {
    CJobSetNameDlg ask(nullptr);
    std::vector<int> tones;
    // The recorder takes the place of the sound, so the test can count the tones and check their
    // pitch.
    ask.set_tone_player([&](int hz, std::chrono::milliseconds) { tones.push_back(hz); });
    run(ask, [&] {
        EXPECT_EQ(ask.controls().get_text(job_set_name_id::forbidden),
                  L"\\  /  :  *  ?  \"  <  >  |");
        EXPECT_FALSE(ask.controls().is_enabled(ui::id_ok));
        auto* edit = qobject_cast<QLineEdit*>(ask.controls().control(job_set_name_id::name));
        edit->setText(QStringLiteral("ab"));
        edit->setCursorPosition(1);
        // The insertion makes a/b for a moment. The name is then cut at the slash, so the b behind
        // it is lost as well and the cursor stands at the end of the remaining a.
        edit->insert(QStringLiteral("/")); // typed between the a and the b
        EXPECT_EQ(edit->text(), QStringLiteral("a"));
        EXPECT_EQ(edit->cursorPosition(), 1);
        EXPECT_EQ(tones, std::vector<int>{440});
        // A text is present, but it counts as empty once its blanks are left out, so OK stays
        // disabled.
        edit->setText(QStringLiteral("   "));
        EXPECT_FALSE(ask.controls().is_enabled(ui::id_ok)) << "blanks are no name";
        widget_test::render(ask, "job set name");
        ask.controls().click(ui::id_cancel);
    });
}

// A set made, put on a job through Load Job Set, copied to a new name, the
// old one deleted: the road of a set from the operator's side.
TEST_F(NamedJobSetsTest, ASetIsCreatedAppliedToAJobCopiedAndDeleted) {
    {
        CNamedJobSetDialog d(nullptr);
        run(d, [&] {
            // Both watches are set before the click, because the click returns only after the name
            // dialog and the editor have been opened and closed.
            auto watches = name_then_edit(L"Proof", 4);
            d.controls().click(new_set);
            EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current, L"Proof"}));
            EXPECT_EQ(d.list().selected_items(), std::vector<int>{2});
            d.controls().click(ui::id_ok);
        });
    }
    EXPECT_EQ(read_set(L"Proof.ujp").copies, 4);

    // Load Job Set on a queued job picks it from the same list.
    const JobSetPicker before = set_job_set_picker(pick_named_job_set);
    Job& job = job_in_state(job_state::held);
    {
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            // Proof is the only set and so stands at 2. In the picker a double click both chooses
            // the entry and ends the dialog.
            auto pick = when_open<CNamedJobSetDialog>(
                [](CNamedJobSetDialog& picker) { picker.list().double_click_as_user(2); });
            dialog.controls().click(job_dialog_id::load_job_set);
            dialog.controls().click(ui::id_ok);
        });
    }
    set_job_set_picker(before);
    EXPECT_EQ(job.get_settings().copies, 4);
    // Clears what the job's dialog may have shown, so that the count of one below covers the
    // question about deleting alone.
    take_boxes();

    // Renamed: copied to a new name, and the old one deleted.
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        select(d, {2});
        auto watches = name_then_edit(L"Final", 4);
        d.controls().click(copy_set);
        EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current, L"Final", L"Proof"}));
        // Final was inserted before Proof, so Proof has moved from 2 to 3 and must be selected
        // anew; the copy stands where the original was.
        select(d, {3});
        d.controls().click(delete_sets);
        EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current, L"Final"}));
        EXPECT_EQ(d.list().selected_items(), std::vector<int>{2})
            << "the entry before the deleted one";
        d.controls().click(ui::id_ok);
    });
    const std::vector<Box> boxes = take_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // For a single set the question names it; several sets at once get another text, without
    // names.
    EXPECT_EQ(boxes[0].text, format_text1(432, L"Proof"));
    EXPECT_EQ(boxes[0].caption, get_text(433));
    EXPECT_FALSE(fs::exists(sets() / "Proof.ujp"));
    EXPECT_EQ(read_set(L"Final.ujp").copies, 4);
}

TEST_F(NamedJobSetsTest, SeveralSetsAreDeletedAtOnceOnlyWhenTheAnswerIsYes) {
    for (const wchar_t* file : {L"a.ujp", L"b.ujp", L"c.ujp"})
        write_set(file, 1);
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        // With a, b and c at 2, 3 and 4, this selects b and c.
        select(d, {3, 4});
        answer = ui::Answer::no;
        d.controls().click(delete_sets);
        // Two fixed entries and three sets: the answer no left all of them in place.
        EXPECT_EQ(d.list().get_count(), 5);
        // A file gone behind the list's back cannot be removed: its entry
        // stays, without a word.
        fs::remove(sets() / "c.ujp");
        answer = ui::Answer::yes;
        d.controls().click(delete_sets);
        // b is removed from the folder and the list. c keeps its entry, because removing its
        // missing file failed.
        EXPECT_EQ(entries(d), (std::vector<std::wstring>{factory, current, L"a", L"c"}));
        EXPECT_EQ(d.list().selected_items(), std::vector<int>{2});
        d.controls().click(ui::id_ok);
    });
    const std::vector<Box> boxes = take_boxes();
    // The two boxes are the two questions, answered no and yes. The file that could not be removed
    // added no third one.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, get_text(431));
    EXPECT_TRUE(fs::exists(sets() / "a.ujp"));
    EXPECT_FALSE(fs::exists(sets() / "b.ujp"));
}

TEST_F(NamedJobSetsTest, SavingTheDefaultSetChangesTheDefaultsOfTheNextJobAtOnce) {
    write_set(L"zelsdp.ujp", 1);
    // Without this first read the check below could pass simply because the defaults were read for
    // the first time after the save.
    get_default_job_settings(); // read once, as a first job does
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        select(d, {1});
        auto edit = when_open<CTabbedJobSetDialog>([](CTabbedJobSetDialog& editor) {
            editor.settings().copies = 7;
            editor.controls().click(ui::id_ok);
        });
        d.controls().click(edit_set);
        d.controls().click(ui::id_ok);
    });
    // The new value must be found both in the defaults held in memory and in the file.
    EXPECT_EQ(get_default_job_settings().copies, 7);
    EXPECT_EQ(read_set(L"zelsdp.ujp").copies, 7);
}

TEST_F(NamedJobSetsTest, ASetNamedLikeTheDefaultSetsEntryIsASetOfItsOwn) {
    write_set(L"zelsdp.ujp", 1);
    const int32_t copies_before = get_default_job_settings().copies;
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        auto edit = when_open<CTabbedJobSetDialog>([copies_before](CTabbedJobSetDialog& editor) {
            // Five more than the defaults, so that a mix-up of the two sets would show in either
            // of the checks below.
            editor.settings().copies = copies_before + 5;
            editor.controls().click(ui::id_ok);
        });
        JobSettings s = proof_press_settings();
        // The editor is called directly, since the name dialog refuses this name. The set's file
        // is the entry's text with .ujp added, not zelsdp.ujp, and the file decides which set is
        // meant.
        d.edit_job_set(current, current + L".ujp", s, true, false);
        d.controls().click(ui::id_ok);
    });
    EXPECT_EQ(get_default_job_settings().copies, copies_before)
        << "the default job parameters stay";
    EXPECT_EQ(read_set(current + L".ujp").copies, copies_before + 5);
}

TEST_F(NamedJobSetsTest, AFailingSaveOrFolderIsShownAndLogged) {
    fs::create_directories(sets() / "Blocked.ujp"); // a folder where the set's file would go
    CNamedJobSetDialog d(nullptr);
    run(d, [&] {
        auto edit = when_open<CTabbedJobSetDialog>(
            [](CTabbedJobSetDialog& editor) { editor.controls().click(ui::id_ok); });
        JobSettings s = proof_press_settings();
        d.edit_job_set(L"Blocked", L"Blocked.ujp", s, true, false);
        // The count of two also shows that a folder with a set's extension is not listed as a set.
        EXPECT_EQ(d.list().get_count(), 2) << "the failed save adds nothing";
        d.controls().click(ui::id_ok);
    });
    std::vector<Box> boxes = take_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
    // rfind with position 0 tests whether the text begins with the formatted message. The second
    // value is left empty there, so the reason that follows may be worded in any way.
    EXPECT_EQ(boxes[0].text.rfind(format_text2(428, L"Blocked.ujp", L""), 0), 0u)
        << platform::to_utf8(boxes[0].text);
    log_.expect_error_line(boxes[0].text);

    // A folder that cannot be made: the list opens with its fixed entries.
    NamedJobSet::reset_for_new_run();
    fs::remove_all(sets());
    // A plain file under the folder's name keeps the folder from being made.
    std::ofstream(sets()) << "not a folder";
    CNamedJobSetDialog broken(nullptr);
    run(broken, [&] {
        EXPECT_EQ(entries(broken), (std::vector<std::wstring>{factory, current}));
        broken.controls().click(ui::id_ok);
    });
    boxes = take_boxes();
    ASSERT_FALSE(boxes.empty());
    // The number of boxes is left open, but each one shown must also stand in the log with the
    // same text.
    for (const Box& box : boxes)
        log_.expect_error_line(box.text);
    fs::remove(sets());
}

TEST_F(NamedJobSetsTest, TheFactoryDefaultsAndAViewedSetOpenReadOnly) {
    write_set(L"Proof.ujp", 2);
    struct Case {
        const char* name;
        int entry;
        int button; // 0: a double click
    };
    for (const Case& c :
         {Case{"a double click on the factory defaults", 0, 0}, Case{"View", 2, view_set}}) {
        SCOPED_TRACE(c.name);
        CNamedJobSetDialog d(nullptr);
        bool opened = false;
        run(d, [&] {
            auto look = when_open<CTabbedJobSetDialog>([&](CTabbedJobSetDialog& editor) {
                opened = true;
                EXPECT_TRUE(editor.is_read_only());
                EXPECT_FALSE(editor.controls().is_enabled(ui::id_ok));
                // Any state other than 0 means that the control is locked. Copies stands here for
                // the other settings.
                EXPECT_NE(editor.model().get_state(setting_kind::copies), 0)
                    << "every control locked";
                widget_test::render(editor, "named job set, read-only");
                editor.controls().click(ui::id_cancel);
            });
            if (c.button == 0)
                d.list().double_click_as_user(c.entry);
            else {
                select(d, {c.entry});
                d.controls().click(c.button);
            }
            d.controls().click(ui::id_ok);
        });
        // The checks sit in the callback, so without this flag the test would pass even if no
        // editor had opened.
        EXPECT_TRUE(opened);
    }
    EXPECT_EQ(read_set(L"Proof.ujp").copies, 2);
}

TEST_F(NamedJobSetsTest, TheEditorLeavesTheCallersRecordAloneAndANewSetIsNotReportedAtOpen) {
    JobSettings record = proof_press_settings();
    record.page_size = L"Ledger"; // Proof Press 1 has none: the model changes it
    // Taken after the page size was changed, so the comparison is with exactly what the caller
    // handed over.
    const JobSettings kept = record;
    CTabbedJobSetDialog editor(nullptr, record, true, false);
    run(editor, [&] {
        // Changes the editor's own settings. Neither this nor the page size that the model
        // corrects may reach the caller's record when the editor is cancelled.
        editor.settings().copies = 9;
        editor.controls().click(ui::id_cancel);
    });
    EXPECT_EQ(record.copies, kept.copies);
    EXPECT_EQ(record.page_size, kept.page_size);
    EXPECT_TRUE(take_boxes().empty()) << "no report for a new set";
}

TEST_F(NamedJobSetsTest, APickerOfASetThatCannotBeReadEndsCancelled) {
    fs::create_directories(sets());
    std::ofstream(sets() / "Broken.ujp") << "not a set";
    CNamedJobSetDialog d(nullptr);
    d.pick_only = true;
    const int result = run(d, [&] {
        select(d, {2});
        // OK is clicked, yet the result must be cancel: the file cannot be read, so there is no
        // set to hand to the caller. The failure goes to the log and not to a box, which the
        // fixture would report as unread.
        d.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_cancel);
    ASSERT_FALSE(log_.lines().empty()) << "the store says why";
}

} // namespace
