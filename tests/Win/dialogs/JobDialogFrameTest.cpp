// The job-settings dialog frame and its page base, seen through the Print
// File dialog: pages registered by kind, the colour page exchanged for its
// other form, the page protocol (discard on leave after a job set was
// loaded, a refused field keeping its page in front with the focus on it),
// the sheet's placement, and the reports of what the model changed.

#include "JobDialogFixture.h"

#include "Win/dialogs/JobSetPicker.h"
#include "Win/dialogs/ProofPageKind.h"
#include "Win/dialogs/SheetPlacement.h"
#include "core/CRoles.h"
#include "jobs/JobState.h"
#include "support/StandInColourPages.h"

#include <QTabWidget>

namespace {

using namespace dialog_test;
using test_support::StandInColourPage;
namespace colour_id = test_support::colour_stand_in_id;

std::vector<std::wstring> tab_texts(WinTabbedJobDialog& dialog) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < dialog.sheet().count(); ++i)
        texts.push_back(dialog.sheet().tabText(i).toStdWString());
    return texts;
}

// A frame whose registrations the test makes.
class BareJobDialog : public WinTabbedJobDialog {
public:
    BareJobDialog() : WinTabbedJobDialog(209, 299, 341, nullptr, nullptr) {
        // The frame is built without a job or settings, since the test looks only at how page
        // kinds are registered.
        set_job(nullptr, nullptr);
    }
    using WinTabbedJobDialog::on_init_dialog;
};

class JobDialogFrameTest : public JobDialogFixture {
protected:
    // Held for the whole test: the dialogs then have StandInColourPage objects behind their colour
    // tab, and the tests read the loads, saves and advanced members of those.
    test_support::ScopedColourPages colour_pages_;
};

TEST_F(JobDialogFrameTest, KindsAreRegisteredOnceAndOnlyBeforeTheSheetExists) {
    BareJobDialog dialog;
    struct Step {
        int kind;
        bool registered;
    };
    // One dialog takes all the steps, so their order matters: the second printer is refused
    // because of the first, and the basic colour page because the advanced one is already there.
    // Three steps succeed, which leaves printer at 0, advanced colour at 1 and preview at 2.
    const Step steps[] = {{0, false},
                          {10, false},
                          {proof_page::any_colour, false},
                          {proof_page::printer, true},
                          {proof_page::printer, false}, // twice
                          {proof_page::advanced_colour, true},
                          {proof_page::basic_colour, false}, // one colour page
                          {proof_page::preview, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        EXPECT_EQ(dialog.add_page_kind(s.kind), s.registered);
    }
    EXPECT_EQ(dialog.page_count(), 3);
    // any_colour cannot be registered, as the steps show, but it works as a search key: it finds
    // whichever colour form is there, here the advanced page at 1.
    EXPECT_EQ(dialog.index_of_kind(proof_page::any_colour), 1);
    EXPECT_EQ(dialog.colour_page_type(), colour_page_type::advanced);
    // The three pages take the indexes 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(dialog.kind_at(3), -1);
    EXPECT_EQ(dialog.index_of_kind(proof_page::summary), -1);
    // Called directly, without a modal loop, to build the sheet. From here on even a kind that is
    // not yet registered, such as output, is refused.
    dialog.on_init_dialog();
    EXPECT_FALSE(dialog.add_page_kind(proof_page::output)) << "the sheet exists";
    EXPECT_EQ(tab_texts(dialog), (std::vector<std::wstring>{L"Printer", L"Color", L"Preview"}));
    take_boxes(); // what a bare record lacks for the first printer type
}

TEST_F(JobDialogFrameTest, TheColourModeChoosesTheColourPage) {
    struct Case {
        int32_t colour_mode;
        int kind; // -1: no colour page
        std::vector<std::wstring> tabs;
    };
    // Modes 1 and 2 both give the basic form and 3 the advanced one. The values on either side, 0
    // and 4, give no colour tab at all, so the sheet has seven tabs instead of eight.
    const Case cases[] = {
        {1,
         proof_page::basic_colour,
         {L"Printer", L"Color", L"Output", L"PDF", L"Preview", L"Archive", L"Tracking",
          L"Summary"}},
        {2,
         proof_page::basic_colour,
         {L"Printer", L"Color", L"Output", L"PDF", L"Preview", L"Archive", L"Tracking",
          L"Summary"}},
        {3,
         proof_page::advanced_colour,
         {L"Printer", L"Color", L"Output", L"PDF", L"Preview", L"Archive", L"Tracking",
          L"Summary"}},
        {0, -1, {L"Printer", L"Output", L"PDF", L"Preview", L"Archive", L"Tracking", L"Summary"}},
        {4, -1, {L"Printer", L"Output", L"PDF", L"Preview", L"Archive", L"Tracking", L"Summary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour_mode);
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        s.colour_mode = c.colour_mode;
        // The mode has to be in the job before the dialog is constructed: the colour page's kind
        // is already checked below before the dialog runs.
        job.set_settings(s);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        EXPECT_EQ(dialog.colour_page_kind(), c.kind);
        run(dialog, [&] {
            EXPECT_EQ(tab_texts(dialog), c.tabs);
            // With kind -1 there is no colour page to look up; the tab texts alone show that it is
            // missing.
            if (c.kind > 0) {
                auto* page =
                    dynamic_cast<StandInColourPage*>(dialog.page_at(dialog.colour_page_index()));
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->advanced, c.kind == proof_page::advanced_colour);
            }
            dialog.controls().click(ui::id_cancel);
        });
        // The boxes of this case are not under test. Left in the list, they would fail the
        // fixture's destructor.
        take_boxes();
    }
}

TEST_F(JobDialogFrameTest, TheColourPageIsExchangedInItsOwnTabAndKeptForTheWayBack) {
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        const int colour = dialog.colour_page_index();
        ASSERT_EQ(colour, 1);
        // The pointer is kept so that the way back can be checked by identity: the same object
        // must return, not a new page of the same form.
        auto* basic = dynamic_cast<StandInColourPage*>(dialog.page_at(colour));
        ASSERT_NE(basic, nullptr);
        ASSERT_TRUE(dialog.activate_page(colour));
        ASSERT_TRUE(basic->controls().click(colour_id::advanced))
            << "the user asks for the advanced page";

        // The page has to be asked for again: the index is the same, but another object now stands
        // behind it.
        auto* advanced = dynamic_cast<StandInColourPage*>(dialog.page_at(colour));
        ASSERT_NE(advanced, nullptr);
        EXPECT_TRUE(advanced->advanced);
        EXPECT_EQ(dialog.active_index(), colour);
        EXPECT_EQ(dialog.settings().colour_mode, advanced_colour_mode);
        EXPECT_EQ(tab_texts(dialog),
                  (std::vector<std::wstring>{L"Printer", L"Color", L"Output", L"PDF", L"Preview",
                                             L"Archive", L"Tracking", L"Summary"}));
        // The sheet's tab and the dialog's own page list must name the same object after the
        // exchange.
        EXPECT_EQ(dialog.sheet().widget(colour), advanced);
        // The exchange loads the new page once, although it is also brought to the front.
        EXPECT_EQ(advanced->loads, 1);

        advanced->controls().click(colour_id::basic);
        EXPECT_EQ(dialog.page_at(colour), basic) << "the basic page made before is used again";
        EXPECT_EQ(dialog.settings().colour_mode, basic_colour_mode);

        // A type of neither form: no page changes, the type is the mode, the
        // colour tab is built again and shown.
        dialog.switch_colour_page(5);
        EXPECT_EQ(dialog.page_at(colour), basic);
        EXPECT_EQ(dialog.colour_page_kind(), proof_page::basic_colour);
        EXPECT_EQ(dialog.settings().colour_mode, 5);
        EXPECT_EQ(dialog.active_index(), colour);
        // The rebuilt colour tab replaces the old one; a tab added beside it would make nine.
        EXPECT_EQ(dialog.sheet().count(), 8);
        dialog.controls().click(ui::id_cancel);
    });
    // The mode went from basic to advanced, back to basic and then to 5, all in the dialog's own
    // settings. The job is written only on OK.
    EXPECT_EQ(job.get_settings().colour_mode, basic_colour_mode)
        << "Cancel keeps the job's own settings";
}

// A bad value on a page: leaving the page and OK both refuse, with the
// focus on the value and its complaint shown; a good value passes.
TEST_F(JobDialogFrameTest, ARefusedFieldKeepsItsPageInFrontWithTheFocusOnIt) {
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    const int result = run(dialog, [&] {
        const int colour = dialog.colour_page_index();
        ASSERT_TRUE(dialog.activate_page(colour));
        WinRIPPropertyPage* page = dialog.active_page();
        // 250 lies outside the range of 1 to 100 that the page accepts. Setting the text alone is
        // not refused; the check comes when the page is left or OK is clicked.
        page->controls().set_text(colour_id::density, L"250");
        EXPECT_FALSE(dialog.activate_page(0)) << "the page refuses to be left";
        EXPECT_EQ(dialog.active_index(), colour);
        EXPECT_TRUE(page->controls().has_focus(colour_id::density));
        // The same bad value is still there, so OK meets the same refusal and shows the second
        // box.
        dialog.controls().click(ui::id_ok);
        EXPECT_TRUE(dialog.isVisible()) << "OK refused too";
        page->controls().set_text(colour_id::density, L"40");
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok);
    const std::vector<Box> boxes = take_boxes();
    // One box for the refused change of page and one for the refused OK. The accepted 40 adds
    // none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Enter a whole number from 1 to 100.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
    // The density typed on the page ends up in proof_mark_value_1 of the job once OK is accepted.
    EXPECT_EQ(job.get_settings().proof_mark_value_1, 40);
}

// After a job set was loaded, the page in front does not write its stale
// controls over it when it is left; the next time it shows it saves again.
TEST_F(JobDialogFrameTest, LoadingAJobSetDiscardsThePageInFrontOnce) {
    JobSettings picked_set = proof_press_settings();
    picked_set.proof_mark_value_1 = 77;
    picked_set.colour_mode = advanced_colour_mode;
    bool pick = true;
    // The picker is set for the whole program and this one captures locals by reference, so the
    // one before it is kept and put back at the end. Answering false stands for a pick that the
    // user cancelled.
    const JobSetPicker before = set_job_set_picker([&](QWidget*, JobSettings& s) {
        if (pick)
            s = picked_set;
        return pick;
    });
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        const int colour = dialog.colour_page_index();
        ASSERT_TRUE(dialog.activate_page(colour));
        // This 5 is typed but not saved. It is the stale value that must not win over the 77 of
        // the loaded set.
        dialog.active_page()->controls().set_text(colour_id::density, L"5");

        pick = false;
        dialog.controls().click(job_dialog_id::load_job_set);
        EXPECT_EQ(dialog.active_index(), colour) << "a cancelled pick changes nothing";
        EXPECT_EQ(dialog.colour_page_type(), colour_page_type::basic);

        pick = true;
        dialog.controls().click(job_dialog_id::load_job_set);
        EXPECT_EQ(dialog.colour_page_type(), colour_page_type::advanced) << "the set's colour mode";
        EXPECT_EQ(dialog.settings().proof_mark_value_1, 77);
        EXPECT_EQ(dialog.active_index(), dialog.index_of_kind(proof_page::summary))
            << "the loaded set at a glance";
        // The loaded set asks for the advanced form, so this index now holds a page other than the
        // one that was in front at loading.
        ASSERT_TRUE(dialog.activate_page(colour));
        auto* advanced = dynamic_cast<StandInColourPage*>(dialog.active_page());
        ASSERT_NE(advanced, nullptr);
        // The page shows the set's 77, so the 5 typed on the basic page did not reach the
        // settings.
        EXPECT_EQ(advanced->controls().get_text(colour_id::density), L"77");

        // Turning away from the advanced page saves it: it was made for
        // the loaded set. The basic page, in front when the set came, is
        // the one that discarded.
        advanced->controls().set_text(colour_id::density, L"12");
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_EQ(dialog.settings().proof_mark_value_1, 12);
        dialog.controls().click(ui::id_cancel);
    });
    set_job_set_picker(before);
    take_boxes();
}

TEST_F(JobDialogFrameTest, AStalePageIsNotSavedWhenLeftAfterALoad) {
    // The colour mode stays basic here, unlike in the test before. The page in front therefore
    // remains the same object after the load, and its discard flag and save count can be followed.
    JobSettings picked_set = proof_press_settings();
    picked_set.proof_mark_value_1 = 77;
    const JobSetPicker before = set_job_set_picker([&](QWidget*, JobSettings& s) {
        s = picked_set;
        return true;
    });
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        const int colour = dialog.colour_page_index();
        ASSERT_TRUE(dialog.activate_page(colour));
        auto* page = dynamic_cast<StandInColourPage*>(dialog.active_page());
        page->controls().set_text(colour_id::density, L"5");
        dialog.controls().click(job_dialog_id::load_job_set);
        EXPECT_TRUE(page->discard_on_leave());
        // The count is taken after the load, so the comparison covers only the turn to page 0.
        const int saves = page->saves;
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_EQ(page->saves, saves) << "left without saving";
        EXPECT_EQ(dialog.settings().proof_mark_value_1, 77) << "the stale 5 was not written";
        ASSERT_TRUE(dialog.activate_page(colour));
        // Showing the page again has cleared the flag, so the discard holds for one round only and
        // the 6 typed next is saved.
        EXPECT_FALSE(page->discard_on_leave());
        page->controls().set_text(colour_id::density, L"6");
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_EQ(dialog.settings().proof_mark_value_1, 6) << "saved again the next time";
        dialog.controls().click(ui::id_cancel);
    });
    set_job_set_picker(before);
    take_boxes();
}

TEST(SheetPlacementTest, TheSheetIsCentredAndWhatIsBelowMovesByItsExtraHeight) {
    // The place reserved for the sheet starts at 3, 63 and is 423 wide and 396 high, in a dialog
    // 448 wide.
    const ui::Rect placeholder = ui::Rect::from_size(3, 63, 423, 396);
    struct Case {
        const char* name;
        int sheet_height;
        int extra;
    };
    const Case cases[] = {
        {"as tall as its place", 396, 0}, {"taller", 420, 24}, {"shorter", 380, -16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPlacement placed = place_sheet_in(448, placeholder, 414, c.sheet_height);
        // The sheet is centred in the dialog, not in its placeholder: (448 - 414) / 2 = 17. The
        // top stays at 63 whatever the height.
        EXPECT_EQ(placed.sheet, ui::Rect::from_size(17, 63, 414, c.sheet_height));
        EXPECT_EQ(placed.extra_height, c.extra);
        // What lies below the sheet follows its bottom edge: the button at 470 goes to 494 for the
        // taller sheet and up to 454 for the shorter one.
        EXPECT_EQ(shifted(ui::Rect::from_size(10, 470, 100, 20), placed.extra_height),
                  ui::Rect::from_size(10, 470 + c.extra, 100, 20));
        // The dialog takes the same difference, so 550 becomes 574 or 534.
        EXPECT_EQ(grown(ui::Rect::from_size(0, 0, 448, 550), placed.extra_height),
                  ui::Rect::from_size(0, 0, 448, 550 + c.extra));
        EXPECT_EQ(placed.extra_width, 0);
    }

    // Tabs that need more than the dialog's width widen it, the placeholder's
    // margin kept on both sides, and the buttons at the right move along.
    const SheetPlacement wide = place_sheet_in(448, placeholder, 470, 396);
    // The placeholder's left margin of 3 on both sides of a 470 wide sheet needs 476, which is 28
    // more than the 448 there are.
    EXPECT_EQ(wide.extra_width, 28);
    EXPECT_EQ(wide.sheet, ui::Rect::from_size(3, 63, 470, 396));
    EXPECT_EQ(grown(ui::Rect::from_size(0, 0, 448, 550), wide.extra_height, wide.extra_width),
              ui::Rect::from_size(0, 0, 476, 550));
    // The extra width moves the button from 380 to 408. Its top stays, because this sheet is as
    // tall as its placeholder.
    EXPECT_EQ(shifted(ui::Rect::from_size(380, 470, 60, 20), wide.extra_height, wide.extra_width),
              ui::Rect::from_size(408, 470, 60, 20));
}

} // namespace
