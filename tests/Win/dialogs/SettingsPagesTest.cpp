// The Archive, PDF, Preview and Tracking pages: the archive location as
// shown and stored (the preferences' folder for none, red for a missing
// one, a failure to make the preferences' folder told and logged, an empty
// one kept empty), Create Job Archive's switches and the refusal of an
// archive with nothing in it, Keep Input File stored inverted; the PDF
// password masked, limited and carried through the page unchanged; a
// RIP'ed job's pages browsed with typed numbers clamped, the browsing
// controls by the pages there are, and the hold box's two flags; the
// tracking texts written only where they may be edited.

#include "JobDialogFixture.h"

#include "Win/dialogs/CProofTabPageArchive.h"
#include "Win/dialogs/CProofTabPagePdf.h"
#include "Win/dialogs/CProofTabPagePreview.h"
#include "Win/dialogs/CProofTabPageTracking.h"
#include "Win/dialogs/ProofPageKind.h"
#include "Win/views/CStaticFilespec.h"
#include "Win/views/WinPreviewWnd.h"
#include "core/HalvionPrefs.h"
#include "core/ScopedSystemLog.h"
#include "core/WinHVPrefImp.h"
#include "foundation/TextCatalogue.h"
#include "hvf/ImagePyramid.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

using namespace dialog_test;
namespace fs = std::filesystem;

// Runs jobs through CTabbedProofDialog and checks three things in turn: what a page shows, what
// the dialog's own settings hold, and what the job holds afterwards. job_with prepares a held job,
// page_of brings the wanted page to the front, and the lambda given to run acts on it and ends by
// clicking OK or Cancel. Checks of stored values stand after run, because OK is what carries the
// dialog's settings to the job. The preferences and the log belong to the fixture, so cases looped
// over inside one test share them.
class SettingsPagesTest : public JobDialogFixture {
protected:
    SettingsPagesTest() { prefs_.initialize(nullptr); }

    // Edits a copy of the job's settings and hands it back through set_settings. The range is set
    // to page 1 before change is called, so a test's own values win over these defaults.
    Job& job_with(const std::function<void(JobSettings&)>& change) {
        Job& job = job_in_state(job_state::held);
        JobSettings s = job.get_settings();
        s.first_page = s.last_page = 1;
        change(s);
        job.set_settings(s);
        return job;
    }
    // Page must be the class the dialog uses for kind, since the cast's result is dereferenced at
    // once. A page's controls are reached this way after it has been activated.
    template <class Page>
    static Page& page_of(WinTabbedJobDialog& dialog, int kind) {
        EXPECT_TRUE(dialog.activate_page(dialog.index_of_kind(kind)));
        return *dynamic_cast<Page*>(dialog.active_page());
    }
    // Gives the path without a closing separator; callers that need the stored form add L"/"
    // themselves, as the expected texts are compared both with and without it.
    std::wstring folder(const char* name) const {
        return test_support::wide(folders_.program() / name);
    }

    HalvionPrefs prefs_;
    // Captures the log lines that the archive location test searches for the failure message.
    ScopedSystemLog log_;
};

// Each case opens a dialog on the archive page, compares the location and its colour, clicks OK,
// and then compares the path stored in the job.
TEST_F(SettingsPagesTest, TheArchiveLocationIsShownAndStoredWithItsSeparator) {
    fs::create_directories(folders_.program() / "Archives");
    // A plain file under this name makes "blocker/archive/" impossible to create, because a
    // directory cannot be made beneath a file. That is how the last case forces the failure.
    std::ofstream(folders_.program() / "blocker") << "a file";
    const QColor black = QApplication::palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    struct Case {
        const char* name;
        std::wstring stored;
        // Sets both create_archive and archive_input, so an archiving case has something to
        // archive and is not turned down for being empty.
        bool create;
        std::wstring preferences; // empty: as they are
        std::wstring shown;
        QColor colour;
        std::wstring stored_at_ok;
        // True when exactly one error box and a matching log line are expected; false means no box
        // at all.
        bool told;
    };
    // The folder expected when a job names none. The test does not create it, so finding it on
    // disk later shows that the dialog did.
    const std::wstring ours = test_support::wide(folders_.program() / "Archived Jobs");
    // The order matters: the last case changes the preferences' archive path and nothing puts it
    // back, so a case that relies on the original folder has to stand before it. The backslash
    // case shows the normalising: a path ending in two backslashes is shown without them and
    // stored with a single "/".
    const Case cases[] = {
        {"a folder", folder("Archives") + L"/", true, L"", folder("Archives"), black,
         folder("Archives") + L"/", false},
        {"a folder written with backslashes", folder("Archives") + L"\\\\", true, L"",
         folder("Archives"), black, folder("Archives") + L"/", false},
        {"a missing folder while archiving", folder("Gone") + L"/", true, L"", folder("Gone"), red,
         folder("Gone") + L"/", false},
        {"a missing folder, not archiving", folder("Gone") + L"/", false, L"", folder("Gone"),
         black, folder("Gone") + L"/", false},
        {"none: the preferences' folder, made", L"", false, L"", ours, black, ours + L"/", false},
        {"none, and the preferences' folder cannot be made", L"", false,
         folder("blocker") + L"/archive/", L"", black, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text leaves the preferences alone. It does not reset what an earlier case set.
        if (!c.preferences.empty())
            prefs_.hv_storage().set_archive_path(c.preferences);
        Job& job = job_with([&](JobSettings& s) {
            s.archive_path = c.stored;
            s.create_archive = c.create;
            s.archive_input = c.create;
        });
        // The fourth argument decides whether the dialog may be edited; the tracking test passes
        // both values.
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            auto& page = page_of<CProofTabPageArchive>(dialog, proof_page::archive);
            EXPECT_EQ(page.shown_location(), c.shown);
            EXPECT_EQ(page.location_display().text().toStdWString(), c.shown);
            // Red needs both a missing folder and archiving switched on: "Gone" is red with create
            // true and black with create false.
            EXPECT_EQ(page.location_display().text_colour(), c.colour);
            if (c.colour == red)
                widget_test::render(dialog, "archive page, a missing folder");
            dialog.controls().click(ui::id_ok);
        });
        // Read after OK. Where the preferences' folder could not be made, the path stays empty
        // instead of naming a folder that does not exist.
        EXPECT_EQ(job.get_settings().archive_path, c.stored_at_ok);
        if (c.shown == ours) {
            EXPECT_TRUE(fs::is_directory(folders_.program() / "Archived Jobs"));
        }
        // Taken in every case, expected or not, so that a box from one case is not counted in the
        // next.
        const std::vector<Box> boxes = take_boxes();
        // Has to be an ASSERT, because boxes[0] is read below and must exist.
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(boxes[0].icon, ui::Icon::error);
            bool logged = false;
            // One matching line is enough. Both the start and the ending are compared, while the
            // text between them is left open.
            for (const std::wstring& line : log_.lines())
                logged = logged || (line.starts_with(L"Job settings: ") && line.ends_with(L"\t1"));
            EXPECT_TRUE(logged);
        }
    }
}

// Follows one dialog from archiving off, through switching it on and a refused OK, to an OK that
// is accepted.
TEST_F(SettingsPagesTest, CreatingAnArchiveTurnsItsPartsOnAndAnArchiveOfNothingIsRefused) {
    using namespace archive_page_id;
    Job& job = job_with([&](JobSettings& s) {
        s.archive_path = folder("Archives") + L"/";
        s.create_archive = false;
        s.archive_input = s.archive_ripped = false;
        // Starts with the stored flag set, so Keep Input File is unticked at first and the later
        // click has to turn delete_input to false.
        s.delete_input = true;
    });
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    // A failed ASSERT in here leaves the lambda, not the test, so the checks after run are still
    // carried out.
    run(dialog, [&] {
        auto& page = page_of<CProofTabPageArchive>(dialog, proof_page::archive);
        ui::ControlMap& controls = page.controls();
        // Discards whatever opening the page brought up, so that the check after the click
        // concerns that click alone.
        take_boxes();
        EXPECT_EQ(controls.get_check(keep_input), 0) << "delete input is shown inverted";
        EXPECT_FALSE(controls.is_enabled(archive_input)) << "nothing to archive into";
        EXPECT_FALSE(controls.is_enabled(browse));

        // Both parts were off until now. If the page saved itself before ticking them, it would
        // hold an archive of nothing and be refused, which is why the absence of a box is checked
        // first.
        ASSERT_TRUE(controls.click(create_archive));
        EXPECT_TRUE(take_boxes().empty()) << "the click's own save is not refused";
        EXPECT_EQ(controls.get_check(archive_input), 1);
        EXPECT_EQ(controls.get_check(archive_ripped), 1);
        EXPECT_TRUE(controls.is_enabled(browse));
        widget_test::render(dialog, "archive page, archiving");

        // Each click toggles: the two parts go from 1 back to 0, and Keep Input File from 0 to 1.
        // Archiving itself stays on, which gives the combination that OK must refuse.
        controls.click(archive_input);
        controls.click(archive_ripped);
        controls.click(keep_input);
        dialog.controls().click(ui::id_ok);
        std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, get_text(563));
        EXPECT_EQ(boxes[0].icon, ui::Icon::warning);
        // The steps below need the dialog still open, so the test does not go on without it.
        ASSERT_TRUE(dialog.isVisible()) << "refused";

        // One part is enough for OK to be accepted; archive_input is left off to show that.
        controls.click(archive_ripped);
        dialog.controls().click(ui::id_ok);
    });
    // These are the values of the second OK, including the Keep Input File click made before the
    // refusal.
    const JobSettings& s = job.get_settings();
    EXPECT_TRUE(s.create_archive);
    EXPECT_FALSE(s.archive_input);
    EXPECT_TRUE(s.archive_ripped);
    EXPECT_FALSE(s.delete_input) << "Keep Input File ticked";
}

// The first pass opens the page and leaves the password alone; the second types one character too
// many.
TEST_F(SettingsPagesTest, ThePdfPasswordIsMaskedLimitedAndCarriedThroughUnchanged) {
    // Holds a space and two letters outside ASCII, so a lossy conversion on the way through the
    // page would show up in the comparison.
    const std::wstring password = L"s3cr\u00e9t w\u00f6rd";
    Job& job = job_with([&](JobSettings& s) { s.pdf_password = password; });
    const std::wstring longest(CProofTabPagePdf::max_password + 1, L'x');
    // The empty text has to come first. Both passes use the same job, and the second replaces the
    // password that the first expects to find unchanged.
    for (const std::wstring& typed : {std::wstring(), longest}) {
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            auto& page = page_of<CProofTabPagePdf>(dialog, proof_page::pdf);
            auto* edit = qobject_cast<QLineEdit*>(page.controls().control(pdf_page_id::password));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            // Looks for a fragment of the stored password, so that a partly masked text would fail
            // as well.
            EXPECT_EQ(edit->displayText().toStdWString().find(L"cr"), std::wstring::npos);
            if (typed.empty()) {
                widget_test::render(dialog, "pdf page");
            } else {
                page.controls().set_text(pdf_page_id::password, typed);
                // 33 characters are put in and 32 must remain.
                EXPECT_EQ(page.controls().get_text(pdf_page_id::password).size(),
                          size_t(CProofTabPagePdf::max_password))
                    << "a 33rd character is not taken";
            }
            dialog.controls().click(ui::id_ok);
        });
        // For the second pass this is the first 32 of the 33 x's, the same text the edit kept.
        const std::wstring expected =
            typed.empty() ? password : longest.substr(0, CProofTabPagePdf::max_password);
        EXPECT_EQ(job.get_settings().pdf_password, expected);
        for (const Box& box : take_boxes())
            EXPECT_EQ(box.text.find(expected), std::wstring::npos) << "a box showed the password";
    }
}

// A job RIP'ed to that many pages, each with a grey page preview.
Job& ripped_job(Job& job, const fs::path& folder, int pages) {
    // Writes one pyramid file for each page into folder, lists them in the job in page order, and
    // then moves the job to its RIP'ed state.
    fs::create_directories(folder);
    for (int page = 1; page <= pages; ++page) {
        ImagePyramid pyramid;
        pyramid.path = test_support::wide(folder / ("page " + std::to_string(page) + ".pyr"));
        pyramid.width = 64;
        pyramid.height = 48;
        // Three bytes for each of the 64 x 48 pixels, 9216 in all; the buffer is handed over to
        // the pyramid by the move below.
        auto image = std::make_unique<uint8_t[]>(size_t(64 * 48 * 3));
        // Gives the pages different greys: 40, 80 and 120 for pages 1 to 3. The value has to fit a
        // byte, so from page 7 on it would wrap (280 becomes 24).
        std::fill_n(image.get(), 64 * 48 * 3, uint8_t(40 * page));
        EXPECT_TRUE(pyramid.build(std::move(image), 16));
        EXPECT_TRUE(pyramid.write());
        job.owned_files.push_back(pyramid.path);
    }
    // Done last, when the page files are written and listed in owned_files.
    job.set_state(job_state::printable_again);
    return job;
}

// Delivers the event straight to the edit, so no other widget has to take the focus. sendEvent
// returns after the event is handled, which lets the event live on the stack and the caller check
// the result at once.
void leave(QWidget* edit) {
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &left);
}

// Enters the text key by key, as a user would, so the page reacts while typing. The widget must be
// a QLineEdit.
void type(QWidget* edit, const char* text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    line->clear();
    QTest::keyClicks(line, QString::fromUtf8(text));
}

// Uses one dialog throughout, so every step starts from the page on which the one before it ended.
TEST_F(SettingsPagesTest, ARIPedJobsPagesAreBrowsedAndTypedPagesClamped) {
    using namespace preview_page_id;
    Job& job = ripped_job(job_with([](JobSettings&) {}), folders_.program() / "RIP", 3);
    CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
    run(dialog, [&] {
        auto& sheet_page = page_of<CProofTabPagePreview>(dialog, proof_page::preview);
        ui::ControlMap& controls = sheet_page.controls();
        ASSERT_NE(sheet_page.preview(), nullptr);
        EXPECT_EQ(sheet_page.preview()->shown_page(), 1);
        EXPECT_TRUE(sheet_page.preview()->has_image());
        EXPECT_EQ(controls.get_text(page), L"1");
        EXPECT_FALSE(controls.is_enabled(previous));
        EXPECT_TRUE(controls.is_enabled(next));
        EXPECT_FALSE(controls.is_enabled(full_preview)) << "no previewer program installed";
        EXPECT_EQ(controls.get_text(source_file), L"/proofs/brochure.ps")
            << "what the pages were RIP'ed from";
        widget_test::render(dialog, "preview page, a RIP'ed job");

        // Two clicks lead from page 1 to page 3, the last, where next must switch itself off.
        ASSERT_TRUE(controls.click(next));
        ASSERT_TRUE(controls.click(next));
        EXPECT_EQ(sheet_page.preview()->shown_page(), 3);
        EXPECT_FALSE(controls.is_enabled(next));
        EXPECT_TRUE(controls.is_enabled(previous));

        // Typing acts at once and leaving the edit tidies the text. Starting on page 3, "2" goes
        // to 2 and "9" is cut to 3 while typing. "0" stays in the edit with page 3 still shown,
        // until leaving puts "3" back; "x" ends the same way. The closing "1" sets up the step to
        // page 2 further down.
        const struct {
            const char* typed;
            bool left;
            const wchar_t* shown;
            int page;
        } steps[] = {
            {"2", false, L"2", 2}, {"9", false, L"3", 3}, {"0", false, L"0", 3},
            {"0", true, L"3", 3},  {"x", true, L"3", 3},  {"1", true, L"1", 1},
        };
        QWidget* edit = controls.control(page);
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(s.typed) + (s.left ? ", left" : ""));
            type(edit, s.typed);
            if (s.left)
                leave(edit);
            EXPECT_EQ(controls.get_text(page), s.shown);
            // The text, the page's own number and the picture are compared separately, since for a
            // "0" still being typed the text differs from the other two.
            EXPECT_EQ(sheet_page.current_page(), s.page);
            EXPECT_EQ(sheet_page.preview()->shown_page(), s.page);
        }
        EXPECT_TRUE(take_boxes().empty());

        // Turning away and back keeps the page.
        ASSERT_TRUE(controls.click(next));
        ASSERT_TRUE(dialog.activate_page(0));
        // Fetched again instead of reusing sheet_page, so the check does not depend on the dialog
        // keeping the same page object.
        auto& again = page_of<CProofTabPagePreview>(dialog, proof_page::preview);
        EXPECT_EQ(again.current_page(), 2);
        dialog.controls().click(ui::id_cancel);
    });
    take_boxes();
}

// Compares a job that is not RIP'ed, which may still be told to hold, with RIP'ed jobs of one and
// two pages.
TEST_F(SettingsPagesTest, BrowsingIsOfferedByThePagesThereAreAndTheHoldBoxWritesBothFlags) {
    using namespace preview_page_id;
    const struct {
        const char* name;
        int pages; // -1: not RIP'ed
        bool arrows, edit;
    } cases[] = {{"not RIP'ed", -1, false, false},
                 {"one page", 1, false, false},
                 {"two pages", 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags start false, so a true found later can have come from nothing but the click
        // on the hold box.
        Job& job = job_with([](JobSettings& s) { s.create_preview = s.hold_for_preview = false; });
        // The case's name serves as the folder's name, which keeps the page files of the cases
        // apart.
        if (c.pages > 0)
            ripped_job(job, folders_.program() / c.name, c.pages);
        CTabbedProofDialog dialog(nullptr, job, false, true, false, false);
        run(dialog, [&] {
            auto& sheet_page = page_of<CProofTabPagePreview>(dialog, proof_page::preview);
            ui::ControlMap& controls = sheet_page.controls();
            // Either arrow will do: on the first of two pages just next is enabled.
            EXPECT_EQ(controls.is_enabled(previous) || controls.is_enabled(next), c.arrows);
            EXPECT_EQ(controls.is_enabled(page), c.edit);
            // A RIP'ed job keeps how it was RIP'ed.
            const bool holdable = c.pages < 0;
            EXPECT_EQ(controls.is_enabled(hold), holdable);
            if (holdable) {
                // A single click has to set both flags in the dialog's settings, before OK is
                // clicked.
                ASSERT_TRUE(controls.click(hold));
                EXPECT_TRUE(dialog.settings().create_preview) << "written at once";
                EXPECT_TRUE(dialog.settings().hold_for_preview);
            }
            dialog.controls().click(ui::id_ok);
        });
        // True where the box could be clicked. For the RIP'ed jobs both flags must come through OK
        // as false as they went in.
        EXPECT_EQ(job.get_settings().create_preview, c.pages < 0);
        EXPECT_EQ(job.get_settings().hold_for_preview, c.pages < 0);
        take_boxes();
    }
}

// Both passes make the same changes and the same save; what differs is whether the new texts
// arrive in the dialog's settings.
TEST_F(SettingsPagesTest, TrackingTextsAreWrittenOnlyWhereTheyMayBeEdited) {
    using namespace tracking_page_id;
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        Job& job = job_with([](JobSettings& s) {
            s.tracking_code = L"PO-1";
            s.tracking_description = L"first run";
        });
        CTabbedProofDialog dialog(nullptr, job, false, editable, false, false);
        run(dialog, [&] {
            auto& page = page_of<CProofTabPageTracking>(dialog, proof_page::tracking);
            EXPECT_EQ(page.controls().get_text(code), L"PO-1");
            EXPECT_EQ(page.controls().get_text(description), L"first run");
            EXPECT_EQ(page.controls().is_enabled(code), editable);
            EXPECT_EQ(page.controls().is_enabled(description), editable);
            if (editable)
                widget_test::render(dialog, "tracking page");
            // Setting the text from code works on a disabled control too, so in the read-only pass
            // the new texts do stand in the controls and save_page has to leave them out.
            page.controls().set_text(code, L"PO-2");
            page.controls().set_text(description, L"second run\nrush");
            // Saving a read-only page counts as success, even though nothing is written.
            ASSERT_TRUE(page.save_page());
            EXPECT_EQ(dialog.settings().tracking_code, editable ? L"PO-2" : L"PO-1");
            EXPECT_EQ(dialog.settings().tracking_description,
                      editable ? L"second run\nrush" : L"first run");
            // Cancel is enough here, since the checks concern the dialog's settings and not the
            // job's.
            dialog.controls().click(ui::id_cancel);
        });
        take_boxes();
    }
}

} // namespace
