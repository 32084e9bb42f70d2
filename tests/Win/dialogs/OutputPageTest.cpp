// The Output page: its exchange stopping at the first bad field with the
// focus there, the limits of copies and pages, the many-copies question
// asked once, reduce / enlarge kept within its limits, To Fit's shown and
// stored scale, the staple list and the add-on proofing box shown only
// where they apply, the controls that write the page at once by press
// model, and how the page looks.

#include "JobDialogFixture.h"

#include "Win/dialogs/CProofTabPageOutput.h"
#include "Win/dialogs/ProofPageKind.h"
#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "jobs/PrinterTypeStub.h"
#include "platform/Unicode.h"

#include <QCoreApplication>
#include <QFocusEvent>

namespace {

using namespace dialog_test;
using namespace output_page_id;

constexpr const wchar_t* many_copies = L"Do you really want this many copies ?";
constexpr const wchar_t* at_maximum = L"The reduce / enlarge value was reset to its maximum limit.";
constexpr const wchar_t* at_minimum = L"The reduce / enlarge value was reset to its minimum limit.";

class OutputPageTest : public JobDialogFixture {
protected:
    Job& output_job(const std::function<void(JobSettings&)>& change = {}) {
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        // A job's settings start from the defaults of a new job: pages 1 to
        // 1 (the bare record's 0 is refused by the page's exchange even
        // while "All" is chosen).
        s.first_page = s.last_page = 1;
        s.scale = 0.8;
        if (change)
            change(s);
        job.set_settings(s);
        return job;
    }
    static CProofTabPageOutput& output_page(WinTabbedJobDialog& dialog) {
        EXPECT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::output)));
        return *dynamic_cast<CProofTabPageOutput*>(dialog.active_page());
    }
    // The reduce / enlarge edit loses the keyboard focus.
    static void leave_scale(CProofTabPageOutput& page) {
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(page.controls().control(scale), &left);
    }
};

TEST_F(OutputPageTest, TheExchangeStopsAtTheFirstBadFieldWithTheFocusOnIt) {
    Job& job = output_job();
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        take_boxes();
        ui::ControlMap& controls = page.controls();
        controls.click(rip_only);
        controls.set_text(copies, L"0");
        controls.set_text(first_page, L"0");
        EXPECT_FALSE(page.save_page());
        std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u) << "only the first bad field is complained about";
        EXPECT_EQ(boxes[0].text, L"Enter a whole number from 1 to 999.");
        EXPECT_TRUE(controls.has_focus(copies));
        EXPECT_FALSE(dialog.settings().rip_only) << "a refused page writes nothing";
        EXPECT_EQ(dialog.settings().copies, 1);

        // A rotation is read before the copies: it is written all the same.
        ASSERT_TRUE(controls.choose_text(rotation, get_text(412)));
        EXPECT_EQ(dialog.settings().rotation, 2);
        boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"Enter a whole number from 1 to 999.");

        EXPECT_FALSE(dialog.activate_page(0)) << "the page refuses to be left";
        take_boxes();
        controls.set_text(copies, L"2");
        controls.set_text(first_page, L"1");
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_TRUE(dialog.settings().rip_only);
        EXPECT_EQ(dialog.settings().copies, 2);
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

TEST_F(OutputPageTest, CopiesAndPagesAreKeptWithinTheirLimits) {
    struct Case {
        const char* name;
        const wchar_t *copies, *first, *last;
        const wchar_t* complaint; // null: accepted
    };
    const Case cases[] = {
        {"the least", L"1", L"1", L"1", nullptr},
        {"the most pages", L"9", L"9999", L"9999", nullptr},
        {"no copies", L"0", L"1", L"1", L"Enter a whole number from 1 to 999."},
        {"page 0", L"1", L"0", L"1", L"Enter a whole number from 1 to 9999."},
        {"the last before the first", L"1", L"5", L"4", L"Enter a whole number from 5 to 9999."},
        {"not a number", L"1", L"1", L"x", L"Enter a whole number."},
    };
    Job& job = output_job();
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        // Chosen once: the radio's click reads the page, and a bad field
        // left by the case before would be complained about again.
        ASSERT_TRUE(page.controls().click(page_range));
        take_boxes();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            page.controls().set_text(copies, c.copies);
            page.controls().set_text(first_page, c.first);
            page.controls().set_text(last_page, c.last);
            EXPECT_EQ(page.save_page(), c.complaint == nullptr);
            const std::vector<Box> boxes = take_boxes();
            if (c.complaint == nullptr) {
                ASSERT_TRUE(boxes.empty());
                EXPECT_TRUE(dialog.settings().page_range);
                EXPECT_EQ(std::to_wstring(dialog.settings().first_page), c.first);
                EXPECT_EQ(std::to_wstring(dialog.settings().last_page), c.last);
            } else {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, c.complaint);
            }
        }
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

// A new file's settings may hold pages 0 to 0 while all pages are printed;
// the disabled page numbers must not keep the page or the dialog open.
TEST_F(OutputPageTest, PageNumbersAreCheckedOnlyForARange) {
    Job& job = output_job([](JobSettings& s) { s.first_page = s.last_page = 0; });
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        take_boxes();
        EXPECT_FALSE(page.controls().is_enabled(first_page));
        EXPECT_TRUE(page.save_page());
        EXPECT_TRUE(take_boxes().empty());
        ASSERT_TRUE(page.controls().click(page_range));
        take_boxes();
        EXPECT_FALSE(page.save_page());
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"Enter a whole number from 1 to 9999.");
        ASSERT_TRUE(page.controls().click(all_pages));
        take_boxes();
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(job.get_settings().page_range);
    take_boxes();
}

TEST_F(OutputPageTest, ManyCopiesAreAskedAboutOnceWhateverTheAnswer) {
    Job& job = output_job();
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        take_boxes();
        page.controls().set_text(copies, L"10");
        // The tests' boxes answer OK, which is not Yes: the answer is No.
        EXPECT_FALSE(page.save_page());
        std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, many_copies);
        EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
        EXPECT_TRUE(page.controls().has_focus(copies));
        EXPECT_EQ(dialog.settings().copies, 1);

        dialog.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(take_boxes().empty()) << "not asked a second time";
    EXPECT_EQ(job.get_settings().copies, 10);
}

TEST_F(OutputPageTest, ReduceEnlargeIsClampedWithItsMessageWhenItsFieldIsLeft) {
    struct Case {
        const wchar_t* typed;
        int32_t kept;
        const wchar_t* message;
    };
    const Case cases[] = {{L"24", 25, at_minimum},
                          {L"25", 25, nullptr},
                          {L"600", 600, nullptr},
                          {L"601", 600, at_maximum}};
    Job& job = output_job();
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        take_boxes();
        EXPECT_EQ(page.controls().get_text(scale), L"80");
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::to_utf8(c.typed));
            page.controls().set_text(scale, c.typed);
            leave_scale(page);
            EXPECT_EQ(page.controls().get_text(scale), std::to_wstring(c.kept));
            EXPECT_DOUBLE_EQ(dialog.settings().scale, c.kept * 0.01) << "written at once";
            const std::vector<Box> boxes = take_boxes();
            ASSERT_EQ(boxes.size(), c.message != nullptr ? 1u : 0u);
            if (c.message != nullptr) {
                EXPECT_EQ(boxes[0].text, c.message);
                EXPECT_EQ(boxes[0].icon, ui::Icon::information);
            }
        }
        // Taken by OK without leaving the field, a percentage is kept
        // within the limits too.
        page.controls().set_text(scale, L"999");
        dialog.controls().click(ui::id_ok);
    });
    const std::vector<Box> boxes = take_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, at_maximum);
    EXPECT_DOUBLE_EQ(job.get_settings().scale, 6.0);
}

// Proof Press 1 with the paper and the imageable area of its letter size,
// so that a page can be fitted.
class FittingPress : public test_support::FakePrinterType {
public:
    FittingPress()
        : FakePrinterType(*test_support::make_proof_press()),
          ppd_(new HvObject<job_test::PageSizePPD>()) {
        ppd_->sizes = {{"Letter", 612, 792, 18, 18, 594, 774}};
    }
    ~FittingPress() override { ppd_->Release(); }
    InterfacePtr<IHvPPDInfo> get_ppd_info() override { return InterfacePtr<IHvPPDInfo>(ppd_); }

private:
    HvObject<job_test::PageSizePPD>* ppd_;
};

TEST_F(OutputPageTest, ToFitShowsTheFittedPercentageWhichOnlyOkStores) {
    types_.add(std::make_unique<FittingPress>());
    // A 17 x 22 inch page fits 8 x 10.5 inches upright at 47 %.
    Job& job = output_job();
    job.width_inches = 17;
    job.height_inches = 22;
    job.page_size_known = true;
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageOutput& page = output_page(dialog);
        take_boxes();
        ASSERT_TRUE(page.controls().click(to_fit));
        EXPECT_FALSE(page.controls().is_enabled(scale));
        EXPECT_EQ(page.controls().get_text(scale), L"47");
        EXPECT_TRUE(dialog.settings().scale_to_fit) << "written at once";
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_DOUBLE_EQ(dialog.settings().scale, 0.8) << "leaving the page keeps the stored scale";
        CProofTabPageOutput& again = output_page(dialog);
        EXPECT_EQ(again.controls().get_text(scale), L"47");
        widget_test::render(dialog, "output page, to fit");
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(job.get_settings().scale_to_fit);
    EXPECT_DOUBLE_EQ(job.get_settings().scale, 0.47)
        << "OK on the page stores the percentage shown";
}

// A page whose size is not known cannot be fitted: the model offers no To
// Fit for it, and a job fitted before shows its stored percentage.
TEST_F(OutputPageTest, WithoutAKnownPageSizeAFittedJobShowsItsStoredPercentage) {
    Job& job = output_job([](JobSettings& s) { s.scale_to_fit = true; });
    job.page_size_known = false;
    {
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            CProofTabPageOutput& page = output_page(dialog);
            EXPECT_FALSE(page.controls().is_enabled(to_fit));
            EXPECT_EQ(page.controls().get_check(to_fit), 0);
            dialog.controls().click(ui::id_cancel);
        });
    }
    CTabbedProofDialog look(nullptr, job, false, false, false, false);
    run(look, [&] {
        CProofTabPageOutput& page = output_page(look);
        EXPECT_EQ(page.controls().get_check(to_fit), 1);
        EXPECT_FALSE(page.controls().is_enabled(scale));
        EXPECT_EQ(page.controls().get_text(scale), L"80");
        look.controls().click(ui::id_cancel);
    });
    take_boxes();
}

TEST_F(OutputPageTest, TheStapleListShowsOnlyForAPrinterTypeWithAStapler) {
    struct Case {
        const char* name;
        std::wstring printer_type;
        bool editable;
        bool shown;
    };
    // An editable dialog's model settles a type not loaded on a loaded one;
    // a read-only dialog keeps it.
    const Case cases[] = {{"a stapler", L"Proof Press 1", true, true},
                          {"no stapler", L"Simple Press", true, false},
                          {"a type not loaded", L"Gone Press", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = output_job([&](JobSettings& s) { s.printer_type_name = c.printer_type; });
        CTabbedProofDialog dialog(nullptr, job, false, c.editable, false, false);
        run(dialog, [&] {
            CProofTabPageOutput& page = output_page(dialog);
            ASSERT_EQ(dialog.settings().printer_type_name, c.printer_type);
            EXPECT_EQ(page.controls().is_shown(stapling), c.shown);
            EXPECT_EQ(page.controls().is_shown(stapling_label), c.shown);
            // A read-only model leaves every state as it finds it, so only
            // an editable dialog knows the add-on option is not installed.
            if (c.editable) {
                EXPECT_FALSE(page.controls().is_shown(varl_proof))
                    << "the add-on proofing option is not installed";
            }
            EXPECT_EQ(page.controls().get_check(varl_proof), 0);
            widget_test::render(dialog, std::string("output page, ") + c.name);
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// Which controls write the whole page at once: a pending switch (the job
// slug) reaches the copy only when the page is written.
TEST_F(OutputPageTest, FinishingWritesThePageAtOnceOnAPressWithASorterStapler) {
    enum class Act { uncheck_collate, uncheck_reverse, other_tray, anti_aliasing };
    struct Case {
        const char* name;
        const PressModel& press;
        int32_t stapling;
        Act act;
        bool written;
    };
    const PressModel& dud = didav_dud_11x0_model();
    const PressModel& redorudar = reved_redorudar_12_model();
    const Case cases[] = {
        {"DUD, stapled, collation off", dud, 1, Act::uncheck_collate, true},
        {"DUD, stapled, reverse order off", dud, 1, Act::uncheck_reverse, true},
        {"DUD, stapled, another tray", dud, 1, Act::other_tray, true},
        {"DUD, not stapled, collation off", dud, 0, Act::uncheck_collate, false},
        {"DUD, not stapled, another tray", dud, 0, Act::other_tray, false},
        {"RedoRudar, stapled, collation off", redorudar, 1, Act::uncheck_collate, false},
        {"RedoRudar, stapled, reverse order off", redorudar, 1, Act::uncheck_reverse, false},
        {"RedoRudar, stapled, another tray", redorudar, 1, Act::other_tray, false},
        {"DUD, an anti-aliasing choice", dud, 0, Act::anti_aliasing, true},
        {"RedoRudar, an anti-aliasing choice", redorudar, 0, Act::anti_aliasing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPressModel active(c.press);
        Job& job = output_job([&](JobSettings& s) {
            s.stapling = c.stapling;
            s.collate = true;
            s.reverse_order = true;
            if (c.stapling != 0 && c.press.sorter_stapler != nullptr)
                s.output_bin = c.press.sorter_stapler->bin;
        });
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            CProofTabPageOutput& page = output_page(dialog);
            take_boxes();
            ASSERT_EQ(dialog.settings().stapling, c.stapling);
            ui::ControlMap& controls = page.controls();
            ASSERT_TRUE(controls.click(job_slug));
            switch (c.act) {
            case Act::uncheck_collate:
                ASSERT_TRUE(controls.click(collate));
                break;
            case Act::uncheck_reverse:
                ASSERT_TRUE(controls.click(reverse_order));
                break;
            case Act::other_tray:
                ASSERT_TRUE(controls.choose_text(output_tray, L"Face Up Tray"));
                break;
            case Act::anti_aliasing:
                ASSERT_TRUE(controls.choose_text(anti_aliasing, get_text(407)));
                EXPECT_EQ(dialog.settings().anti_aliasing, 3);
                break;
            }
            EXPECT_EQ(dialog.settings().job_slug, c.written);
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

} // namespace
