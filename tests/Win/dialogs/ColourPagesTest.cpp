// The colour pages, basic and advanced: their lists filled from the option
// model and shown sorted, for media with and without links; each choice
// written into the copy at once; the proof mark only at the save, and
// never by a read-only look or a guest; the Basic and Advanced buttons; the
// printer type's notice for an uncorrected proof; the warning of an
// advanced page without profiles; a failing model caught at the handler;
// and how the pages look.

#include "JobDialogFixture.h"

#include "Win/dialogs/CProofTabColorAdvancedPS.h"
#include "Win/dialogs/CProofTabColorBasicPS.h"
#include "Win/dialogs/ProofPageKind.h"
#include "core/CRoles.h"
#include "core/ScopedSystemLog.h"
#include "core/contract/HvPrinterFeatures.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <QLabel>
#include <QString>

#include <algorithm>

namespace {

using namespace dialog_test;
using namespace colour_page_id;

class ColourPagesTest : public JobDialogFixture {
protected:
    // A held job of Proof Press 1 on that media, in that colour mode.
    Job& colour_job(const std::wstring& media, int32_t colour_mode) {
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        s.media_type = media;
        s.colour_mode = colour_mode;
        job.set_settings(s);
        return job;
    }
    // Turns to the colour page and answers it.
    static ColourPage& colour_page(WinTabbedJobDialog& dialog) {
        EXPECT_TRUE(dialog.activate_page(dialog.colour_page_index()));
        return *dynamic_cast<ColourPage*>(dialog.active_page());
    }
    static std::vector<std::wstring> sorted(std::vector<std::wstring> texts) {
        std::stable_sort(texts.begin(), texts.end(),
                         [](const std::wstring& a, const std::wstring& b) {
                             return QString::fromStdWString(a).compare(QString::fromStdWString(b),
                                                                       Qt::CaseInsensitive) < 0;
                         });
        return texts;
    }
    // Every list of the page shows its model list sorted, and the current
    // choice.
    static void expect_lists_follow_model(WinTabbedJobDialog& dialog, ColourPage& page,
                                          std::initializer_list<std::pair<int, int32_t>> lists) {
        for (const auto& [id, kind] : lists) {
            SCOPED_TRACE(id);
            const std::vector<std::wstring>* texts = nullptr;
            dialog.model().get_choice_texts(kind, texts);
            ASSERT_NE(texts, nullptr);
            EXPECT_EQ(items(page.controls(), id), sorted(*texts));
            EXPECT_EQ(page.controls().get_text(id), dialog.model().get_choice_text(kind, -1));
        }
    }
};

TEST_F(ColourPagesTest, TheListsShowTheCatalogueSortedForMediaWithAndWithoutLinks) {
    struct Case {
        const char* name;
        std::wstring media;
        bool links_installed;
        std::vector<std::wstring> links;
    };
    const Case cases[] = {
        {"a media with its link", L"Transparency", true, {L"Film link", get_text(614)}},
        {"a media without links", L"DUDCover", false, {get_text(614)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.links_installed)
            sources_.device_links.erase(c.media);
        Job& job = colour_job(c.media, basic_colour_mode);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            ColourPage& page = colour_page(dialog);
            expect_lists_follow_model(dialog, page,
                                      {{rgb_space, setting_kind::rgb_source},
                                       {cmyk_link, setting_kind::cmyk_link},
                                       {gray_adjust, setting_kind::gray_adjustment}});
            EXPECT_EQ(items(page.controls(), cmyk_link), sorted(c.links));
            EXPECT_EQ(items(page.controls(), rgb_space),
                      (std::vector<std::wstring>{L"Adobe RGB (1998)", L"sRGB"}));
            widget_test::render(dialog, std::string("basic colour page, ") + c.name);
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

TEST_F(ColourPagesTest, EachListChoiceIsWrittenAtOnceAndTheProofMarkAtTheSave) {
    Job& job = colour_job(L"NormalBond", advanced_colour_mode);
    JobSettings s = job.get_settings();
    s.proof_mark = false;
    job.set_settings(s);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        ColourPage& page = colour_page(dialog);
        take_boxes();
        expect_lists_follow_model(dialog, page,
                                  {{rgb_space, setting_kind::rgb_source},
                                   {colour_page_id::cmyk_source, setting_kind::cmyk_source},
                                   {destination, setting_kind::destination_profile},
                                   {rendering_intent, setting_kind::rendering_intent},
                                   {gray_adjust, setting_kind::gray_adjustment}});
        struct Choice {
            int id;
            std::wstring text;
            std::function<std::wstring()> stored;
            std::wstring expected;
        };
        const JobSettings& copy = dialog.settings();
        const Choice choices[] = {
            {rgb_space, L"Adobe RGB (1998)", [&] { return copy.rgb_source; }, L"Adobe RGB (1998)"},
            {destination, paper_description(L"Reved DA12 NormalBond Paper"),
             [&] { return copy.destination_profile; },
             profile("Profiles/Destination", L"Reved DA12 NormalBond Paper")},
            {rendering_intent, get_text(416),
             [&] { return std::to_wstring(copy.rendering_intent); }, L"2"},
            {gray_adjust, L"Warmer", [&] { return copy.gray_adjustment; }, L"Warmer"},
        };
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.id);
            ASSERT_TRUE(page.controls().choose_text(c.id, c.text));
            EXPECT_EQ(c.stored(), c.expected);
            EXPECT_EQ(page.shown_text(c.id), page.controls().get_text(c.id));
        }
        take_boxes();
        ASSERT_TRUE(page.controls().click(proof_mark));
        widget_test::render(dialog, "advanced colour page");
        EXPECT_FALSE(dialog.settings().proof_mark) << "the check box waits for the save";
        ASSERT_TRUE(dialog.activate_page(0));
        EXPECT_TRUE(dialog.settings().proof_mark);
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_EQ(job.get_settings().rendering_intent, 2);
    take_boxes();
}

TEST_F(ColourPagesTest, BasicAndAdvancedExchangeThePageThroughTheirButtons) {
    Job& job = colour_job(L"NormalBond", basic_colour_mode);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        const int colour = dialog.colour_page_index();
        ColourPage& basic = colour_page(dialog);
        EXPECT_NE(dynamic_cast<CProofTabColorBasicPS*>(&basic), nullptr);
        EXPECT_EQ(basic.controls().get_check(colour_page_id::basic), 1);
        ASSERT_TRUE(basic.controls().click(colour_page_id::basic));
        EXPECT_EQ(dialog.page_at(colour), &basic) << "the page's own form changes nothing";

        ASSERT_TRUE(basic.controls().click(colour_page_id::advanced));
        auto* advanced = dynamic_cast<CProofTabColorAdvancedPS*>(dialog.page_at(colour));
        ASSERT_NE(advanced, nullptr);
        EXPECT_EQ(dialog.active_index(), colour);
        EXPECT_EQ(dialog.settings().colour_mode, advanced_colour_mode);
        EXPECT_EQ(advanced->controls().get_check(colour_page_id::advanced), 1);
        EXPECT_EQ(advanced->controls().get_check(colour_page_id::basic), 0);
        EXPECT_FALSE(advanced->controls().has_control(cmyk_link));
        EXPECT_EQ(items(advanced->controls(), destination).size(), 2u)
            << "the media's papers of both press models";

        ASSERT_TRUE(advanced->controls().click(colour_page_id::basic));
        EXPECT_EQ(dialog.page_at(colour), &basic);
        EXPECT_EQ(dialog.settings().colour_mode, basic_colour_mode);
        EXPECT_EQ(basic.controls().get_check(colour_page_id::basic), 1) << "its own button again";
        EXPECT_EQ(basic.controls().get_check(colour_page_id::advanced), 0);
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

// A read-only look at a job's settings or a guest never writes the proof
// mark, and the locks disable the page's controls, the mode buttons with
// the colour mode's.
TEST_F(ColourPagesTest, LocksRightsAndReadOnlyKeepTheProofMark) {
    struct Case {
        const char* name;
        bool editable;
        int32_t role;
        bool enabled;
        bool written;
    };
    const Case cases[] = {{"editable", true, 0, true, true},
                          {"read-only", false, 0, false, false},
                          {"a guest", true, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        get_roles().set_current_role(c.role);
        Job& job = colour_job(L"NormalBond", basic_colour_mode);
        CTabbedProofDialog dialog(nullptr, job, false, c.editable, false, false);
        run(dialog, [&] {
            ColourPage& page = colour_page(dialog);
            for (int id : {rgb_space, cmyk_link, gray_adjust, proof_mark, colour_page_id::basic,
                           colour_page_id::advanced})
                EXPECT_EQ(page.controls().is_enabled(id), c.enabled) << id;
            page.controls().enable(proof_mark, true);
            page.controls().set_check(proof_mark, 0);
            EXPECT_TRUE(page.save_page());
            EXPECT_EQ(dialog.settings().proof_mark, !c.written);
            dialog.controls().click(ui::id_cancel);
        });
        get_roles().set_current_role(0);
        take_boxes();
    }
}

// A grey adjustment the job's input type cannot use is off, and its note
// says why in place of what it does.
TEST_F(ColourPagesTest, AGreyAdjustmentThatCannotActIsOffAndItsNoteSaysWhy) {
    const std::wstring what_it_does =
        L"The 'Gray Adjust' is used to convert Grayscale pages of data.";
    const std::wstring why_not = format_text1(1080, input_type_.get_name());
    for (const bool grey_options : {true, false}) {
        SCOPED_TRACE(grey_options ? "an input type with grey pages" : "a colour input type");
        input_type_.allows.gray_options = grey_options;
        Job& job = colour_job(L"NormalBond", basic_colour_mode);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            ColourPage& page = colour_page(dialog);
            EXPECT_EQ(page.controls().is_enabled(gray_adjust), grey_options);
            std::vector<std::wstring> notes;
            for (const QLabel* label : page.findChildren<QLabel*>())
                notes.push_back(label->text().toStdWString());
            EXPECT_EQ(std::count(notes.begin(), notes.end(), what_it_does), grey_options ? 1 : 0);
            EXPECT_EQ(std::count(notes.begin(), notes.end(), why_not), grey_options ? 0 : 1);
            if (!grey_options)
                widget_test::render(dialog, "basic colour page, grey adjustment off");
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

TEST_F(ColourPagesTest, TheUncorrectedLinkShowsThePrinterTypesOwnNotice) {
    auto& warning =
        dynamic_cast<test_support::FakePrinterType&>(*types_.find_printer_type(L"Proof Press 1"));
    warning.set_type_text(1, L"An uncorrected proof shows the press's own colours.");
    struct Case {
        const char* name;
        int32_t feature;
        std::wstring link;
        bool notice;
    };
    const Case cases[] = {{"uncorrected on a type that warns", 1, get_text(614), true},
                          {"a link on a type that warns", 1, L"Bond link", false},
                          {"uncorrected on a type that does not warn", 0, get_text(614), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warning.set_feature(HvWarnIfUncorrected, c.feature);
        Job& job = colour_job(L"NormalBond", basic_colour_mode);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            ColourPage& page = colour_page(dialog);
            take_boxes();
            for (int times = 0; times < 2; ++times) {
                ASSERT_TRUE(page.controls().choose_text(cmyk_link, c.link));
                const std::vector<Box> boxes = take_boxes();
                ASSERT_EQ(boxes.size(), c.notice ? 1u : 0u) << "once per choice";
                if (c.notice) {
                    EXPECT_EQ(boxes[0].text,
                              L"An uncorrected proof shows the press's own colours.");
                    EXPECT_EQ(boxes[0].icon, ui::Icon::information);
                }
            }
            EXPECT_EQ(dialog.settings().cmyk_link.empty(), c.link == get_text(614));
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

TEST_F(ColourPagesTest, TheAdvancedPageWarnsEachTimeItHasNoProfilesAndStillOpens) {
    sources_.source_profiles.clear();
    Job& job = colour_job(L"NormalBond", advanced_colour_mode);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        take_boxes();
        for (int times = 0; times < 2; ++times) {
            ColourPage& page = colour_page(dialog);
            const std::vector<Box> boxes = take_boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, get_text(564));
            EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
            EXPECT_EQ(dialog.active_page(), &page);
            EXPECT_EQ(items(page.controls(), colour_page_id::cmyk_source),
                      std::vector<std::wstring>{get_text(612)});
            EXPECT_FALSE(page.controls().is_enabled(colour_page_id::cmyk_source));
            ASSERT_TRUE(dialog.activate_page(0));
        }
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

// Proof Press 1 failing while the test says so, as a printer type whose
// plug-in went away would.
class FailingPress : public test_support::FakePrinterType {
public:
    explicit FailingPress(bool& failing)
        : FakePrinterType(*test_support::make_proof_press()), failing_(failing) {}
    int32_t get_feature(int32_t id) override {
        if (failing_)
            throw osl_runtime_error(L"The printer type does not answer.");
        return FakePrinterType::get_feature(id);
    }

private:
    bool& failing_;
};

TEST_F(ColourPagesTest, AFailingModelIsShownAndLoggedAndTheDialogGoesOn) {
    ScopedSystemLog log;
    bool failing = false;
    types_.add(std::make_unique<FailingPress>(failing));
    Job& job = colour_job(L"NormalBond", advanced_colour_mode);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    const int result = run(dialog, [&] {
        ColourPage& page = colour_page(dialog);
        take_boxes();
        failing = true;
        ASSERT_TRUE(page.controls().choose_text(rgb_space, L"Adobe RGB (1998)"));
        failing = false;
        EXPECT_EQ(dialog.settings().rgb_source, L"Adobe RGB (1998)")
            << "written before the cascade failed";
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"The printer type does not answer.");
        EXPECT_EQ(boxes[0].icon, ui::Icon::error);
        dialog.controls().click(ui::id_ok);
    });
    EXPECT_EQ(result, ui::id_ok);
    log.expect_error_line(L"Job settings: The printer type does not answer.");
    take_boxes();
}

} // namespace
