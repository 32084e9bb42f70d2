// The four modeless windows over the running core, on the offscreen
// platform: each opened, filled from the document and drawn; the progress
// of the jobs being processed and of the printers; the job log's reprint,
// reprocess and export; and the places and column widths kept for the next
// opening.

#include "Win/views/StatusWindows.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/Profile.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CItemStatusView.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/JobStatusView.h"
#include "Win/views/LogFrames.h"
#include "Win/views/PrinterStatusView.h"
#include "Win/views/StatusFrames.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/HvRIPData.h"
#include "core/PrinterListAccess.h"
#include "core/StartUpFixture.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/JobInputParts.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinter.h"
#include "support/FakePrinterType.h"
#include "support/ProofInputType.h"

#include "WidgetTests.h"

#include <QImage>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

using namespace job_state;
using test_support::FakePrinter;

// The printer list as the status windows read it: printers with fake plug-ins.
class FakePrinters : public IPrinterListAccess {
public:
    // plugin and fake point at the same object; fake keeps the concrete class, so a test can still
    // reach what the interface does not offer.
    struct Entry {
        int32_t id;
        std::wstring name;
        InterfacePtr<IHvPrinter> plugin;
        FakePrinter* fake;
    };
    // The status is set before the entry goes into the list, so nobody reads a printer without
    // one. Printers added here are not announced to the document; a test sends the hint itself.
    void add(int32_t id, const std::wstring& name, int32_t code, const std::wstring& status) {
        auto* fake = new HvObject<FakePrinter>();
        fake->set_status(code, status);
        entries.push_back({id, name, InterfacePtr<IHvPrinter>(fake, false), fake});
    }
    std::vector<int32_t> get_printer_ids() override {
        std::vector<int32_t> ids;
        for (const Entry& e : entries)
            ids.push_back(e.id);
        return ids;
    }
    // An unknown id gives false and leaves names as the caller passed it. The type name is the
    // same for every entry, and it is what a panel falls back on when the name is empty.
    bool get_printer_names(int32_t id, PrinterNames& names) override {
        for (const Entry& e : entries)
            if (e.id == id) {
                names.name = e.name;
                names.type_name = L"Didav Press";
                return true;
            }
        return false;
    }
    // An id that was not added gives an empty pointer rather than an error.
    InterfacePtr<IHvPrinter> get_printer_instance(int32_t id) override {
        for (const Entry& e : entries)
            if (e.id == id)
                return e.plugin;
        return {};
    }
    std::vector<Entry> entries;
};

using test_support::ProofType;

// How many pixels of the image region are near the colour.
int pixels_like(const QImage& image, const QRect& region, QColor colour) {
    int n = 0;
    // Both ends are included because QRect's right() and bottom() are the last pixels inside: a
    // region 10 wide from 5 runs from 5 to 14. The region must lie inside the image, as pixelColor
    // has no valid colour to give outside it.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 59, which lets softened text edges count. Against
            // pure red, (200, 50, 50) is counted and (190, 0, 0) is not, its red being 65 away.
            if (std::abs(c.red() - colour.red()) < 60 &&
                std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

// Width and height are passed instead of the far edges, because QRect's own right() is one less
// than left plus width.
QRect qrect(const ui::Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// What the Scheduler tells of job 1 while printer 5 prints it.
SchedulerJobStatsEntry printing_on_5(int32_t page, double progress) {
    // Fields not named here keep their defaults. The progress is a fraction of the page and not a
    // percentage: 0.5 shows as 50 on the bar.
    SchedulerJobStatsEntry entry;
    entry.job_id = 1;
    entry.printing = true;
    entry.printer_id = 5;
    entry.print_page = page;
    entry.print_progress = progress;
    return entry;
}

// Each test gets a started core, the fake printer list in place of the core's own, and a new
// document. The windows under test read jobs from the core's job list, printers from printers, and
// progress from the answers given to doc.
class StatusWindowsTest : public test_support::StartUpFixture {
protected:
    // The order matters: widgets need the application object, the job input parts must be set
    // before the core starts, and the document is begun last, when the core runs and the fake
    // printers are already in place.
    StatusWindowsTest() {
        widget_test::application();
        install_job_input_parts(core_parts());
        install("every_type");
        EXPECT_EQ(start(), L"");
        expect_first_start_lists();
        // The core's own list is remembered before it is replaced, as the destructor has to put it
        // back.
        server_printers = get_printer_list_access(false);
        set_printer_list_access(&printers);
        doc.OnNewDocument();
    }
    // Undoes the constructor from the end. The document closes first and the waiting events are
    // run while the core still exists; the core's own printer list returns before the shutdown,
    // and before the member printers is destroyed.
    ~StatusWindowsTest() override {
        doc.PreCloseFrame();
        widget_test::process_events();
        set_printer_list_access(server_printers);
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // Puts a job straight into the wanted state without processing it. The id is chosen by the
    // caller so that Scheduler entries and document rows can name the same job.
    Job& queue(int32_t id, JobState state) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_state(state);
        // The reference is taken before the move, because job no longer holds the object
        // afterwards. It is good only while the list keeps the job.
        Job& queued = *job;
        get_the_job_list()->add_and_save(std::move(job));
        return queued;
    }
    // Plays the Scheduler. An answer is the whole picture and not a change to the last one: a job
    // left out of entries counts as no longer being processed, and its panel goes.
    void answer(std::vector<SchedulerJobStatsEntry> entries) {
        auto stats = std::make_unique<SchedulerJobStatsMessage>();
        stats->entries() = std::move(entries);
        doc.SetJobStats(std::move(stats));
    }
    std::filesystem::path file(const std::string& name, const std::string& content) {
        const auto path = files / name;
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path) << content;
        return path;
    }
    // A finished job in the job log; its spool file holds data the test
    // plug-in's converter takes.
    void log_job(int32_t id, bool with_spool, bool with_pages,
                 const std::wstring& page_size = L"Letter") {
        // The spool file is written even when with_spool is false, since the job is created from
        // it; it is taken away again at the end.
        const auto spool = file("spool" + std::to_string(id) + ".ps", "%PROOF spooled\n");
        std::wstring error;
        std::unique_ptr<Job> job = Job::create_for_file(JobSettings(), 0, Job::source_other, L"",
                                                        spool.wstring(), id, &error);
        // In a helper a failed ASSERT returns from the helper alone. The calling test goes on,
        // with a row missing from its log.
        ASSERT_NE(job, nullptr) << platform::to_utf8(error);
        job->document_path = L"/proofs/logged" + std::to_wstring(id) + L".ps";
        job->set_spool_path(spool.wstring());
        job->set_name(L"Logged " + std::to_wstring(id));
        job->set_state(done);
        job->settings.page_size = page_size;
        job->settings.keep_ripped = true;
        job->settings.input_slot = L"Tray2";
        const auto page = files / ("page" + std::to_string(id) + ".hvf");
        if (with_pages)
            std::ofstream(page) << "page";
        // The page file is added to the job whether or not it was written. Without with_pages the
        // log thus names a page that is not on the disk, which is the case of pages that are gone.
        job->add_file(page.wstring(), {});
        job_log().add_job(*job);
        // Removed only after the job is logged, so the entry still names a spool file and the log
        // has to find out for itself that it is gone.
        if (!with_spool)
            std::filesystem::remove(spool);
    }
    JobLog& job_log() { return *dynamic_cast<JobLog*>(get_job_log()); }

    ProofType proof_type;
    CHalvion6Doc doc;
    FakePrinters printers;
    // Borrowed from the core and held only to be put back.
    IPrinterListAccess* server_printers = nullptr;
    test_support::TempFolder files;
};

TEST_F(StatusWindowsTest, TheRipStatusWindowShowsAPanelPerJobBeingProcessedWithItsProgress) {
    queue(1, ripping);
    queue(2, ripping);
    doc.RebuildRows();
    CRipStatusFrame& frame = open_rip_status_window(doc);
    EXPECT_EQ(&open_rip_status_window(doc), &frame); // the open one is reused
    widget_test::process_events();
    StatusPanelsView& view = frame.view();
    // Both jobs are already in the ripping state, yet no panel shows: the panels follow the
    // Scheduler's answers and not the state in the job list. Until the first answer the empty text
    // stands there.
    EXPECT_TRUE(view.stack().panels().empty());
    EXPECT_EQ(view.stack().shown_empty_text(), get_text(924));

    SchedulerJobStatsEntry first, second;
    first.job_id = 1;
    first.rip = true;
    // Job 1 has a page number and a fraction, so its bar can show an amount. Job 2 below gets
    // neither, and its bar can only show that work goes on.
    first.rip_page = 2;
    first.rip_progress = 0.6;
    second.job_id = 2;
    second.rip = true; // page begun: the busy bar
    answer({first, second});
    ASSERT_EQ(view.stack().panels().size(), 2u);
    // The height is read from a panel rather than written as a number, so the positions checked
    // below hold for whatever height the panels have.
    const int h = view.stack().panels()[0]->GetHeight();
    auto* panel1 = dynamic_cast<JobStatusView*>(view.stack().panels()[0].get());
    auto* panel2 = dynamic_cast<JobStatusView*>(view.stack().panels()[1].get());
    ASSERT_TRUE(panel1 != nullptr && panel2 != nullptr);
    // The first panel starts at 1 and is h high, the line follows at 1 + h, and the second panel
    // starts at 3 + h. The last 2 is the title's distance from the top of its panel.
    EXPECT_EQ(panel2->cells().title.top, 3 + h + 2);
    EXPECT_TRUE(panel1->progress_bar()->isVisible());
    // The fraction 0.6 becomes 60 of 100.
    EXPECT_EQ(panel1->progress_bar()->value(), 60);
    EXPECT_TRUE(panel2->shows_progress());
    EXPECT_FALSE(panel2->determinate()); // the barber pole turns

    // The frame gets a fixed size and the events are run before drawing, so the cells read below
    // match the places in the image.
    frame.resize(StatusFrame::default_width, 200);
    widget_test::process_events();
    const QImage image = widget_test::render(view, "rip_status");
    // The first bar is filled to 60 %: its left part is drawn in the highlight colour, its right
    // end is not.
    const QRect bar = qrect(panel1->cells().progress);
    const QColor fill = panel1->progress_bar()->palette().highlight().color();
    // The region is the left third of the bar, well within the 60 % that is filled, and it is set
    // in by 3 pixels to keep the bar's edge out of the count.
    EXPECT_GT(pixels_like(image,
                          QRect(bar.left() + 3, bar.top() + 3, bar.width() / 3, bar.height() - 6),
                          fill),
              20);
    // This region starts a fifth of the width before the right end and is a sixth wide, so it
    // covers about 80 % to 97 %: beyond the fill, and short of the bar's edge.
    EXPECT_EQ(pixels_like(image,
                          QRect(bar.right() - bar.width() / 5, bar.top() + 3, bar.width() / 6,
                                bar.height() - 6),
                          fill),
              0);
    // Both panels have text in their name cells, and a line lies under each.
    for (JobStatusView* panel : {panel1, panel2})
        EXPECT_GT(pixels_like(image, qrect(panel->cells().title), Qt::black), 5);
    // The region is one pixel high, so it holds 50 pixels at most; more than 40 dark ones mean a
    // drawn line and not stray text.
    EXPECT_GT(pixels_like(image, QRect(0, 1 + h, 50, 1), Qt::black), 40);

    // One job ends: the next answer rebuilds the view with one panel; a
    // printers-changed hint leaves it alone.
    answer({second});
    ASSERT_EQ(view.stack().panels().size(), 1u);
    EXPECT_EQ(view.stack().panels()[0]->job_id(), 2);
    doc.UpdateAllWindows(doc_hint::printers_changed);
    EXPECT_EQ(view.stack().panels().size(), 1u);
}

TEST_F(StatusWindowsTest, ThePrinterStatusWindowStacksOnePanelPerPrinterWithItsLiveStatus) {
    CPrintStatusFrame& frame = open_printer_status_window(doc);
    // An answer without entries must leave the window in its empty state, just as no answer does.
    answer({});
    widget_test::process_events();
    StatusPanelsView& view = frame.view();
    // No printers: the text of an empty list, and no lines.
    EXPECT_TRUE(view.stack().panels().empty());
    EXPECT_EQ(view.stack().shown_empty_text(), L"There are no printers defined in the system.");
    EXPECT_TRUE(view.stack().separator_ys().empty());
    QImage image = widget_test::render(view, "printer_status_empty");
    EXPECT_GT(pixels_like(image, QRect(10, 10, 200, 14), Qt::black), 20);

    // The three printers cover a plain status, a fault on a printer without a name, and a status
    // with no text.
    printers.add(5, L"Proofer A", 0, L"Idle");
    printers.add(6, L"", 3, L"Out of paper");
    printers.add(7, L"Proofer C", 0, L"");
    queue(1, printing);
    doc.RebuildRows();
    SchedulerJobStatsEntry entry = printing_on_5(1, 1.2);
    answer({entry});
    // The list grew without the document knowing; the hint makes the window read the printers
    // again.
    doc.UpdateAllWindows(doc_hint::printers_changed);
    ASSERT_EQ(view.stack().panels().size(), 3u);
    const int h = view.stack().panels()[0]->GetHeight();
    std::vector<PrinterStatusView*> panels;
    for (const auto& panel : view.stack().panels())
        panels.push_back(dynamic_cast<PrinterStatusView*>(panel.get()));
    ASSERT_TRUE(panels[0] && panels[1] && panels[2]);
    // The panels step by h + 2 while the lines step by h. With h at 40 the panels start at 1, 43
    // and 85, and the lines lie at 41, 81 and 121.
    EXPECT_EQ(panels[0]->y(), 1);
    EXPECT_EQ(panels[1]->y(), 3 + h);
    EXPECT_EQ(panels[2]->y(), 5 + 2 * h);
    EXPECT_EQ(view.stack().separator_ys(), (std::vector<int>{1 + h, 1 + 2 * h, 1 + 3 * h}));
    // The nameless printer shows its type's name; its fault reads red; an empty status draws
    // nothing.
    const std::vector<PanelText> faulty = panels[1]->texts(nullptr);
    EXPECT_EQ(faulty[0].text, L"Didav Press");
    EXPECT_EQ(faulty.back().text, L"Out of paper");
    EXPECT_TRUE(faulty.back().red);
    EXPECT_EQ(panels[2]->texts(nullptr).size(), 2u);

    // Printer 5's job is printing: the document row of printer 5 gives it
    // the job, and a print fraction beyond 1 a full bar.
    JobRow* row = const_cast<JobRow*>(doc.FindRow(1));
    ASSERT_NE(row, nullptr);
    row->printer_id = 5;
    // The same answer is sent again so that the panels see the changed row. The pointers in panels
    // are used afterwards, so an answer must update the existing panels and not replace them while
    // the printers stay the same.
    answer({entry});
    EXPECT_EQ(panels[0]->job_id(), 1);
    EXPECT_TRUE(panels[0]->progress_bar()->isVisible());
    // The 1.2 in the entry is held at the end of the bar, not shown as 120.
    EXPECT_EQ(panels[0]->progress_bar()->value(), 100);
    EXPECT_FALSE(panels[1]->progress_bar()->isVisible());

    frame.resize(StatusFrame::default_width, 300);
    widget_test::process_events();
    image = widget_test::render(view, "printer_status");
    EXPECT_GT(pixels_like(image, qrect(panels[1]->cells().status), QColor(255, 0, 0)), 10)
        << "the fault is not drawn red";
    const QRect bar = qrect(panels[0]->cells().progress);
    const QColor fill = panels[0]->progress_bar()->palette().highlight().color();
    // The region lies 12 to 5 pixels from the right end, where only a full bar has the fill
    // colour.
    EXPECT_GT(pixels_like(image, QRect(bar.right() - 12, bar.top() + 3, 8, bar.height() - 6), fill),
              10);

    // The printing ends: the bar goes.
    entry.printing = false;
    answer({entry});
    EXPECT_FALSE(panels[0]->progress_bar()->isVisible());
}

TEST_F(StatusWindowsTest, TheStripShowsTheSelectedJobsPrinterPanelBesideItsJobPanel) {
    // Only the proof press is a loaded type. "Gone Press" is never added, which gives job 2 a
    // printer type that cannot be found.
    test_support::FakePrinterTypes types;
    const std::wstring press = types.add(test_support::make_proof_press()).get_device_name();
    printers.add(5, L"Proofer A", 0, L"Warming up");
    for (const auto& [id, type] :
         {std::pair{1, press}, std::pair{2, std::wstring(L"Gone Press")}}) {
        // The queue helper is not used here, since it makes jobs with default settings and these
        // two need a printer type.
        JobSettings settings;
        settings.printer_type_name = type;
        auto job = std::make_unique<Job>(settings, 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_state(printing);
        get_the_job_list()->add_and_save(std::move(job));
    }
    // The strip is local to the test, so it is destroyed before the fixture closes the document it
    // was built on.
    CItemStatusView strip(doc);
    strip.resize(1000, 90);
    strip.show();
    doc.RebuildRows();
    int index = -1;
    ASSERT_NE(doc.FindRow(1, &index), nullptr);
    const_cast<JobRow*>(doc.FindRow(1))->printer_id = 5;
    // The selection goes by the row's index, not by the job's id, which is why FindRow is asked
    // for the index first.
    doc.SetSelectedJob(index);
    answer({printing_on_5(2, 0.5)});

    ASSERT_NE(strip.job_panel(), nullptr);
    auto* panel = dynamic_cast<PrinterStatusView*>(strip.printer_panel());
    ASSERT_NE(panel, nullptr);
    const StripColumns& columns = strip.columns();
    // The printer panel starts 2 pixels after the strip's second column position, beside the job
    // panel.
    EXPECT_EQ(panel->x(), columns.col2 + 2);
    EXPECT_EQ(panel->job_id(), 1);
    EXPECT_EQ(panel->printer_id(), 5);
    EXPECT_TRUE(panel->shows_progress());
    EXPECT_EQ(panel->progress_bar()->value(), 50);
    std::vector<std::wstring> texts;
    // This time the job's row is passed, so the texts of the job join those of the printer.
    for (const PanelText& text : panel->texts(doc.FindRow(1)))
        texts.push_back(text.text);
    // The printer's type names it (the row has no printer name); the job's document, page and live
    // status.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Didav Press", L"/proofs/job1.ps", L"Page 2",
                                                L"Warming up"}));
    widget_test::process_events();
    const QImage image = widget_test::render(strip, "item_status_printer_panel");
    EXPECT_GT(pixels_like(image, qrect(panel->cells().status), Qt::black), 10)
        << "the printer's status is not drawn";

    // A job whose printer type is not loaded has no printer panel.
    ASSERT_NE(doc.FindRow(2, &index), nullptr);
    // No new answer is sent after this: changing the selection must itself replace the job panel
    // and drop the printer panel.
    doc.SetSelectedJob(index);
    EXPECT_EQ(strip.job_panel()->job_id(), 2);
    EXPECT_EQ(strip.printer_panel(), nullptr);

    // Without a selected job neither is left.
    doc.SetSelectedJob(-1);
    EXPECT_EQ(strip.job_panel(), nullptr);
    EXPECT_EQ(strip.printer_panel(), nullptr);
}

TEST_F(StatusWindowsTest, StatusWindowsKeepTheirWidthAndTheirPlaceForTheNextOpening) {
    {
        CPrintStatusFrame& frame = open_printer_status_window(doc);
        // The width of 600 is asked for on purpose to see it refused; the place and the height of
        // 300 are taken.
        frame.move_to(ui::Rect::from_size(40, 50, 600, 300));
        widget_test::process_events();
        EXPECT_EQ(frame.width(), StatusFrame::default_width); // the width cannot change
        // A QPointer turns null when its widget is destroyed, so it shows that closing deletes the
        // window and does not just hide it. The reference frame must not be used after that, hence
        // the block around it.
        QPointer<QWidget> gone(&frame);
        frame.close();
        widget_test::process_events();
        EXPECT_TRUE(gone.isNull());
        EXPECT_EQ(doc.GetWindow(DocumentWindow::printer_status), nullptr);
    }
    // The default of -1 differs from any value expected here, so a setting that was never written
    // fails the check.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"PrintStatusLeft", -1), 40);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"PrintStatusHeight", -1), 300);
    CPrintStatusFrame& again = open_printer_status_window(doc);
    // Place and height come back from the settings, while the width is again the fixed one and not
    // the 600 asked for earlier.
    EXPECT_EQ(again.placement(), ui::Rect::from_size(40, 50, StatusFrame::default_width, 300));
}

TEST_F(StatusWindowsTest, TheJobLogListsItsJobsAndKeepsItsWidthsAndPlace) {
    log_job(11, true, true);
    log_job(12, false, false);
    // A stored place that begins 20 pixels left of the screen stands for a window last closed half
    // out of view.
    ui::write_window_placement(L"JobLog", ui::Rect::from_size(-20, 30, 900, 300));
    write_job_log_column_widths({}); // every column dragged shut
    {
        CJobLogFrame& frame = open_job_log_window(doc);
        widget_test::process_events();
        EXPECT_EQ(frame.placement().left, 0); // a negative left comes back on the screen
        CJobLogView& view = frame.view();
        ASSERT_EQ(view.column_count(), job_log_column_count);
        EXPECT_EQ(view.column_width(14), 300); // the defaults come back, stored too
        EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"JobLogColumn14", -1), 300);
        ASSERT_EQ(view.item_count(), 2);
        EXPECT_EQ(view.item_text(0, 0), L"11");
        EXPECT_EQ(view.item_text(1, 2), L"Logged 12");
        // Job 11 was logged with its spool file and pages, so the flag is set and the menu offers
        // to reprocess it. Job 12 has neither, and its item data is 0.
        EXPECT_EQ(view.item_data(0) & job_log_flag::spool_file, job_log_flag::spool_file);
        EXPECT_EQ(view.item_data(1), 0);
        EXPECT_FALSE(view.menu_state(1).fast_reprint);
        EXPECT_TRUE(view.menu_state(0).reprocess);

        // A job logged later arrives with the log's hint.
        log_job(13, false, false);
        // log_job writes to the log only; this call stands for the notice that makes the open
        // window add the row.
        doc.OnLogLineAdded(CHalvion6Doc::job_log_id);
        EXPECT_EQ(view.item_count(), 3);
        const QImage image = widget_test::render(view, "job_log");
        // The image shows the whole view, so the viewport's offset is added to reach the rows. The
        // count takes mid greys, with each channel from 77 to 195.
        EXPECT_GT(
            pixels_like(image, QRect(0, view.viewport()->y() + 2, 300, 40), QColor(136, 136, 136)),
            20);
        // Changed just before closing, because the stored width is read back after the frame is
        // gone.
        view.set_column_width(2, 77);
        frame.close();
        widget_test::process_events();
    }
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"JobLogColumn02", -1), 77);
    CJobLogFrame& again = open_job_log_window(doc);
    widget_test::process_events();
    EXPECT_EQ(again.view().column_width(2), 77);
    // Only column 2 was changed; column 0 still has its default width.
    EXPECT_EQ(again.view().column_width(0), 30);
}

TEST_F(StatusWindowsTest, ALongLogIsDrawnEveryTwentyRowsWhileItLoads) {
    // 45 jobs give rows 0 to 44. The next repaint after row 40 would need a row 60, so three are
    // expected.
    for (int32_t id = 100; id < 145; ++id)
        log_job(id, false, false);
    CJobLogFrame& frame = open_job_log_window(doc);
    widget_test::process_events();
    EXPECT_EQ(frame.view().item_count(), 45);
    EXPECT_EQ(frame.view().load_repaints(), 3); // after rows 0, 20 and 40
    // A reload has to empty the list before it fills it; otherwise there would be 90 rows.
    frame.view().OnCommand(job_log_command::reload);
    EXPECT_EQ(frame.view().item_count(), 45);
}

TEST_F(StatusWindowsTest, ReprocessQueuesANewJobFromTheSpoolFileAndReprintChecksThePages) {
    log_job(21, true, false, L"Custom.600x800.Transverse");
    log_job(22, false, false);
    CJobLogFrame& frame = open_job_log_window(doc);
    widget_test::process_events();
    CJobLogView& view = frame.view();
    std::vector<JobDialogMode> dialogs;
    std::vector<std::wstring> warnings;
    bool answer_ok = true;
    // The callbacks take the place of the modal dialogs, which would stop the test waiting for a
    // person. They capture by reference, so a later change of answer_ok decides the next dialog.
    view.user_side().run_job_dialog = [&](Job&, const JobDialogMode& mode) {
        dialogs.push_back(mode);
        return answer_ok;
    };
    view.user_side().warn = [&](const std::wstring& text) { warnings.push_back(text); };

    // Cancelled: nothing queued.
    answer_ok = false;
    // Selects and focuses the row as a click would. The mark is asserted next, so a command that
    // finds no row cannot pass for a cancelled one.
    view.set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);
    ASSERT_EQ(view.selection_mark(), 0);
    view.OnCommand(job_log_command::reprocess);
    EXPECT_TRUE(get_the_job_list()->get_order().empty());

    answer_ok = true;
    view.OnCommand(job_log_command::reprocess);
    // Two, as the cancelled dialog was recorded as well.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs.back().editable);
    EXPECT_FALSE(dialogs.back().fast_reprint);
    const std::vector<int32_t> queued = get_the_job_list()->get_order();
    ASSERT_EQ(queued.size(), 1u);
    // The reprocessed job gets a number of its own; 21 stays with the log entry.
    EXPECT_NE(queued[0], 21);
    const std::unique_ptr<Job> job(get_the_job_list()->get(queued[0]));
    // The custom measure gives way to Letter while the ending is kept: "Custom.600x800.Transverse"
    // becomes "Letter.Transverse".
    EXPECT_EQ(job->settings.page_size, L"Letter.Transverse");
    EXPECT_EQ(job->settings.input_slot, L"Tray2"); // a custom size keeps its tray
    // The new job reads the spool file the log entry still names, so its input must not be marked
    // for deletion.
    EXPECT_FALSE(job->settings.delete_input);
    EXPECT_EQ(job->job_name, L"Logged 21"); // the logged job's name, not the person's at the server
    EXPECT_EQ(job->document_path, L"/proofs/logged21.ps");

    // A fast reprint of a job whose pages are gone says why, queues nothing,
    // and its menu item is closed afterwards.
    view.set_item_state(1, ui::item_state::selected | ui::item_state::focused,
                        ui::item_state::selected | ui::item_state::focused);
    // Job 22 was logged without its page file being written, so the check of the pages fails
    // before anything can be queued.
    view.OnCommand(job_log_command::fast_reprint);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], get_text(274));
    EXPECT_EQ(get_the_job_list()->get_order().size(), 1u);
    EXPECT_FALSE(view.menu_state(1).fast_reprint);
    // Reprocessing it without a spool file does nothing, silently.
    view.OnCommand(job_log_command::reprocess);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(get_the_job_list()->get_order().size(), 1u);

    // A row dropped on the queue runs what the menu would: reprocess while
    // the spool file is there; a row with nothing left cannot be dragged.
    EXPECT_EQ(job_drop_action(job_log(), 21), JobDropAction::reprocess);
    EXPECT_EQ(job_drop_action(job_log(), 22), JobDropAction::none);

    // The frame reads the flags again every 5 minutes.
    ASSERT_TRUE(frame.timers().fire_now(CJobLogFrame::refresh_timer));
    EXPECT_EQ(frame.timers().interval(CJobLogFrame::refresh_timer),
              CJobLogFrame::refresh_period_ms);
}

TEST_F(StatusWindowsTest, AFastReprintWhoseSettingsNoLongerSuitShowsTheChangeReport) {
    // The reverse of the usual case: the pages are there and the spool file is not, so the reprint
    // gets past the page check and reaches the settings.
    log_job(31, false, true);
    CJobLogFrame& frame = open_job_log_window(doc);
    widget_test::process_events();
    std::vector<std::wstring> warnings;
    frame.view().user_side().warn = [&](const std::wstring& text) { warnings.push_back(text); };
    EXPECT_EQ(fast_reprint(job_log(), 31, frame.view().user_side()),
              JobLogOutcome::settings_refused);
    ASSERT_EQ(warnings.size(), 1u);
    // Finding the text at position 0 means the warning begins with it; what follows may vary with
    // the settings concerned.
    EXPECT_EQ(warnings[0].rfind(get_text(335), 0), 0u) << platform::to_utf8(warnings[0]);
    EXPECT_TRUE(get_the_job_list()->get_order().empty());
    // No job 99 was logged, and that has an outcome of its own, apart from refused settings.
    EXPECT_EQ(fast_reprint(job_log(), 99, frame.view().user_side()), JobLogOutcome::no_job);
}

TEST_F(StatusWindowsTest, ExportOffersTheLoggedJobToTheExportDialogs) {
    log_job(41, true, true);
    CJobLogFrame& frame = open_job_log_window(doc);
    widget_test::process_events();
    std::vector<std::wstring> offered;
    // The path is copied out during the call, as the job is only lent to the callback.
    frame.view().user_side().export_job = [&](const Job& job) {
        offered.push_back(job.document_path);
    };
    frame.view().set_item_state(0, ui::item_state::selected | ui::item_state::focused,
                                ui::item_state::selected | ui::item_state::focused);
    frame.view().OnCommand(job_log_command::export_job);
    EXPECT_EQ(offered, std::vector<std::wstring>{L"/proofs/logged41.ps"});
    EXPECT_EQ(export_logged_job(job_log(), 99, frame.view().user_side()), JobLogOutcome::no_job);
    // The unknown job must be turned away before the callback runs, so the count stays at one.
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(StatusWindowsTest, TheSystemLogListsTimeAndMessageAndGrowsOnlyOnceItsColumnsExist) {
    // Two stored widths with different outcomes: -1 falls back to the default of 140, while 0 is
    // kept as a closed column. In the job log the defaults return when every column is shut.
    ui::write_profile_int(ui::settings_section, L"SystemLogColumn00", -1);
    ui::write_profile_int(ui::settings_section, L"SystemLogColumn01", 0);
    CSystemLogFrame& frame = open_system_log_window(doc);
    CSystemLogView& view = frame.view();
    // A line arriving before the columns exist adds nothing; the first fill takes it.
    log_error_line(L"A plug-in failed to answer.");
    expect_error_lines({L"A plug-in failed to answer."});
    doc.OnLogLineAdded(CHalvion6Doc::system_log_id);
    EXPECT_EQ(view.item_count(), 0);
    // Running the events lets the view make its columns and do the first fill; until then it holds
    // no rows.
    widget_test::process_events();
    ASSERT_TRUE(view.columns_ready());
    EXPECT_EQ(view.column_width(0), 140);
    EXPECT_EQ(view.column_width(1), 0);
    // The starting core may have logged lines of its own, so the count is taken from the log and
    // the new message is looked for in the last row.
    int32_t lines = 0;
    use_system_log([&](SystemLog& log) { lines = log.line_count(); });
    ASSERT_EQ(view.item_count(), lines);
    EXPECT_EQ(view.item_text(lines - 1, 1), L"A plug-in failed to answer."); // no error mark shown
    EXPECT_FALSE(view.item_text(lines - 1, 0).empty());

    log_info_line(L"One more line.");
    doc.OnLogLineAdded(CHalvion6Doc::system_log_id);
    EXPECT_EQ(view.item_count(), lines + 1);
    // The notice alone must empty the list, without the window being opened again.
    doc.OnLogCleared(CHalvion6Doc::system_log_id);
    EXPECT_EQ(view.item_count(), 0);
    view.set_column_width(1, 400);
    frame.close();
    widget_test::process_events();
    // The width set by hand replaces the stored 0 when the window closes.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"SystemLogColumn01", -1), 400);
}

} // namespace
