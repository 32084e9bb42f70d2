// The piece-by-piece print stage: one plug-in call per message, the page's
// colour code and line buffers, manual-feed cancels, and the job and page
// brackets closed before an error and at a stop.
#include "printers/StreamToPrinter.h"

#include "foundation/EventGroup.h"
#include "foundation/JobReportMessages.h"
#include "foundation/JobSlugLocationMessage.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HvfFixture.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "printers/BandOutputMessage.h"
#include "printers/CompressionDataMessage.h"
#include "printers/PrintJobInfo.h"
#include "printers/RecordingPageOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using hvf_test::Bytes;
using print_test::PrintJobInfo;
using print_test::RecordingPageOutput;
using Calls = std::vector<std::string>;
using Output = HvObject<RecordingPageOutput>;

class StreamToPrinterTest : public hvf_test::HvfFixture {
protected:
    // The printer is handed over here and not in a constructor, so a test can script answers on
    // output, change job or replace the stage up to this point.
    void run_stage() {
        stage->set_printer(output.get(), job.get(), L"Manual");
        run.run(*stage.get());
    }
    // A page of two CMYK lines.
    void feed_cmyk_page(int32_t number) {
        // Each line below has 8 bytes: 2 pixels of 4 colours. The byte values differ between the
        // lines so that a swapped or reused line buffer shows up in the recorded data.
        run.feed(hvf_test::page_begin(2, 2, 600, number, page_colour_cmyk));
        run.feed(hvf_test::cmyk_line({1, 2, 3, 4, 5, 6, 7, 8}));
        run.feed(hvf_test::cmyk_line({9, 10, 11, 12, 13, 14, 15, 16}));
        run.feed(new PageEndMessage(1));
    }
    // The counts come in the order in which they were reported. A whole job of one page gives 1, 1
    // and a job of two pages 1, 2, 2: one count for each page and the total once more.
    std::vector<int32_t> printed_counts() const {
        std::vector<int32_t> counts;
        for (auto* m : run.reports_of<JobPrintedPageCountMessage>())
            counts.push_back(m->get_count());
        return counts;
    }

    // With false the pointer takes over the reference the new object starts with instead of adding
    // one. The test that waits for a reference count of 1 relies on this.
    InterfacePtr<PrintJobInfo> job{new HvObject<PrintJobInfo>(), false};
    InterfacePtr<Output> output{new Output(), false};
    InterfacePtr<StreamToPrinter> stage{new HvObject<StreamToPrinter>(), false};
    hvf_test::StageRun run;
};

// The first page goes out line by line, the second as compression data and a band, so one job
// covers both ways. The slug location leads to no plug-in call and shows up among the passed
// messages instead.
TEST_F(StreamToPrinterTest, EachMessageBecomesItsCall) {
    run.feed(new JobBeginMessage(1, 17, L""));
    feed_cmyk_page(1);
    run.feed(hvf_test::page_begin(3, 1, 300, 2, page_colour_gray));
    run.feed(new CompressionDataMessage(1, {1, 2, 3}));
    run.feed(new BandOutputMessage(1, 1, {7, 7}));
    run.feed(new JobSlugLocationMessage({1, 2, 3, 4, 5}, 1));
    run.feed(new PageEndMessage(1));
    run.feed(new JobEndMessage(1, true));
    run_stage();
    EXPECT_EQ(run.failure(), L"");
    // The colour figure is 4 for the CMYK page and 1 for the grey one. SetPageData 3 gives the
    // size of the three compression bytes, and OutputBand 1 2 stands for the one band with its two
    // bytes.
    EXPECT_EQ(output->calls, (Calls{"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi",
                                    "OutputLine 0", "OutputLine 1", "EndPage",
                                    "BeginPage 2 3 3 1 colour 1 0 300 x 300 dpi", "SetPageData 3",
                                    "OutputBand 1 2", "EndPage", "EndJob"}));
    EXPECT_EQ(output->data[0], (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(output->data[1], (Bytes{9, 10, 11, 12, 13, 14, 15, 16}));
    // The compression data leaves no entry in data, so the band comes third, right after the two
    // lines.
    EXPECT_EQ(output->data[2], (Bytes{7, 7}));
    EXPECT_EQ(printed_counts(), (std::vector<int32_t>{1, 2, 2}));
    // The brackets pass on; the slug location too, as a pass-through message.
    EXPECT_EQ(run.passed_of<PageBeginMessage>().size(), 2u);
    EXPECT_EQ(run.passed_of<PageEndMessage>().size(), 2u);
    EXPECT_EQ(run.passed_of<JobSlugLocationMessage>().size(), 1u);
    EXPECT_NE(dynamic_cast<JobEndMessage*>(run.passed.back().get()), nullptr);
}

// Both kinds of page must reach the plug-in with colour 1. The plate line carries other bytes than
// the grey line, so a page printed from the wrong buffer fails the data checks.
TEST_F(StreamToPrinterTest, GreyPagesAndPagesOfPlatesBothPrintAsGreyFromTheirOwnBuffers) {
    run.feed(new JobBeginMessage(1, 17, L""));
    run.feed(hvf_test::page_begin(2, 1, 300, 1, page_colour_gray));
    run.feed(hvf_test::gray_line({40, 41}));
    run.feed(new PageEndMessage(1));
    run.feed(hvf_test::page_begin(2, 1, 300, 2, page_colour_plates));
    run.feed(hvf_test::plate_line({50, 51}));
    run.feed(new PageEndMessage(1));
    run.feed(new JobEndMessage(1, true));
    run_stage();
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls[1], "BeginPage 1 2 2 1 colour 1 0 300 x 300 dpi");
    // Index 4 is the second BeginPage: BeginJob, BeginPage, OutputLine and EndPage come before it.
    EXPECT_EQ(output->calls[4], "BeginPage 2 2 2 1 colour 1 0 300 x 300 dpi");
    ASSERT_EQ(output->data.size(), 2u);
    EXPECT_EQ(output->data[0], (Bytes{40, 41}));
    EXPECT_EQ(output->data[1], (Bytes{50, 51}));
}

TEST_F(StreamToPrinterTest, FramesGoOutWithTheirLayoutAndAreHandedBack) {
    EventGroup producer(1);
    // 2 pixels of 4 bytes make a row of 8, and 3 rows make the 24 bytes allocated here. The layout
    // below states the same figures.
    std::vector<uint8_t> pixels(2 * 4 * 3, 9);
    run.feed(new JobBeginMessage(1, 17, L""));
    run.feed(hvf_test::page_begin(2, 3, 300, 1, page_colour_cmyk));
    ImageFrameMessage::Layout layout{2, 8, 3, 4, true};
    run.feed(
        new ImageFrameMessage(1, layout, &producer, 0, {pixels.data(), nullptr, nullptr, nullptr}));
    run.feed(new PageEndMessage(1));
    run.feed(new JobEndMessage(1, true));
    run_stage();
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls[2], "OutputFrame 0 2 8 3 4 0");
    EXPECT_EQ(producer.wait(0), 0) << "the frame was handed back";
}

// The answer 2 from BeginPage means manual feed. None of the first page's lines go out and the
// second page is not begun, yet EndPage and EndJob still come. The cancel is reported once
// although two pages were queued, and it does not count as a failure.
TEST_F(StreamToPrinterTest, AManualFeedAtAPageCancelsTheRestButClosesTheBrackets) {
    output->answer("BeginPage", {2});
    run.feed(new JobBeginMessage(1, 17, L""));
    feed_cmyk_page(1);
    feed_cmyk_page(2);
    run.feed(new JobEndMessage(1, true));
    run_stage();
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls, (Calls{"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi",
                                    "EndPage", "EndJob"}));
    EXPECT_EQ(run.reports_of<CancelManualFeedJobMessage>().size(), 1u);
}

// The answers tried here are 0 for a call that is not supported, 1 for a printer error and 2 for
// manual feed. What is open is closed before the failure is reported: EndPage and EndJob after a
// failed line, but EndJob alone when BeginJob itself was refused, since no page was open by then.
TEST_F(StreamToPrinterTest, ResultCodesThrowAfterClosingWhatIsOpen) {
    // Taken from the catalogue rather than spelled out, so the expected failure follows the text
    // the stage itself looks up.
    const std::wstring printer_error = get_text(0x80005);
    struct Case {
        const char* name;
        std::string call;
        int32_t code;
        bool aligned;
        Calls calls;
        std::wstring failure;
        std::vector<int32_t> counts;
    };
    // Manual feed matters at BeginPage: for an aligned job it is an error instead of a cancel,
    // while the same answer to OutputLine changes nothing and both lines go out. A failed job has
    // a single count; the last case runs to its end and has two.
    const Case cases[] = {
        {"a line the printer fails",
         "OutputLine",
         1,
         false,
         {"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi", "OutputLine 0",
          "EndPage", "EndJob"},
         printer_error + L" (StreamToPrinter::handle_image_line_message)",
         {1}},
        {"lines not supported",
         "OutputLine",
         0,
         false,
         {"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi", "OutputLine 0",
          "EndPage", "EndJob"},
         L"StreamToPrinter::handle_image_line_message : OutputLine is not supported",
         {1}},
        {"a job begin not supported",
         "BeginJob",
         0,
         false,
         {"BeginJob Manual", "EndJob"},
         L"StreamToPrinter::handle_job_begin_message : BeginJob is not supported (!)",
         {0}},
        {"manual feed of an aligned job",
         "BeginPage",
         2,
         true,
         {"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi", "EndPage", "EndJob"},
         get_text(0x80007),
         {1}},
        {"a line answering manual feed is not cancelled",
         "OutputLine",
         2,
         false,
         {"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi", "OutputLine 0",
          "OutputLine 1", "EndPage", "EndJob"},
         L"",
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run is replaced before the stage, because a failure report of the previous case may
        // still hold the old stage.
        run = hvf_test::StageRun();
        output = InterfacePtr<Output>(new Output(), false);
        stage = InterfacePtr<StreamToPrinter>(new HvObject<StreamToPrinter>(), false);
        // The job object is shared by all cases, so the flag is written each time, also when it is
        // false.
        job->aligned = c.aligned;
        output->answer(c.call, {c.code});
        run.feed(new JobBeginMessage(1, 17, L""));
        feed_cmyk_page(1);
        run.feed(new JobEndMessage(1, true));
        run_stage();
        EXPECT_EQ(output->calls, c.calls);
        EXPECT_EQ(run.failure(), c.failure);
        EXPECT_EQ(printed_counts(), c.counts);
        EXPECT_TRUE(run.reports_of<CancelManualFeedJobMessage>().empty());
    }
}

// Colour type 3 is rejected before the plug-in hears of the page. Unlike the result-code failures,
// this one leaves the job open: the queued job end does not close it either, and EndJob comes when
// the stage is destroyed.
TEST_F(StreamToPrinterTest, AnUnknownColourTypeFailsAndTheJobClosesWithTheStage) {
    run.feed(new JobBeginMessage(1, 17, L""));
    run.feed(hvf_test::page_begin(2, 2, 300, 1, 3));
    run.feed(new JobEndMessage(1, true));
    run_stage();
    EXPECT_EQ(run.failure(), L"StreamToPrinter::handle_page_begin_message : unknown color space");
    EXPECT_EQ(output->calls, (Calls{"BeginJob Manual"}));
    run.reports.clear(); // the failure report holds the stage
    // The stage's thread lets go of it just after its last message.
    auto* held = static_cast<HvObject<StreamToPrinter>*>(stage.get());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held->reference_count() > 1 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    // If another reference were left, clearing stage below would not destroy the object and the
    // missing EndJob would look like a fault of the stage.
    ASSERT_EQ(held->reference_count(), 1);
    stage = nullptr;
    EXPECT_EQ(output->calls, (Calls{"BeginJob Manual", "EndJob"}));
}

// The stop comes after one of two lines. The plug-in gets Stop first and then the closing calls,
// and the page end queued behind the stop is not passed on.
TEST_F(StreamToPrinterTest, AStopInAPageStopsThenClosesThePageAndTheJob) {
    run.feed(new JobBeginMessage(1, 17, L""));
    run.feed(hvf_test::page_begin(2, 2, 600, 1, page_colour_cmyk));
    run.feed(hvf_test::cmyk_line({1, 2, 3, 4, 5, 6, 7, 8}));
    run.feed(new StopMessage(1));
    run.feed(new PageEndMessage(1));
    run_stage();
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(output->calls, (Calls{"BeginJob Manual", "BeginPage 1 2 2 2 colour 4 0 600 x 600 dpi",
                                    "OutputLine 0", "Stop", "EndPage", "EndJob"}));
    // The count goes from 0 to 1 because the interrupted page is closed with EndPage and so counts
    // as printed.
    EXPECT_EQ(printed_counts(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(run.passed_of<PageEndMessage>().empty());
}

// No message is run: the request goes straight from the stage to the plug-in, without a job
// bracket around it.
TEST_F(StreamToPrinterTest, ReportsThePrintedPagesWhenAsked) {
    stage->set_printer(output.get(), job.get(), L"");
    stage->report_printed_pages();
    EXPECT_EQ(output->calls, (Calls{"GetPrintedPages"}));
}

} // namespace
