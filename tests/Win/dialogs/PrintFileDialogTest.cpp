// The Print File dialog over a job in each of its uses: its caption, file
// status and comment line, the Hold box and what OK does with it, the
// rights, the page it opens on, and the report of what the model had to
// change to fit the printer.

#include "JobDialogFixture.h"

#include "Win/dialogs/CProofTabPagePreview.h"
#include "Win/dialogs/ProofPageKind.h"
#include "core/CRoles.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <QCheckBox>

namespace {

using namespace dialog_test;
using namespace proof_dialog_id;

class PrintFileDialogTest : public JobDialogFixture {};

// Each case opens the dialog on a job in the given state, looks at the controls and cancels, so
// OK's effect on the job plays no part here.
TEST_F(PrintFileDialogTest, EachUseShowsItsCaptionHoldBoxAndOk) {
    struct Case {
        const char* name;
        JobState state;
        bool new_job, editable, from_log;
        const wchar_t* caption;
        // hold_ticked counts only where hold_shown is true: the logged case has true there, but
        // its box is hidden and the tick is not compared.
        bool hold_shown, hold_ticked, ok_enabled;
    };
    // Being read-only does not by itself disable OK. The queued job in use keeps it because its
    // Hold box can still be changed, while the logged job has no such box and OK is disabled.
    const Case cases[] = {
        {"a file about to be queued", job_state::new_job, true, true, false, L"Print File", false,
         false, true},
        {"a held job", job_state::held, false, true, false, L"Job Parameters", true, true, true},
        {"a waiting job", job_state::waiting_to_rip, false, true, false, L"Job Parameters", true,
         false, true},
        {"a job being spooled", job_state::spooling_ripping, false, true, false, L"Job Parameters",
         false, false, true},
        {"a job of the log, read-only", job_state::printable_again, false, false, true,
         L"Job Parameters", false, true, false},
        {"a queued job that is in use, read-only", job_state::held, false, false, false,
         L"Job Parameters", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = job_in_state(c.state);
        CTabbedProofDialog dialog(nullptr, job, c.new_job, c.editable, false, c.from_log);
        run(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle().toStdWString(), c.caption);
            EXPECT_EQ(dialog.controls().is_shown(hold), c.hold_shown);
            if (c.hold_shown) {
                EXPECT_EQ(dialog.controls().get_check(hold), c.hold_ticked ? 1 : 0);
            }
            EXPECT_EQ(dialog.controls().is_enabled(ui::id_ok), c.ok_enabled);
            // Loading a job set follows editable alone, unlike OK: for the held job in use OK is
            // enabled and this button is not.
            EXPECT_EQ(dialog.controls().is_enabled(job_dialog_id::load_job_set), c.editable);
            EXPECT_EQ(dialog.controls().get_text(file_name), L"/proofs/brochure.ps");
            EXPECT_EQ(dialog.controls().get_text(file_type), input_type_.get_name());
            // The click ends the modal loop; without it run would not return and the test would
            // hang.
            dialog.controls().click(ui::id_cancel);
        });
        // Read after Cancel: a new job carries the user's name even though the dialog was
        // dismissed, and the other jobs stay without one.
        EXPECT_EQ(job.job_name, c.new_job ? HalvionPrefs::get_user_name() : L"")
            << "a new job is the user's";
        // Drops what this case collected, so that the next one starts with no boxes.
        take_boxes();
    }
}

// What OK does to the job: the settings when the dialog may edit them, the
// hold state when the box changed.
TEST_F(PrintFileDialogTest, OkWritesTheSettingsAndChangesTheHoldOnlyWhenTheBoxChanged) {
    struct Case {
        const char* name;
        JobState state;
        bool editable;
        // The click toggles the box, so true means "change it": it unticks the box of a held job
        // and ticks that of a waiting one.
        bool untick;
        JobState state_after;
        bool settings_written;
    };
    const Case cases[] = {
        {"held, unticked: released", job_state::held, true, true, job_state::waiting_to_rip, true},
        {"held, left ticked: still held", job_state::held, true, false, job_state::held, true},
        {"waiting, ticked: held", job_state::waiting_to_rip, true, true, job_state::held, true},
        {"being spooled: settings only", job_state::spooling, true, false, job_state::spooling,
         true},
        {"read-only: the hold only", job_state::held, false, true, job_state::waiting_to_rip,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = job_in_state(c.state);
        CTabbedProofDialog dialog(nullptr, job, false, c.editable, false, false);
        const int result = run(dialog, [&] {
            // This changes the dialog's own settings; the job sees the 3 only if OK writes them
            // back.
            dialog.settings().copies = 3;
            if (c.untick)
                dialog.controls().click(hold);
            dialog.controls().click(ui::id_ok);
        });
        EXPECT_EQ(result, ui::id_ok);
        EXPECT_EQ(job.get_state(), c.state_after);
        // The job starts with 1 copy, so 1 here means that nothing was written. In the read-only
        // case the click still moves the job from held to waiting_to_rip while the copies stay at
        // 1: hold state and settings are written independently.
        EXPECT_EQ(job.get_settings().copies, c.settings_written ? 3 : 1);
        take_boxes();
    }
}

TEST_F(PrintFileDialogTest, WithoutTheRightToEditOkDoesNothing) {
    // Role 2 has no right to edit. The dialog is still opened as editable, so what is disabled
    // below comes from the role and not from the editable argument.
    get_roles().set_current_role(2);
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    const int result = run(dialog, [&] {
        EXPECT_FALSE(dialog.controls().is_enabled(hold));
        EXPECT_FALSE(dialog.controls().is_enabled(job_dialog_id::load_job_set));
        EXPECT_TRUE(dialog.controls().is_enabled(ui::id_ok))
            << "enabled for the Hold box, which the role may not use";
        dialog.controls().click(ui::id_ok);
        // OK is clicked although it must have no effect: the dialog stays open, and the Cancel
        // after it is what ends the loop. The result checked below confirms that OK did not close
        // it.
        EXPECT_TRUE(dialog.isVisible());
        dialog.controls().click(ui::id_cancel);
    });
    // The role lives outside the test object, so it is put back by hand.
    get_roles().set_current_role(0);
    EXPECT_EQ(result, ui::id_cancel);
    EXPECT_EQ(job.get_state(), job_state::held);
    take_boxes();
}

TEST_F(PrintFileDialogTest, TheCommentLineShowsTheJobsMessageInRed) {
    struct Case {
        const char* name;
        std::wstring message;
        bool shown;
    };
    // With the 35 characters put before it, the last case's message is 335 characters long, which
    // tests that a long text leaves the tabs whole and is still complete in the tip.
    const std::wstring long_message(300, L'w');
    // Three blanks count as no message, so the line is hidden for them just as for an empty text.
    const Case cases[] = {
        {"no message", L"", false},
        {"only blanks", L"   ", false},
        {"a long message", L"The page is larger than the paper; " + long_message, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = job_in_state(job_state::held);
        job.message = c.message;
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            EXPECT_EQ(dialog.controls().is_shown(comment), c.shown);
            if (c.shown) {
                QWidget* line = dialog.controls().control(comment);
                // The tip is compared with the job's summary text and not with message, which need
                // not be the same string.
                EXPECT_EQ(line->toolTip().toStdWString(), job.get_summary_text())
                    << "the whole text in its tip";
                EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
                expect_tabs_whole(dialog);
                widget_test::render(dialog, "print file, a held job with a comment");
            }
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// Both dialogs get the same arguments and differ only in the state of their job, so the state
// alone decides the opening page. Pages are found by kind, which keeps the test independent of
// their order.
TEST_F(PrintFileDialogTest, AJobHeldForPreviewOpensOnThePreviewPage) {
    Job& preview_job = job_in_state(job_state::held_for_preview);
    CTabbedProofDialog dialog(nullptr, preview_job, false, true, false, false);
    run(dialog, [&] {
        EXPECT_EQ(dialog.active_index(), dialog.index_of_kind(proof_page::preview));
        dialog.controls().click(ui::id_cancel);
    });
    Job& held = job_in_state(job_state::held);
    CTabbedProofDialog other(nullptr, held, false, true, false, false);
    run(other, [&] {
        EXPECT_EQ(other.active_index(), other.index_of_kind(proof_page::summary));
        other.controls().click(ui::id_cancel);
    });
    take_boxes();
}

// Settings the printer type cannot print: the model replaces them at open,
// and the dialog reports it unless it is a new file of the user's own.
TEST_F(PrintFileDialogTest, TheReportAtOpenListsWhatTheModelChanged) {
    struct Case {
        const char* name;
        JobState state;
        bool new_job, editable, from_log;
        int32_t title; // 0: no report
        bool with_new_values;
    };
    // The editable job gets text 340 and each replaced value with its successor after " => ". The
    // read-only one gets text 339 and the old values without successors. The new file's values are
    // replaced too, but no box appears.
    const Case cases[] = {
        {"a queued job", job_state::held, false, true, false, 340, true},
        {"a new file is not told", job_state::new_job, true, true, false, 0, false},
        {"a logged job, read-only", job_state::printable_again, false, false, true, 339, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = job_in_state(c.state);
        JobSettings s = job.get_settings();
        // The size goes into the job before the dialog is built, because the model replaces
        // unprintable values as the dialog opens.
        s.page_size = L"Ledger";
        job.set_settings(s);
        CTabbedProofDialog dialog(nullptr, job, c.new_job, c.editable, false, c.from_log);
        run(dialog, [&] { dialog.controls().click(ui::id_cancel); });
        const std::vector<Box> boxes = take_boxes();
        // An assertion, not an expectation, since boxes[0] is read below and must exist.
        ASSERT_EQ(boxes.size(), c.title != 0 ? 1u : 0u);
        if (c.title == 0)
            continue;
        EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
        // rfind with start 0 can match only at the very beginning, so a result of 0 means that the
        // box text starts with the catalogue text.
        EXPECT_EQ(boxes[0].text.rfind(get_text(uint32_t(c.title)), 0), 0u)
            << platform::to_utf8(boxes[0].text);
        // The value that was replaced must be named in both kinds of report.
        EXPECT_NE(boxes[0].text.find(L"Ledger"), std::wstring::npos)
            << platform::to_utf8(boxes[0].text);
        EXPECT_EQ(boxes[0].text.find(L" => ") != std::wstring::npos, c.with_new_values)
            << platform::to_utf8(boxes[0].text);
    }
}

TEST_F(PrintFileDialogTest, TheRIPedPagesAreOnThePreviewPage) {
    Job& job = job_in_state(job_state::printable_again);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        ASSERT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::preview)));
        // The cast gives null if the active page is of another class, and the assertion after it
        // stops the test before preview() is called on it.
        auto* page = dynamic_cast<CProofTabPagePreview*>(dialog.active_page());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->preview(), nullptr);
        widget_test::render(dialog, "print file, preview page");
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

} // namespace
