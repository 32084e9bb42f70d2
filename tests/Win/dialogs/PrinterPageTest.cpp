// The Printer page: its five lists filled from the option model and each
// choice cascaded through it, for both press models; a list of one shown as
// a plain text; the manual-feed tray refused while duplexing; locks and
// rights; and how the page looks.

#include "JobDialogFixture.h"

#include "Win/dialogs/ProofPageKind.h"
#include "core/CRoles.h"
#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"

namespace {

using namespace dialog_test;
using namespace printer_page_id;

// Pairs each setting kind of the model with the control that shows it. The model comparison and
// the lock test both walk this table, so a list missing here is checked by neither.
constexpr struct {
    int32_t kind;
    int id;
} lists[] = {{setting_kind::printer_type, printer},
             {setting_kind::resolution, resolution},
             {setting_kind::input_slot, tray},
             {setting_kind::media_type, media_type},
             {setting_kind::page_size, media_size}};

class PrinterPageTest : public JobDialogFixture {
protected:
    // Every list shows the model's choices and its current one.
    void expect_lists_follow_model(WinTabbedJobDialog& dialog) {
        CProofTabPagePrinter& page = printer_page(dialog);
        for (const auto& l : lists) {
            SCOPED_TRACE(l.id);
            // Starts as null so that the assertion catches a kind for which the model hands out no
            // list. The failed assertion leaves this helper only; the calling test goes on.
            const std::vector<std::wstring>* texts = nullptr;
            dialog.model().get_choice_texts(l.kind, texts);
            ASSERT_NE(texts, nullptr);
            EXPECT_EQ(items(page.controls(), l.id), *texts);
            // The index -1 asks the model for the current choice instead of a numbered one.
            EXPECT_EQ(page.controls().get_text(l.id), dialog.model().get_choice_text(l.kind, -1));
        }
    }
};

// One choice of the user's on the page and what follows from it.
struct Choice {
    const char* name;
    int id;
    std::wstring text;
    // What the copy holds afterwards.
    std::wstring printer_type, slot, media, size;
    double x_resolution;
    // The destination profile's paper, which follows the media per press model.
    std::wstring paper;
    // The report of what the model changed to fit (title text 341), or none.
    bool reported;
};

TEST_F(PrinterPageTest, EachChoiceCascadesThroughTheModelForBothPressModels) {
    // The rows build on each other in one open dialog, so their order matters. The 1200 chosen
    // first is still there after Transparency and Tabloid; Simple Press then turns 1200 into 600
    // and Tabloid into A4, which is why that row expects a report. A new row must state the values
    // left by the rows before it.
    const Choice choices[] = {
        {"a resolution", resolution, L"1200 x 600 dpi", L"Proof Press 1", L"Tray1", L"NormalBond",
         L"Letter", 1200, L"NormalBond Paper", false},
        {"a media type whose profiles differ", media_type, L"Transparency", L"Proof Press 1",
         L"Tray1", L"Transparency", L"Letter", 1200, L"Transparency", true},
        {"a size the first tray takes", media_size, L"Tabloid", L"Proof Press 1", L"Tray1",
         L"Transparency", L"Tabloid", 1200, L"Transparency", false},
        {"another printer type", printer, L"Simple Press", L"Simple Press", L"Tray1",
         L"Transparency", L"A4", 600, L"Transparency", true},
    };
    for (const PressModel* press : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        // Stays in force to the end of the loop body, so the job, the dialog and the expected
        // profiles all belong to the same press model.
        ScopedPressModel active(*press);
        Job& job = job_in_state(job_state::held);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            ASSERT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::printer)));
            // Opening the dialog may have raised boxes of its own; they are dropped so that the
            // counts below cover the choices alone.
            take_boxes();
            CProofTabPagePrinter& page = printer_page(dialog);
            expect_lists_follow_model(dialog);
            for (const Choice& c : choices) {
                SCOPED_TRACE(platform::to_utf8(press->name) + ": " + c.name);
                // Asserted because the later rows expect this choice to have been made.
                ASSERT_TRUE(page.controls().choose_text(c.id, c.text));
                const JobSettings& s = dialog.settings();
                EXPECT_EQ(s.printer_type_name, c.printer_type);
                EXPECT_EQ(s.input_slot, c.slot);
                EXPECT_EQ(s.media_type, c.media);
                EXPECT_EQ(s.page_size, c.size);
                EXPECT_EQ(s.resolution_x, c.x_resolution);
                EXPECT_EQ(s.destination_profile, paper(c.paper));
                // Checked again after each choice, since one choice can refill the other lists: a
                // new printer type brings its own resolutions and sizes.
                expect_lists_follow_model(dialog);
                const std::vector<Box> boxes = take_boxes();
                ASSERT_EQ(boxes.size(), c.reported ? 1u : 0u);
                if (c.reported) {
                    EXPECT_EQ(boxes[0].text.rfind(get_text(341), 0), 0u)
                        << platform::to_utf8(boxes[0].text);
                    // A change that follows from the user's own choice is reported as information,
                    // whereas the report at opening is a warning.
                    EXPECT_EQ(boxes[0].icon, ui::Icon::information);
                }
            }
            dialog.controls().click(ui::id_ok);
        });
        // The last row left Simple Press in the dialog's copy, so finding it in the job shows that
        // OK carried the final state over.
        EXPECT_EQ(job.get_settings().printer_type_name, L"Simple Press")
            << "OK writes the copy into the job";
        take_boxes();
    }
}

TEST_F(PrinterPageTest, AListOfOneShowsAsPlainText) {
    struct Case {
        const char* name;
        std::wstring printer_type;
        bool one_type;
        bool one_resolution;
    };
    const Case cases[] = {{"two types, three resolutions", L"Proof Press 1", false, false},
                          {"one resolution", L"Simple Press", false, true},
                          {"one type", L"Proof Press 1", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog and so destroyed after it: the single printer type remains
        // for as long as the dialog exists. In the other cases it stays null and the fixture's two
        // types are used.
        std::unique_ptr<test_support::FakePrinterTypes> only;
        if (c.one_type) {
            only = std::make_unique<test_support::FakePrinterTypes>();
            only->add(test_support::make_proof_press());
        }
        Job& job = job_in_state(job_state::held);
        // The settings are edited in a local copy, so they reach the job only through
        // set_settings, which must come before the dialog is built.
        JobSettings s = job.get_settings();
        s.printer_type_name = c.printer_type;
        job.set_settings(s);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            dialog.activate_page(0);
            ui::ControlMap& controls = printer_page(dialog).controls();
            // List and plain text take turns: in each pair exactly one is shown, depending on
            // whether there is more than one choice.
            EXPECT_EQ(controls.is_shown(printer), !c.one_type);
            EXPECT_EQ(controls.is_shown(printer_name), c.one_type);
            EXPECT_EQ(controls.is_shown(resolution), !c.one_resolution);
            EXPECT_EQ(controls.is_shown(resolution_name), c.one_resolution);
            if (c.one_type) {
                EXPECT_EQ(controls.get_text(printer_name), L"Proof Press 1");
            }
            if (c.one_resolution) {
                // The hidden list still holds its text, and the plain text must agree with it.
                EXPECT_EQ(controls.get_text(resolution_name), controls.get_text(resolution));
            }
            widget_test::render(dialog, std::string("printer page, ") + c.name);
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

TEST_F(PrinterPageTest, AManualTrayIsRefusedWhileDuplexing) {
    // The run with 0 is the counter-check: the same choice is accepted there, so the refusal comes
    // from duplexing and not from the tray.
    for (const int32_t duplexing : {1, 0}) {
        SCOPED_TRACE(duplexing);
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        s.duplexing = duplexing;
        job.set_settings(s);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            dialog.activate_page(0);
            take_boxes();
            ui::ControlMap& controls = printer_page(dialog).controls();
            // Noted before the choice, because a refusal must put this text back in the list.
            const std::wstring shown_before = controls.get_text(tray);
            // True even for the refused tray: the entry exists and can be picked, and the refusal
            // follows as a reaction to the pick.
            ASSERT_TRUE(controls.choose_text(tray, L"Manual Feed"));
            const std::vector<Box> boxes = take_boxes();
            if (duplexing != 0) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, get_text(570));
                EXPECT_EQ(boxes[0].caption, get_text(569));
                EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
                EXPECT_EQ(controls.get_text(tray), shown_before);
                // The refusal must restore the control and leave the settings alone; checking one
                // would not prove the other.
                EXPECT_EQ(dialog.settings().input_slot, L"Tray1");
            } else {
                // The settings hold the tray's key, "ManualFeed", while the list shows its text,
                // "Manual Feed".
                EXPECT_EQ(dialog.settings().input_slot, L"ManualFeed");
                EXPECT_EQ(controls.get_text(tray), L"Manual Feed");
            }
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// Read-only, without the right to edit, or a kind locked by the model: the
// controls are disabled; without the right the page saves nothing.
TEST_F(PrinterPageTest, LocksAndRightsDisableTheControls) {
    struct Case {
        const char* name;
        bool editable;
        int32_t role; // 0 administrator, 2 guest (no right to edit)
        bool lists_enabled;
    };
    // Read-only and guest each disable the controls by themselves: the guest case is opened as
    // editable, and the read-only case runs as administrator.
    const Case cases[] = {
        {"editable", true, 0, true}, {"read-only", false, 0, false}, {"a guest", true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_current_role(c.role);
        Job& job = job_in_state(job_state::held);
        CTabbedProofDialog dialog(nullptr, job, false, c.editable, false, false);
        run(dialog, [&] {
            dialog.activate_page(0);
            CProofTabPagePrinter& page = printer_page(dialog);
            for (const auto& l : lists)
                EXPECT_EQ(page.controls().is_enabled(l.id), c.lists_enabled) << l.id;
            EXPECT_EQ(page.controls().is_enabled(require_calibration), c.lists_enabled);
            if (c.role == 2) {
                // The box is enabled and ticked by force, past the lock a guest would meet, to
                // show that save_page checks the right itself. It returns true and still leaves
                // the setting false.
                page.controls().enable(require_calibration, true);
                page.controls().set_check(require_calibration, 1);
                EXPECT_TRUE(page.save_page());
                EXPECT_FALSE(dialog.settings().require_calibration)
                    << "a guest's page saves nothing";
            }
            dialog.controls().click(ui::id_cancel);
        });
        // Back to administrator, so that the next case and later tests do not inherit the guest.
        get_roles().set_current_role(0);
        take_boxes();
    }
}

// Unlike a choice in one of the lists, which reaches the dialog's settings at once, this tick
// stays in the control until the page is saved.
TEST_F(PrinterPageTest, RequireCalibrationWaitsForThePageToBeSaved) {
    Job& job = job_in_state(job_state::held);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        dialog.activate_page(0);
        ui::ControlMap& controls = printer_page(dialog).controls();
        controls.click(require_calibration);
        EXPECT_FALSE(dialog.settings().require_calibration);
        // Leaving the page saves it, so the setting turns true here, before OK is clicked. OK then
        // takes it from the dialog's copy into the job.
        ASSERT_TRUE(dialog.activate_page(1));
        EXPECT_TRUE(dialog.settings().require_calibration);
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(job.get_settings().require_calibration);
    take_boxes();
}

} // namespace
