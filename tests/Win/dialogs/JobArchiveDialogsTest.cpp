// The job archive dialogs over the running core: a printed job of the job
// log exported through the export dialog and brought back through the import
// dialog into the queue and into the job log; the progress window's counts in
// 64-bit bytes; a copy cancelled half-way or a window closed while its worker
// waits on it leaving nothing behind; damaged archives refused with their
// text; and an imported job with nothing left to print told to the user.

#include "WidgetTests.h"

#include "Win/dialogs/CJobArchiveDialog.h"
#include "Win/dialogs/CJobArchiveDialogs.h"
#include "Win/dialogs/CJobArchiveExportDialog.h"
#include "Win/dialogs/CJobArchiveImportDialog.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/QueueStrings.h"
#include "core/HalvionPrefs.h"
#include "core/HvRIPData.h"
#include "core/StartUpFixture.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/JobInputParts.h"
#include "jobs/CJobArchive.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "support/EngineTestBed.h"
#include "support/FileContents.h"
#include "support/ProofInputType.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

using test_support::ProofType;

// The seed is fixed and the standard defines what mt19937 yields, so every run gets the same
// bytes. Each char keeps the low eight bits of one draw.
std::string random_bytes(size_t size) {
    std::mt19937 generator(11);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(generator());
    return bytes;
}

struct Box {
    std::wstring text;
    ui::Icon icon;
};

// Starts the whole core for each test and drives the real dialogs and their worker threads through
// the event loop. A worker moves on only as the window handles its messages, so a test has to pump
// events to see progress. Every message box must be collected with take_boxes, because the
// destructor fails the test over any left unread.
class JobArchiveDialogsTest : public test_support::StartUpFixture {
protected:
    JobArchiveDialogsTest() {
        widget_test::application();
        // The parts must be in place before start() below, which brings the core up with them.
        install_job_input_parts(core_parts());
        install("every_type");
        EXPECT_EQ(start(), L"");
        expect_first_start_lists();
        ui::set_message_box_handler(
            [this](QWidget*, const std::wstring& text, const std::wstring&, ui::BoxStyle style) {
                boxes.push_back({text, style.icon});
                return answer;
            });
    }
    ~JobArchiveDialogsTest() override {
        // The handler refers to this fixture, so it goes first; a box shown during the clean-up
        // must not reach an object being destroyed.
        ui::set_message_box_handler({});
        // Windows left by a test that stopped early are deleted before the core shuts down, since
        // deleting one also joins its worker. topLevelWidgets returns a list of its own, which the
        // deletions do not disturb.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (dynamic_cast<CJobArchiveDialog*>(window) != nullptr)
                delete window;
        // The streamed text is evaluated only when the check fails, so front() is reached only
        // with a box present.
        EXPECT_TRUE(boxes.empty())
            << "a box the test did not read: " << platform::to_utf8(boxes.front().text);
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // A printed job: its spool file (of the test's type) and one page file
    // of page_bytes, both kept.
    std::unique_ptr<Job> printed_job(size_t page_bytes = 100000) {
        const fs::path spool = files / "spool.ps";
        // 15 + 5000 = 5015 bytes, which the dialogs show as 4 KB, since 5015 / 1024 is cut. With
        // the usual page of 100000 bytes the job comes to 105015 bytes, or 102 KB.
        test_support::write_file(spool, "%PROOF spooled\n" + std::string(5000, 's'));
        std::wstring error;
        std::unique_ptr<Job> job = Job::create_for_file(JobSettings(), 0, Job::source_other, L"",
                                                        spool.wstring(), 41, &error);
        EXPECT_NE(job, nullptr) << platform::to_utf8(error);
        // The export dialog takes its proposed file name from this path, not from the job's name.
        job->document_path = L"/proofs/brochure.ps";
        job->set_spool_path(spool.wstring());
        job->set_name(L"Brochure");
        job->set_state(job_state::done);
        job->settings.keep_ripped = true;
        job->settings.page_size = L"Letter";
        // A tray that a reprint has to drop for Letter and keep for a custom page size, as the
        // reprint test checks.
        job->settings.input_slot = L"Tray2";
        const fs::path page = files / "page1.hvf";
        test_support::write_file(page, random_bytes(page_bytes));
        job->add_file(page.wstring(), {});
        return job;
    }

    // The progress window that is open (the newest, when more are).
    static CJobArchiveDialog* progress_window() {
        CJobArchiveDialog* found = nullptr;
        // A closed window can live on until its deferred deletion is handled, so only visible ones
        // count.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CJobArchiveDialog*>(window);
                dialog != nullptr && dialog->isVisible())
                found = dialog;
        return found;
    }

    // Runs the event loop until done holds; fails the test rather than wait
    // for ever when it never does.
    static bool pump_until(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            // A deadline of one minute for each wait, after which the caller goes on and fails its
            // own checks.
            if (clock.elapsed() > 60000) {
                ADD_FAILURE() << "the awaited state never came";
                return false;
            }
            // Handles events for at most 50 ms before asking again. Sleeping instead would stop
            // the worker as well, because it waits for this thread to show each piece.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    // Until the window has reported its end (OK on) or is gone.
    static void until_ended(QPointer<CJobArchiveDialog>& window) {
        // The null test comes first, as the window may vanish while events are handled. The
        // QPointer is taken by reference and becomes null by itself when that happens.
        pump_until([&] { return window == nullptr || window->controls().is_enabled(ui::id_ok); });
    }
    static void until_gone(QPointer<CJobArchiveDialog>& window) {
        pump_until([&] {
            // processEvents does not deliver deferred deletions posted at its own loop level, so
            // they are sent by hand; otherwise the wait would run to its deadline.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window == nullptr;
        });
    }

    // The files of the folder, by name.
    static std::vector<std::string> names_in(const std::wstring& folder) {
        std::vector<std::string> names;
        // A folder that does not exist yet counts as empty; the iterator would throw on it.
        if (fs::exists(platform::to_utf8(folder)))
            for (const auto& entry : fs::directory_iterator(platform::to_utf8(folder)))
                names.push_back(entry.path().filename().string());
        // A directory is read in no particular order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Empties the store as it reads it, so a second call sees only the boxes shown since, and the
    // destructor finds none left.
    std::vector<Box> take_boxes() { return std::exchange(boxes, {}); }
    JobLog& job_log() { return *dynamic_cast<JobLog*>(get_job_log()); }
    std::wstring archive_path(const char* name = "brochure.hva") const {
        return (files / name).wstring();
    }

    // An archive of the printed job, written through the progress window.
    void export_printed_job(const std::wstring& page_size = L"Letter") {
        // The job lives until this helper returns, by which time the window and its worker are
        // gone.
        const std::unique_ptr<Job> job = printed_job();
        job->settings.page_size = page_size;
        QPointer<CJobArchiveDialog> window(
            CJobArchiveDialog::start_export(archive_path(), *job, true, true));
        ASSERT_NE(window, nullptr);
        until_ended(window);
        // A finished window stays open until OK is clicked, so waiting for it to go without this
        // click would not end.
        ASSERT_TRUE(window->controls().click(ui::id_ok));
        until_gone(window);
        // An ASSERT in a helper leaves only the helper; the calling test carries on and meets the
        // missing archive itself.
        ASSERT_TRUE(fs::exists(platform::to_utf8(archive_path())));
    }

    // Members are destroyed after the destructor's body, so the input type and the temporary
    // folder still exist while the core shuts down there.
    ProofType proof_type;
    test_support::TempFolder files;
    std::vector<Box> boxes;
    ui::Answer answer = ui::Answer::ok;
};

TEST_F(JobArchiveDialogsTest,
       APrintedJobGoesOutThroughTheExportDialogsAndBackIntoTheQueueAndTheLog) {
    const std::unique_ptr<Job> job = printed_job();
    const int64_t spool_size = int64_t(fs::file_size(files / "spool.ps"));
    const int64_t page_size = int64_t(fs::file_size(files / "page1.hvf"));

    // The export dialog offers both kinds of files, estimates them, follows
    // the boxes, and proposes the document's name.
    auto exporting =
        widget_test::when_open<CJobArchiveExportDialog>([&](CJobArchiveExportDialog& dialog) {
            ui::ControlMap& c = dialog.controls();
            EXPECT_EQ(c.get_check(CJobArchiveExportDialog::id_include_original), 1);
            EXPECT_EQ(c.get_check(CJobArchiveExportDialog::id_include_intermediate), 1);
            // With both kinds of files this is 105015 / 1024 = 102; with the original alone it
            // falls to 5015 / 1024 = 4.
            EXPECT_EQ(c.get_text(CJobArchiveExportDialog::id_estimate),
                      std::to_wstring((spool_size + page_size) / 1024));
            EXPECT_TRUE(c.click(CJobArchiveExportDialog::id_include_intermediate));
            EXPECT_EQ(c.get_text(CJobArchiveExportDialog::id_estimate),
                      std::to_wstring(spool_size / 1024));
            // Ticked again, so the export that follows carries both files and the sizes below add
            // up.
            EXPECT_TRUE(c.click(CJobArchiveExportDialog::id_include_intermediate));
            // The name comes from /proofs/brochure.ps with the extension changed; the job name
            // would have given a capital B.
            EXPECT_EQ(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/brochure.hva")),
                      true)
                << dialog.selectedFiles().value(0).toStdString();
            widget_test::render(dialog, "job_archive_export");
            dialog.choose_file(archive_path());
            dialog.accept();
        });
    // The dialog runs inside this call. That is why the steps above are registered beforehand:
    // they run once it is open and accept it, which lets the call return.
    export_job_archive(nullptr, *job);
    QPointer<CJobArchiveDialog> window(progress_window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->is_export());
    until_ended(window);
    // until_ended also returns when the window is gone, so the pointer is tested again before it
    // is used.
    ASSERT_NE(window, nullptr);
    ui::ControlMap& c = window->controls();
    EXPECT_EQ(c.get_text(CJobArchiveDialog::id_content), L"finished");
    const uint64_t total = uint64_t(spool_size + page_size);
    EXPECT_EQ(window->range_upper(), total);
    EXPECT_EQ(window->position(), total);
    EXPECT_EQ(window->progress_bar().value(), window->progress_bar().maximum());
    // For 105015 bytes this reads "100.00% complete (102 KB/102 KB)".
    const std::wstring hundred = L"100.00% complete (" + std::to_wstring(total / 1024) + L" KB/" +
                                 std::to_wstring(total / 1024) + L" KB)";
    EXPECT_EQ(c.get_text(CJobArchiveDialog::id_progress), hundred);
    EXPECT_EQ(window->windowTitle().toStdWString(), hundred);
    EXPECT_EQ(c.get_text(CJobArchiveDialog::id_archive_name), L"brochure.hva");
    EXPECT_EQ(c.get_text(CJobArchiveDialog::id_location), archive_path());
    EXPECT_FALSE(c.is_enabled(ui::id_cancel));
    widget_test::render(*window, "job_archive_progress");
    // The archive is whole once "finished" shows.
    {
        // In a block of its own, so that the archive is closed before the import opens it.
        CJobArchive archive(archive_path());
        ASSERT_TRUE(archive.is_ok());
        EXPECT_TRUE(archive.get_option1());
        EXPECT_TRUE(archive.get_option2());
    }
    ASSERT_TRUE(c.click(ui::id_ok));
    until_gone(window);

    // Imported to print again: the archive's original of a printable type
    // offers reprocessing and the job log, not a fast reprint (its settings
    // suit no printer here).
    auto importing =
        widget_test::when_open<CJobArchiveImportDialog>([&](CJobArchiveImportDialog& dialog) {
            ui::ControlMap& ic = dialog.controls();
            // No mode is set until a file has been chosen; choosing one selects the best mode the
            // archive allows.
            EXPECT_EQ(dialog.get_import_mode(), CJobArchiveImportDialog::mode_none);
            dialog.choose_file(archive_path());
            EXPECT_EQ(dialog.get_import_mode(), CJobArchiveImportDialog::mode_reprocess);
            EXPECT_FALSE(ic.is_enabled(CJobArchiveImportDialog::id_fast_reprint));
            EXPECT_TRUE(ic.is_enabled(CJobArchiveImportDialog::id_reprocess));
            EXPECT_EQ(ic.get_check(CJobArchiveImportDialog::id_reprocess), 1);
            EXPECT_TRUE(ic.is_enabled(CJobArchiveImportDialog::id_job_log));
            widget_test::render(dialog, "job_archive_import");
            dialog.accept();
        });
    import_job_archive(nullptr);
    window = progress_window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->is_export());
    std::vector<bool> print_dialogs;
    // Takes the place of the Print File dialog and notes whether a fast reprint was asked for.
    // Setting it after the start is early enough: it is called on OK, and no event has been
    // handled yet. True means the person chose to print.
    window->run_print_file = [&](QWidget*, Job& imported, bool fast) {
        print_dialogs.push_back(fast);
        // What the Print File dialog is shown: the reprint's settings.
        EXPECT_EQ(imported.settings.input_slot, L"");
        EXPECT_FALSE(imported.settings.delete_input);
        return true;
    };
    until_ended(window);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->has_failed());
    ASSERT_TRUE(window->controls().click(ui::id_ok));
    until_gone(window);
    // Asked exactly once, and not for a fast reprint, in line with the reprocess mode picked by
    // the import dialog.
    EXPECT_EQ(print_dialogs, std::vector<bool>{false});
    JobList* list = get_the_job_list();
    ASSERT_EQ(list->get_order().size(), 1u);
    const std::unique_ptr<Job> queued(list->get(list->get_order()[0]));
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->job_name,
              L"Brochure"); // the archived job's name, not the person's at the server
    EXPECT_EQ(queued->document_path, L"/proofs/brochure.ps");

    // Imported into the job log only: a new id, nothing queued.
    const size_t logged = job_log().get_order().size();
    auto into_log =
        widget_test::when_open<CJobArchiveImportDialog>([&](CJobArchiveImportDialog& dialog) {
            dialog.choose_file(archive_path());
            // Choosing the job log must clear the reprocess choice that picking the file had made.
            EXPECT_TRUE(dialog.controls().click(CJobArchiveImportDialog::id_job_log));
            EXPECT_EQ(dialog.get_import_mode(), CJobArchiveImportDialog::mode_job_log);
            EXPECT_EQ(dialog.controls().get_check(CJobArchiveImportDialog::id_reprocess), 0);
            dialog.accept();
        });
    import_job_archive(nullptr);
    window = progress_window();
    ASSERT_NE(window, nullptr);
    until_ended(window);
    ASSERT_TRUE(window->controls().click(ui::id_ok));
    until_gone(window);
    EXPECT_EQ(job_log().get_order().size(), logged + 1);
    // The one job is still that of the first import; the second added nothing to the queue.
    EXPECT_EQ(list->get_order().size(), 1u);
}

TEST_F(JobArchiveDialogsTest,
       AnArchiveOfTheRecordAloneEndsFullAtZeroKilobytesAndCancelThenDoesNothing) {
    const std::unique_ptr<Job> job = printed_job();
    QPointer<CJobArchiveDialog> window(
        CJobArchiveDialog::start_export(archive_path(), *job, false, false));
    ASSERT_NE(window, nullptr);
    until_ended(window);
    ASSERT_NE(window, nullptr);
    // With no file to copy there is no byte total, and the range keeps the 255 the window starts
    // with. The bar can then still fill to its end, while the text shows the true 0 KB.
    EXPECT_EQ(window->range_upper(), 255u);
    EXPECT_EQ(window->progress_bar().maximum(), 255);
    EXPECT_EQ(window->progress_bar().value(), 255);
    EXPECT_EQ(window->controls().get_text(CJobArchiveDialog::id_progress),
              L"100.00% complete (0 KB/0 KB)");
    // The close box after the end: the window stays for OK.
    window->close();
    // Gives a close that was only posted the chance to take effect before the window is checked.
    widget_test::process_events();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(window->controls().click(ui::id_ok));
    until_gone(window);
    CJobArchive archive(archive_path());
    EXPECT_TRUE(archive.is_ok());
    EXPECT_FALSE(archive.get_option1());
    EXPECT_FALSE(archive.get_option2());
}

TEST_F(JobArchiveDialogsTest, ACopyCancelledHalfWayLeavesNothingBehind) {
    // The import round needs a whole archive to read from.
    export_printed_job();
    const std::wstring saved = the_prefs->get_saved_jobs_folder();
    const std::wstring pages = the_prefs->get_riped_pages_folder();
    // Listed after the export and before the first cancelled copy, so any file a cancelled import
    // leaves in either folder shows up as a difference.
    const auto saved_before = names_in(saved);
    const auto pages_before = names_in(pages);
    // Written over the same spool and page files with a bigger page. The archive made above keeps
    // the smaller one.
    const std::unique_ptr<Job> job = printed_job(400000);
    for (const bool exporting : {true, false}) {
        SCOPED_TRACE(exporting ? "export" : "import");
        const std::wstring target = archive_path("cancelled.hva");
        QPointer<CJobArchiveDialog> window(
            exporting ? CJobArchiveDialog::start_export(target, *job, true, true)
                      : CJobArchiveDialog::start_import(archive_path(), true, false));
        ASSERT_NE(window, nullptr);
        // The worker waits for each piece to be shown: cancelled after the
        // first, it stops at the next.
        pump_until([&] { return window->position() > 0; });
        // Shows that the copy really was under way and not complete when Cancel was clicked;
        // otherwise the checks below would prove nothing about stopping half-way.
        EXPECT_LT(window->position(), window->range_upper());
        EXPECT_TRUE(window->controls().click(ui::id_cancel));
        until_gone(window);
        EXPECT_FALSE(fs::exists(platform::to_utf8(target)));
        // The export's temporary name is checked as well as its final one, because a half-written
        // archive could be left under either.
        EXPECT_FALSE(fs::exists(platform::to_utf8(target + L".tmp")));
    }
    EXPECT_EQ(names_in(saved), saved_before);
    EXPECT_EQ(names_in(pages), pages_before);
    // The exact content of the folder, so a leftover under any other name would be noticed too.
    EXPECT_EQ(names_in(files.path().wstring()),
              (std::vector<std::string>{"brochure.hva", "page1.hvf", "spool.ps"}));
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
}

TEST_F(JobArchiveDialogsTest, AWindowClosedWhileItsWorkerWaitsOnItLetsTheWorkerGoAndJoinsIt) {
    const std::unique_ptr<Job> job = printed_job();
    // A plain pointer, because this test deletes the window itself instead of closing it with a
    // button.
    auto* window = CJobArchiveDialog::start_export(archive_path(), *job, true, true);
    ASSERT_NE(window, nullptr);
    // No event is handled meanwhile: the worker sends its start and waits.
    while (!window->worker_waiting())
        std::this_thread::yield();
    // Still the starting value: the worker has sent its total, but no event has been handled to
    // put it in place.
    EXPECT_EQ(window->range_upper(), 255u);
    // Without the window letting it go first, this would wait for ever.
    delete window;
    // Handles whatever the worker had posted before it was joined, now that the window is gone.
    widget_test::process_events();
    EXPECT_FALSE(fs::exists(platform::to_utf8(archive_path())));
    EXPECT_FALSE(fs::exists(platform::to_utf8(archive_path() + L".tmp")));
}

TEST_F(JobArchiveDialogsTest, ProgressPastFourGigabytesIsCountedInFullBytesAndTheBarScaled) {
    // Sparse files: their sizes count, and only a first piece is read.
    const std::unique_ptr<Job> job = printed_job();
    // 1536 MB is 1610612736 bytes. One such file stays below 2^32, but three make 4831838208,
    // above 4294967296, so a 32-bit count would wrap.
    const uint64_t big = 1536ull << 20;
    const fs::path page2 = files / "page2.hvf", page3 = files / "page3.hvf",
                   page4 = files / "page4.hvf";
    for (const fs::path& p : {page2, page3, page4}) {
        test_support::write_file(p, "");
        // Growing an empty file sets its size without writing the data.
        fs::resize_file(p, big);
        job->add_file(p.wstring(), {});
    }
    const uint64_t total =
        fs::file_size(files / "spool.ps") + fs::file_size(files / "page1.hvf") + 3 * big;
    ASSERT_GT(total, 1ull << 32);
    QPointer<CJobArchiveDialog> window(
        CJobArchiveDialog::start_export(archive_path(), *job, true, true));
    ASSERT_NE(window, nullptr);
    pump_until([&] { return window->position() > 0; });
    EXPECT_EQ(window->range_upper(), total);
    // The bar counts in int, up to 2147483647. The total of 4831943223 halved is still too big; a
    // quarter of it, 1207985805, fits, hence the shift by 2.
    EXPECT_EQ(window->progress_bar().maximum(), int(total >> 2));
    EXPECT_EQ(window->progress_bar().value(), int(window->position() >> 2));
    const std::wstring progress = window->controls().get_text(CJobArchiveDialog::id_progress);
    // The text keeps to full bytes and is not scaled like the bar: 4831943223 / 1024 = 4718694 KB.
    EXPECT_NE(progress.find(L"/" + std::to_wstring(total / 1024) + L" KB)"), std::wstring::npos)
        << platform::to_utf8(progress);
    // Ends the copy after its first pieces, so the gigabytes are not read through.
    EXPECT_TRUE(window->controls().click(ui::id_cancel));
    until_gone(window);
    EXPECT_FALSE(fs::exists(platform::to_utf8(archive_path())));
}

TEST_F(JobArchiveDialogsTest, ADamagedArchiveIsRefusedWithItsText) {
    export_printed_job();
    // The bytes of a good archive, so that the cut case begins properly and breaks off in the
    // middle.
    const std::string whole = test_support::read_file(files / "brochure.hva");
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {{"text.hva", "This is not a job archive at all.\n"},
                   {"cut.hva", whole.substr(0, whole.size() / 2)},
                   {"empty.hva", ""}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        test_support::write_file(files / d.name, d.bytes);
        const std::wstring path = archive_path(d.name);
        // The expected text is asked from the archive class itself, so the test holds whatever
        // wording each kind of damage gets.
        const std::wstring text = CJobArchive(path).get_error_text();
        EXPECT_FALSE(text.empty());

        // Browsing to it offers no mode; OK then says it is no archive.
        auto importing =
            widget_test::when_open<CJobArchiveImportDialog>([&](CJobArchiveImportDialog& dialog) {
                dialog.choose_file(path);
                EXPECT_EQ(dialog.get_import_mode(), CJobArchiveImportDialog::mode_none);
                for (int id :
                     {CJobArchiveImportDialog::id_fast_reprint,
                      CJobArchiveImportDialog::id_reprocess, CJobArchiveImportDialog::id_job_log}) {
                    EXPECT_FALSE(dialog.controls().is_enabled(id));
                    EXPECT_EQ(dialog.controls().get_check(id), 0);
                }
                // Accepting with no mode chosen is what brings up the warning read below.
                dialog.accept();
            });
        import_job_archive(nullptr);
        auto shown = take_boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, queue_text::not_an_archive);
        EXPECT_EQ(shown[0].icon, ui::Icon::warning);

        // Opened for import all the same: its own text and its path, no window.
        EXPECT_EQ(CJobArchiveDialog::start_import(path, true, true), nullptr);
        shown = take_boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, text + L"\n\n" + path);
        EXPECT_EQ(progress_window(), nullptr);
    }
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
}

TEST_F(JobArchiveDialogsTest,
       AReprintKeepsTheTrayOfACustomSizeOnlyAndACancelledPrintFileDialogQueuesNothing) {
    const struct {
        const wchar_t* page_size;
        const wchar_t* slot_shown;
    } cases[] = {{L"Letter", L""}, {L"Custom8.50x14.00", L"Tray2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.page_size));
        // Clears the archive of the round before, so the export has to write a new one. In the
        // first round there is nothing to remove, which is not an error.
        fs::remove(platform::to_utf8(archive_path()));
        export_printed_job(c.page_size);
        QPointer<CJobArchiveDialog> window(
            CJobArchiveDialog::start_import(archive_path(), true, false));
        ASSERT_NE(window, nullptr);
        std::vector<std::wstring> shown_slots;
        window->run_print_file = [&](QWidget*, Job& job, bool) {
            shown_slots.push_back(job.settings.input_slot);
            // False stands for a cancelled Print File dialog: the job has been restored by then
            // but must not be queued.
            return false;
        };
        until_ended(window);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->controls().click(ui::id_ok));
        until_gone(window);
        // One entry means the dialog was asked for once; its value is the tray as the person would
        // have seen it.
        EXPECT_EQ(shown_slots, std::vector<std::wstring>{c.slot_shown});
        EXPECT_TRUE(get_the_job_list()->get_order().empty());
    }
}

TEST_F(JobArchiveDialogsTest, AnImportWhoseFilesAreGoneWhenItWouldPrintSaysSoAndQueuesNothing) {
    export_printed_job();
    QPointer<CJobArchiveDialog> window(
        CJobArchiveDialog::start_import(archive_path(), true, false));
    ASSERT_NE(window, nullptr);
    bool asked = false;
    // Notes the call and would agree to print, so a queue left empty cannot be put down to a
    // refusal here.
    window->run_print_file = [&](QWidget*, Job&, bool) { return asked = true; };
    until_ended(window);
    ASSERT_NE(window, nullptr);
    // The restored original goes before OK (a clean-up, a person).
    for (const std::string& name : names_in(the_prefs->get_saved_jobs_folder()))
        fs::remove(fs::path(platform::to_utf8(the_prefs->get_saved_jobs_folder())) / name);
    // The files are looked for again on OK, after the import itself has ended well.
    ASSERT_TRUE(window->controls().click(ui::id_ok));
    until_gone(window);
    const auto shown = take_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CJobArchiveDialog::nothing_to_print_text);
    // The check comes before the Print File dialog, so the person is not asked about a job that
    // cannot print.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
}

} // namespace
