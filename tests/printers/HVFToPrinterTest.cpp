// The whole-page print stage: pages sent in page order as their files come,
// in stream and list mode, and what the plug-in's answers become.
#include "printers/HVFToPrinter.h"

#include "foundation/JobReportMessages.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HvfFixture.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "printers/PageFiles.h"
#include "printers/PrintJobInfo.h"
#include "printers/RecordingPageOutput.h"
#include "printers/ScriptedPageOrder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using print_test::PageSpec;
using print_test::PrintJobInfo;
using print_test::RecordingPageOutput;
using print_test::ScriptedPageOrder;
using Calls = std::vector<std::string>;

// Joins the stage to an output that records each call as text. The tests compare those calls, the
// messages passed on and the reports kept by run. A new fixture is built for each test, so job
// settings changed in one do not reach another.
class HVFToPrinterTest : public hvf_test::HvfFixture {
protected:
    HVFToPrinterTest() {
        job->job_id = 17;
        // In list mode no job begin is fed, and the stage fills in its own from this path and the
        // id above.
        job->spool_path = L"/spool/17.ps";
    }

    std::wstring page_file(int32_t n) {
        const std::wstring file = path("page " + std::to_string(n) + ".hvf");
        // An existing file is kept, since its content depends only on n. The cases of one test
        // therefore share their page files.
        if (!std::filesystem::exists(folder / ("page " + std::to_string(n) + ".hvf")))
            print_test::write_page_file(file, PageSpec{}, n);
        return file;
    }
    void announce(int32_t n) {
        // The same size and resolution as the default PageSpec that page_file() writes.
        PageBeginMessage* begin = hvf_test::page_begin(8, 5, 300, n, hvf_mode_cmyk);
        begin->set_file_name(page_file(n));
        run.feed(begin);
        run.feed(new PageEndMessage(1));
    }
    // Stream mode: the job's begin, its pages, its end.
    void run_stream(int32_t pages, IHvPageOrder* order = nullptr, bool job_end = true) {
        // The whole job is queued before the stage runs, and set_printer() has to come before
        // run(). A null order leaves the sequence to the job's own settings.
        run.feed(new JobBeginMessage(1, 17, L"/spool/17.ps"));
        for (int32_t n = 1; n <= pages; ++n)
            announce(n);
        if (job_end)
            run.feed(new JobEndMessage(1, true));
        stage->set_printer(job.get(), order, output.get(), L"Manual");
        run.run(*stage.get());
    }
    // The running totals that the stage reported, in order, including the one it repeats at the
    // end.
    std::vector<int32_t> printed_counts() const {
        std::vector<int32_t> counts;
        for (auto* m : run.reports_of<JobPrintedPageCountMessage>())
            counts.push_back(m->get_count());
        return counts;
    }

    InterfacePtr<PrintJobInfo> job{new HvObject<PrintJobInfo>(), false};
    InterfacePtr<HvObject<RecordingPageOutput>> output{new HvObject<RecordingPageOutput>(), false};
    InterfacePtr<HVFToPrinter> stage{new HvObject<HVFToPrinter>(), false};
    hvf_test::StageRun run;
};

// Runs the same three pages under different job settings. The output must get every copy as a
// separate OutputPage call, between one BeginJob and one EndJob.
TEST_F(HVFToPrinterTest, StreamModeSendsPagesInPageOrder) {
    struct Case {
        const char* name;
        int32_t copies;
        bool collate;
        bool reverse;
        Calls calls;
    };
    const Case cases[] = {
        {"in order",
         1,
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "OutputPage 3", "EndJob"}},
        {"reverse, once the last page has come",
         1,
         false,
         true,
         {"BeginJob Manual", "OutputPage 3", "OutputPage 2", "OutputPage 1", "EndJob"}},
        {"three copies not collated",
         3,
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 1", "OutputPage 1", "OutputPage 2",
          "OutputPage 2", "OutputPage 2", "OutputPage 3", "OutputPage 3", "OutputPage 3",
          "EndJob"}},
        {"two collated copies",
         2,
         true,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "OutputPage 3", "OutputPage 1",
          "OutputPage 2", "OutputPage 3", "EndJob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run, output and stage all carry state from the case before, so they are made anew; job
        // stays and has its settings overwritten.
        run = hvf_test::StageRun();
        output =
            InterfacePtr<HvObject<RecordingPageOutput>>(new HvObject<RecordingPageOutput>(), false);
        stage = InterfacePtr<HVFToPrinter>(new HvObject<HVFToPrinter>(), false);
        job->pages = 3;
        job->copies = c.copies;
        job->collate = c.collate;
        job->reverse = c.reverse;
        run_stream(3);
        EXPECT_EQ(run.failure(), L"");
        EXPECT_EQ(output->calls, c.calls);
        // Leaves out BeginJob and EndJob, so the 5 calls of the first case need 3 entries, one for
        // each page sent.
        EXPECT_EQ(output->page_modes, std::vector<int32_t>(c.calls.size() - 2, 4))
            << "each page open on its file";
        // Page begins and the job's brackets pass on; page ends do not.
        EXPECT_EQ(run.passed_of<PageBeginMessage>().size(), 3u);
        EXPECT_TRUE(run.passed_of<PageEndMessage>().empty());
        EXPECT_EQ(run.passed_of<JobBeginMessage>().size(), 1u);
        // The job's end passes on when it came before the order had ended.
        EXPECT_EQ(run.passed_of<JobEndMessage>().size(), c.collate || c.reverse ? 0u : 1u);
        // Counts the pages that came and not the copies sent: three copies make nine OutputPage
        // calls, and the count is still 3.
        EXPECT_EQ(stage->get_pages_begun(), 3);
    }
}

TEST_F(HVFToPrinterTest, AnOrderWithoutPageCountIsAskedOnceMoreAtTheJobEnd) {
    // The plug-in's order runs on to page 4, which never comes; asked once
    // more it answers 5, and nothing further is sent.
    InterfacePtr<ScriptedPageOrder> order(
        new HvObject<ScriptedPageOrder>(std::vector<int32_t>{1, 2, 3, 4, 5}), false);
    run_stream(3, order.get());
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls,
              (Calls{"BeginJob Manual", "OutputPage 1", "OutputPage 2", "OutputPage 3", "EndJob"}));
    // Five calls for the answers 1 to 5. Page 4 is missing when the job ends, the one further
    // answer, 5, is missing as well, and the stage stops asking.
    EXPECT_EQ(order->asked, 5);
}

// Nothing is fed here. The page files are given as a list, and the begin and end checked below are
// made by the stage itself.
TEST_F(HVFToPrinterTest, ListModeMakesTheJobsBracketsAndCountsItsPages) {
    job->pages = 2;
    job->reverse = true;
    stage->set_job(job.get(), {page_file(1), page_file(2)}, nullptr, output.get(), L"Tray 2");
    run.run(*stage.get());
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls, (Calls{"BeginJob Tray 2", "OutputPage 2", "OutputPage 1", "EndJob"}));
    const auto begins = run.passed_of<JobBeginMessage>();
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0]->get_job_id(), 17);
    EXPECT_EQ(begins[0]->get_path(), L"/spool/17.ps");
    EXPECT_EQ(run.passed_of<JobEndMessage>().size(), 1u);
    EXPECT_EQ(stage->get_pages_begun(), 2);
    // One report after each page, then the final total once more when the job is over.
    EXPECT_EQ(printed_counts(), (std::vector<int32_t>{1, 2, 2}));
    // The plug-in's progress reaches the stage's counters.
    EXPECT_EQ(stage->get_progress_done(), 4);
    EXPECT_EQ(stage->get_progress_total(), 10);
}

// Each case makes the output give one special answer and checks which report, cancel message or
// error the stage turns it into. Failures must also leave the right trail of calls.
TEST_F(HVFToPrinterTest, ThePlugInsAnswersBecomeReportsOrErrors) {
    // A fixed prefix, unlike the other expected texts, which are looked up in the catalogue.
    const std::wstring logic = L"Printer logic error: ";
    struct Case {
        const char* name;
        std::string call;
        // Answers for successive calls of the named kind. A single code affects only the first
        // one: in "page printing" two pages are sent but just one report follows.
        std::vector<int32_t> codes;
        bool printer; // the output answers IHvPrinter with an error status
        // Changes what a manual feed answer means: normally the stage sends a cancel message and
        // does not fail, but for an aligned job it is an error.
        bool aligned;
        Calls calls;
        std::wstring failure;
        // The expected number of JobPrintingMessage reports with the flag false and true, then of
        // JobPendingMessage and CancelManualFeedJobMessage reports.
        int32_t printing_false, printing_true, pending, cancels;
    };
    const std::wstring printer_error = get_text(0x80005);
    // Taken together, the cases give the meaning of the codes: 0 is not supported and becomes a
    // logic error naming the method, 1 is a printer error, 2 manual feed, 4 pending and 5 still
    // printing. EndJob still follows an error or manual feed at a page, but a job whose BeginJob
    // did not succeed is never ended. A printer error names the method unless the output can
    // supply the printer's own text.
    const Case cases[] = {
        {"page printing",
         "OutputPage",
         {5},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "EndJob"},
         L"",
         1,
         0,
         0,
         0},
        {"job pending",
         "EndJob",
         {4},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "EndJob"},
         L"",
         0,
         0,
         1,
         0},
        {"job still printing",
         "EndJob",
         {5},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "EndJob"},
         L"",
         0,
         1,
         0,
         0},
        {"begin not supported",
         "BeginJob",
         {0},
         false,
         false,
         {"BeginJob Manual"},
         logic + L"HVFToPrinter::send_begin_job",
         0,
         0,
         0,
         0},
        {"end not supported",
         "EndJob",
         {0},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "OutputPage 2", "EndJob"},
         logic + L"HVFToPrinter::send_end_job",
         0,
         0,
         0,
         0},
        {"page error without a printer",
         "OutputPage",
         {1},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "EndJob"},
         printer_error + L" (HVFToPrinter::send_page)",
         0,
         0,
         0,
         0},
        {"page error with the printer's text",
         "OutputPage",
         {1},
         true,
         false,
         {"BeginJob Manual", "OutputPage 1", "EndJob"},
         printer_error + get_text(0x80006) + L"Paper jam",
         0,
         0,
         0,
         0},
        {"begin error",
         "BeginJob",
         {1},
         false,
         false,
         {"BeginJob Manual"},
         printer_error + L" (HVFToPrinter::send_begin_job)",
         0,
         0,
         0,
         0},
        {"manual feed at begin",
         "BeginJob",
         {2},
         false,
         false,
         {"BeginJob Manual"},
         L"",
         0,
         0,
         0,
         1},
        {"manual feed at a page ends the pages",
         "OutputPage",
         {2},
         false,
         false,
         {"BeginJob Manual", "OutputPage 1", "EndJob"},
         L"",
         0,
         0,
         0,
         1},
        {"manual feed of an aligned job",
         "BeginJob",
         {2},
         false,
         true,
         {"BeginJob Manual"},
         get_text(0x80007),
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run = hvf_test::StageRun();
        output =
            InterfacePtr<HvObject<RecordingPageOutput>>(new HvObject<RecordingPageOutput>(), false);
        stage = InterfacePtr<HVFToPrinter>(new HvObject<HVFToPrinter>(), false);
        // The answers must be in place before the stage runs, because BeginJob is the first call
        // it makes.
        output->answer(c.call, c.codes);
        if (c.printer)
            output->be_printer(3, L"Paper jam");
        job->aligned = c.aligned;
        job->pages = 2;
        run_stream(2);
        EXPECT_EQ(output->calls, c.calls);
        EXPECT_EQ(run.failure(), c.failure);
        int32_t printing_false = 0;
        int32_t printing_true = 0;
        // The conditional picks one of the two counters itself, not a copy, so the increment lands
        // in it.
        for (auto* m : run.reports_of<JobPrintingMessage>())
            ++(m->get_flag() ? printing_true : printing_false);
        EXPECT_EQ(printing_false, c.printing_false);
        EXPECT_EQ(printing_true, c.printing_true);
        EXPECT_EQ(int32_t(run.reports_of<JobPendingMessage>().size()), c.pending);
        EXPECT_EQ(int32_t(run.reports_of<CancelManualFeedJobMessage>().size()), c.cancels);
    }
}

TEST_F(HVFToPrinterTest, APageFileThatCannotBeOpenedFailsThePrint) {
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1);
    PageBeginMessage* begin = hvf_test::page_begin(8, 5, 300, 2, hvf_mode_cmyk);
    // Nothing is ever written at this path, so page 2 is announced in the normal way and fails
    // only when its file is opened.
    const std::wstring missing = path("page 2 gone.hvf");
    begin->set_file_name(missing);
    run.feed(begin);
    run.feed(new PageEndMessage(1));
    run.feed(new JobEndMessage(1, true));
    stage->set_printer(job.get(), nullptr, output.get(), L"");
    run.run(*stage.get());
    EXPECT_EQ(run.failure(), format_text2(0x80008, missing, L"2"));
    // Page 1 has already gone out. The job is then broken off with Stop instead of EndJob, unlike
    // an error that the output itself answers, where EndJob still follows.
    EXPECT_EQ(output->calls, (Calls{"BeginJob ", "OutputPage 1", "Stop"}))
        << "the job is not ended as printed";
    // The closing total is reported even though the print failed: 1 after page 1, then 1 again at
    // the end.
    EXPECT_EQ(printed_counts(), (std::vector<int32_t>{1, 1}));
}

TEST_F(HVFToPrinterTest, AStopEndsTheStageAfterReportingThePrintedPages) {
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1);
    // Messages are taken in order, so page 1 is printed before the stop is seen, and page 2,
    // queued behind it, is never sent.
    run.feed(new StopMessage(1));
    announce(2);
    stage->set_printer(job.get(), nullptr, output.get(), L"");
    run.run(*stage.get());
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls, (Calls{"BeginJob ", "OutputPage 1", "Stop"}));
    // As after a failure, the total is repeated at the end, so the page already printed is still
    // accounted for.
    EXPECT_EQ(printed_counts(), (std::vector<int32_t>{1, 1}));
    // No job end was fed, and the stage must not make one up for a stopped job.
    EXPECT_TRUE(run.passed_of<JobEndMessage>().empty());
}

} // namespace
