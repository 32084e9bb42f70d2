// The Summary page: the values it shows (flags, the scale or To Fit, the
// archive location's last folder with the whole folder as its tip, the
// not-applicable texts of a grey job, of a dialog without a job and of
// archiving switched off), which labels are links and which highlighted by
// their lock words, the lines hidden for a missing option, clicks that
// lead to a page's control and clicks that lead nowhere, and the page
// shown anew when settings are loaded while it is in front.

#include "JobDialogFixture.h"

#include "Win/dialogs/CProofTabPageSummary.h"
#include "Win/dialogs/CTabbedJobSetDialog.h"
#include "Win/dialogs/ProofPageKind.h"
#include "Win/views/CSummaryLabel.h"
#include "core/HalvionPrefs.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"

#include <QTest>

namespace {

using namespace dialog_test;
using namespace summary_page_id;

// Opens dialogs on their Summary page and checks each label's text, link and highlight against the
// job settings and the lock words of the dialog's model. summary_job prepares the job, summary
// returns the page in front, and shown_again turns away and back when a test has altered the model
// behind an open page. Lock words must therefore be changed before shown_again is called, while
// job settings have to be in place before the dialog is built. Nearly all dialogs are left by
// Cancel, as the tests are about what is shown.
class SummaryPageTest : public JobDialogFixture {
protected:
    SummaryPageTest() { prefs_.initialize(nullptr); }

    // Sets one page and a scale of 1.0 first, so that change can override them.
    Job& summary_job(const std::function<void(JobSettings&)>& change = {}) {
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        s.first_page = s.last_page = 1;
        s.scale = 1.0;
        // Calling an empty std::function throws, and cases without a change of their own pass one.
        if (change)
            change(s);
        job.set_settings(s);
        return job;
    }
    // The dialogs open on the Summary page.
    static CProofTabPageSummary& summary(WinTabbedJobDialog& dialog) {
        // Works on the page in front, so the Summary page must be active when this is called.
        auto* page = dynamic_cast<CProofTabPageSummary*>(dialog.active_page());
        EXPECT_NE(page, nullptr) << "the dialog opens on its Summary page";
        return *page;
    }
    // Shown anew after the test changed what the page reads.
    static CProofTabPageSummary& shown_again(WinTabbedJobDialog& dialog) {
        // Turning to the tracking page and back makes the dialog show the Summary page anew. Use
        // the returned page afterwards, not one fetched earlier.
        EXPECT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::tracking)));
        EXPECT_TRUE(dialog.activate_page(dialog.index_of_kind(proof_page::summary)));
        return summary(dialog);
    }
    // The expected mode text is taken from the dialog's settings, not written out, so the test
    // does not fix its wording.
    static std::wstring job_settings_mode_text(WinTabbedJobDialog& dialog) {
        return dialog.settings().get_colour_mode_text();
    }
    static std::wstring text(CProofTabPageSummary& page, int id) {
        return page.label(id)->text().toStdWString();
    }

    HalvionPrefs prefs_;
};

// Each case changes one or a few settings, opens a dialog and compares a single label.
TEST_F(SummaryPageTest, ValuesAreShownAsTheirSettingsAsk) {
    struct Case {
        const char* name;
        std::function<void(JobSettings&)> change;
        int label;
        std::wstring shown;
    };
    // Some values traced: a scale of 1.257 is 125.7 percent and shows as 126. "/srv/Jobs/Archive/"
    // shows as its last folder, "Archive", whereas "\Archive\" has a single folder and loses just
    // its closing separator. With archiving off, a stored path or a set archive_input gives way to
    // text 576.
    const Case cases[] = {
        {"a set flag", [](JobSettings& s) { s.rip_only = true; }, rip_only, get_text(572)},
        {"a clear flag", [](JobSettings& s) { s.rip_only = false; }, rip_only, get_text(573)},
        {"keep input is delete input inverted", [](JobSettings& s) { s.delete_input = true; },
         keep_input, get_text(573)},
        {"a scale rounded to a whole percentage", [](JobSettings& s) { s.scale = 1.257; },
         reduce_enlarge, L"126"},
        {"To Fit", [](JobSettings& s) { s.scale_to_fit = true; }, reduce_enlarge, get_text(574)},
        {"copies", [](JobSettings& s) { s.copies = 7; }, copies, L"7"},
        {"a page range is text, not a flag",
         [](JobSettings& s) {
             // All three fields are needed to make this a range, here pages 2 to 5; the expected
             // text is then asked of the settings.
             s.page_range = true;
             s.first_page = 2;
             s.last_page = 5;
         },
         pages, L""},
        {"the printer's device name", {}, printer, L"Proof Press 1"},
        {"the archive location's last folder",
         [](JobSettings& s) {
             s.create_archive = true;
             s.archive_path = L"/srv/Jobs/Archive/";
         },
         location, L"Archive"},
        {"an archive location with one folder is shown whole",
         [](JobSettings& s) {
             s.create_archive = true;
             s.archive_path = L"\\Archive\\";
         },
         location, L"\\Archive"},
        {"archiving off: the location does not apply",
         [](JobSettings& s) {
             s.create_archive = false;
             s.archive_path = L"/srv/Jobs/Archive/";
         },
         location, get_text(576)},
        {"archiving off: the archive switches do not apply",
         [](JobSettings& s) {
             s.create_archive = false;
             s.archive_input = true;
         },
         archive_input, get_text(576)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer case has no change and shows the job as summary_job leaves it.
        Job& job = summary_job(c.change);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            CProofTabPageSummary& page = summary(dialog);
            // Empty: the copy's own page range text.
            EXPECT_EQ(text(page, c.label),
                      c.shown.empty() ? job.get_settings().get_pages_text() : c.shown);
            // The label shows a shortened path, so the tip has to carry the whole one. It is
            // compared in its HTML-escaped form, the form in which the tip holds it.
            if (c.label == location && job.get_settings().create_archive) {
                EXPECT_TRUE(page.label(location)->toolTip().contains(
                    QString::fromStdWString(job.get_settings().archive_path).toHtmlEscaped()));
            }
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// Highlighted = (lock 0 or exactly "no right") XOR (a live link).
TEST_F(SummaryPageTest, LinksAndHighlightsFollowTheLockWords) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t bits; // added to the lock word
        // Disables the label itself and leaves the lock word alone.
        bool disabled;
        bool link;
        bool highlighted;
        bool italic;
    };
    // By the rule above, a free copies label has lock 0 and a live link, true XOR true, so it is
    // plain. The same label disabled is no live link, true XOR false, and is highlighted, although
    // is_link still answers true. Forced has another lock word and no link, false XOR false, and
    // is plain.
    const Case cases[] = {
        {"a free setting", setting_kind::copies, 0, false, true, false, false},
        {"no right to edit: still a link", setting_kind::copies, OptionState::no_right, false, true,
         false, false},
        {"forced: plain", setting_kind::rotation, OptionState::forced, false, false, false, false},
        {"unavailable: not applicable, plain", setting_kind::rip_only, OptionState::unavailable,
         false, false, false, false},
        {"a placeholder: italic, no link", setting_kind::anti_aliasing, OptionState::placeholder,
         false, false, false, true},
        {"a free link whose label is disabled", setting_kind::copies, 0, true, true, true, false},
    };
    // Ties each setting used in the cases to the label showing it. A case for another setting
    // needs an entry here too, or its id stays 0.
    const std::pair<int32_t, int> label_of[] = {{setting_kind::copies, copies},
                                                {setting_kind::rotation, rotation},
                                                {setting_kind::rip_only, rip_only},
                                                {setting_kind::anti_aliasing, anti_aliasing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int id = 0;
        for (auto [kind, label] : label_of)
            if (kind == c.kind)
                id = label;
        Job& job = summary_job();
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            // Bits are added to the word already there, so the expectations hold for settings
            // whose word is 0 to begin with. It comes before shown_again, which makes the page
            // read it.
            dialog.model().add_state(c.kind, c.bits);
            CProofTabPageSummary& page = shown_again(dialog);
            CSummaryLabel& label = *page.label(id);
            // Disabled after the page is shown, then loaded again, because the highlight is worked
            // out from the label's state at loading.
            if (c.disabled) {
                label.setEnabled(false);
                page.load_page();
            }
            EXPECT_EQ(label.is_link(), c.link);
            EXPECT_EQ(label.highlight, c.highlighted);
            EXPECT_EQ(label.font().italic(), c.italic);
            // A setting that is not available loses its value as well as its link.
            if (c.bits == OptionState::unavailable) {
                EXPECT_EQ(text(page, id), get_text(576));
            }
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// Passing false as the fourth argument opens the dialog for reading. Values stay, but the
// highlight rule for free settings no longer applies.
TEST_F(SummaryPageTest, AReadOnlyDialogShowsEveryValueWithoutLinksOrHighlights) {
    Job& job = summary_job([](JobSettings& s) { s.copies = 3; });
    CTabbedProofDialog dialog(nullptr, job, false, false, false, false);
    run(dialog, [&] {
        CProofTabPageSummary& page = summary(dialog);
        EXPECT_EQ(text(page, copies), L"3");
        // Goes through the page's own table of links, so a link added to it later is covered
        // without a change here.
        for (const SummaryLink& link : CProofTabPageSummary::links()) {
            SCOPED_TRACE(link.label);
            EXPECT_FALSE(page.label(link.label)->is_link());
            EXPECT_FALSE(page.label(link.label)->highlight);
        }
        widget_test::render(dialog, "summary page, read-only");
        dialog.controls().click(ui::id_cancel);
    });
}

// Covers two reasons for a value not applying: the job is grey, or the dialog has no job at all.
TEST_F(SummaryPageTest, WhatDoesNotApplyIsNoLinkAndHighlightedWhereItsSettingIsFree) {
    // A grey job: its colour is not managed, but its mode and grey
    // adjustment still are.
    Job& grey = summary_job();
    // Set on the job itself, not in its settings, and before the dialog is built from it.
    grey.rip_kind = 1;
    CTabbedProofDialog dialog(nullptr, grey, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageSummary& page = summary(dialog);
        // Pairs each label with the setting whose lock word decides its highlight.
        const std::pair<int, int32_t> not_managed[] = {{colour_target, setting_kind::cmyk_link},
                                                       {rgb_colour_space, setting_kind::rgb_source},
                                                       {proof_mark, setting_kind::proof_mark}};
        for (auto [id, kind] : not_managed) {
            SCOPED_TRACE(id);
            EXPECT_EQ(text(page, id), get_text(576));
            EXPECT_FALSE(page.label(id)->is_link());
            const int32_t word = dialog.model().get_state(kind);
            // Without a link, the highlight rule comes down to its lock half: a word of 0 or
            // exactly no_right is highlighted, any other is plain. The word is read from the
            // model, so the check holds whatever the lock is.
            EXPECT_EQ(page.label(id)->highlight, word == 0 || word == OptionState::no_right);
        }
        EXPECT_EQ(text(page, mode), job_settings_mode_text(dialog));
        // Being grey must not blank everything: the grey adjustment still shows a value of its
        // own.
        EXPECT_NE(text(page, gray_adjust), get_text(576));
        widget_test::render(dialog, "summary page, a grey job");
        dialog.controls().click(ui::id_cancel);
    });

    // A job set has no job: its pages do not apply.
    JobSettings defaults = summary_job().get_settings();
    // Takes settings in place of a job. The defaults are a named variable declared before the
    // dialog, so they outlive it.
    CTabbedJobSetDialog set(nullptr, defaults, false, false);
    run(set, [&] {
        CProofTabPageSummary& page = summary(set);
        EXPECT_EQ(text(page, pages), get_text(576));
        EXPECT_FALSE(page.label(pages)->is_link());
        const int32_t word = set.model().get_state(setting_kind::page_range);
        EXPECT_EQ(page.label(pages)->highlight, word == 0 || word == OptionState::no_right);
        // Copies needs no job to mean something, so its label stays a link.
        EXPECT_TRUE(page.label(copies)->is_link());
        set.controls().click(ui::id_cancel);
    });
    take_boxes();
}

TEST_F(SummaryPageTest, LinesForWhatThePressOrTheInstallationLacksAreHidden) {
    // The flag tells whether the press has a stapler and so whether the staple line is expected.
    const std::pair<const wchar_t*, bool> presses[] = {{L"Proof Press 1", true},
                                                       {L"Simple Press", false}};
    for (auto [press, stapler] : presses) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(press).toStdString());
        Job& job = summary_job([press](JobSettings& s) { s.printer_type_name = press; });
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            CProofTabPageSummary& page = summary(dialog);
            // Value and caption are checked apart, since a caption left behind would stand beside
            // nothing.
            EXPECT_EQ(page.controls().is_shown(staple), stapler);
            EXPECT_EQ(page.controls().is_shown(staple_caption), stapler);
            // Compared with what the installation reports, so the test holds whether or not that
            // option is installed.
            EXPECT_EQ(page.controls().is_shown(varl_proof),
                      HalvionPrefs::is_varl_proofing_installed());
            EXPECT_EQ(page.controls().is_shown(varl_proof_caption),
                      HalvionPrefs::is_varl_proofing_installed());
            widget_test::render(dialog, "summary page");
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

// After the click, the dialog's active page tells where it led; where a control is named, the
// focus must be on it too.
TEST_F(SummaryPageTest, AClickOnALinkLeadsToItsControlAndAnyOtherClickNowhere) {
    struct Case {
        const char* name;
        int label; // 0: between the labels
        // May be empty; otherwise it changes the model once the dialog is open.
        std::function<void(WinTabbedJobDialog&)> prepare;
        int page_kind; // where the dialog is afterwards
        int focused;   // 0: not checked
    };
    // The last two cases must stay on the Summary page: a click beside the labels, and one on a
    // label whose link was taken away by a forced lock.
    const Case cases[] = {
        {"copies", copies, {}, proof_page::output, 1028},
        {"the media size", media_size, {}, proof_page::printer, 1032},
        {"keep RIP'ed", keep_ripped, {}, proof_page::archive, 1362},
        {"the mode: the colour page's mode button", mode, {}, proof_page::any_colour, 0},
        {"between the labels", 0, {}, proof_page::summary, 0},
        {"a label that is no link", rotation,
         [](WinTabbedJobDialog& d) {
             d.model().add_state(setting_kind::rotation, OptionState::forced);
         },
         proof_page::summary, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job& job = summary_job();
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            if (c.prepare)
                c.prepare(dialog);
            // A prepared change reaches the labels when the page is shown again. Without that,
            // rotation would still be a link from the first showing.
            CProofTabPageSummary& page = c.prepare ? shown_again(dialog) : summary(dialog);
            if (c.label != 0) {
                // The point is counted from the label's own corner, so it falls on the label
                // wherever the page places it.
                QTest::mouseClick(page.label(c.label), Qt::LeftButton, {}, QPoint(2, 2));
            } else {
                // QRect::bottom() is the last row inside the label, so bottom + 1 is the first row
                // below it: for a label at row 20 with a height of 12, bottom is 31 and the click
                // lands on row 32. The click is sent to the page itself.
                const QRect below = page.label(printer)->geometry();
                QTest::mouseClick(&page, Qt::LeftButton, {},
                                  QPoint(below.left() + 2, below.bottom() + 1));
            }
            // The index is looked up from the page's kind, so the test does not depend on the
            // order of the tabs.
            EXPECT_EQ(dialog.active_index(), dialog.index_of_kind(c.page_kind));
            if (c.focused != 0) {
                EXPECT_TRUE(dialog.active_page()->controls().has_focus(c.focused));
            }
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

TEST_F(SummaryPageTest, SettingsLoadedWhileThePageIsInFrontAreShown) {
    Job& job = summary_job([](JobSettings& s) { s.copies = 2; });
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        CProofTabPageSummary& page = summary(dialog);
        EXPECT_EQ(text(page, copies), L"2");
        // Written past the page, as loading settings would do, so the label still shows 2 until
        // the page is told.
        dialog.settings().copies = 9;
        // Asks for the page that is already in front. A dialog that skipped this as no change of
        // page would leave the old value standing.
        dialog.show_page_after_load(dialog.index_of_kind(proof_page::summary));
        EXPECT_EQ(text(summary(dialog), copies), L"9");
        dialog.controls().click(ui::id_cancel);
    });
}

} // namespace
