// A job printed to the virtual press through the real print stages: pages
// written by the page file writer, read back and sent whole (HVFToPrinter)
// or piece by piece (HVFReader and StreamToPrinter), come out as TIFF files
// that match the rendered lines; a missing page file, a stop inside a page
// and a page of plates leave no false print behind.

#include "PressFixture.h"

#include "foundation/JobReportMessages.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HVFWriter.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "printers/HVFReader.h"
#include "printers/HVFToPrinter.h"
#include "printers/HvPage.h"
#include "printers/StreamToPrinter.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace press_test;
using hvf_test::Bytes;

constexpr int32_t width = 300; // PackBits runs longer than one packet
constexpr int32_t lines = 40;
constexpr double dpi = 400;

// The sample of channel c at line y, column x of page n.
uint8_t sample(int32_t n, int32_t c, int32_t y, int32_t x) {
    return uint8_t(n * 50 + c * 60 + y * 3 + (x / 7) * 5);
}

// Samples are interleaved by pixel, as the TIFF reader hands them back: with four channels, column
// 2 of channel 1 lands at byte 9. The same function feeds the page writer and checks the print, so
// both sides share one definition of a page.
Bytes rendered_line(int32_t n, int32_t channels, int32_t y) {
    Bytes line(size_t(width * channels));
    for (int32_t x = 0; x < width; ++x)
        for (int32_t c = 0; c < channels; ++c)
            line[size_t(x * channels + c)] = sample(n, c, y, x);
    return line;
}

// Members declared here are destroyed before the base destructor unloads the plug-in, so messages
// and reports still held by the run let go of the stage and the press in time.
class VirtualPressPrintingTest : public PressFixture {
protected:
    VirtualPressPrintingTest() {
        // The number must agree with the job number in the messages fed below and with the
        // 00000012 in the page file and TIFF names.
        job->job_id = 12;
        press_of("DUD11x0", L"Didav DUD 11x0");
        fs::create_directories(pages_folder);
    }

    // Renders the job's pages through the page file writer: page 1 CMYK,
    // page 2 grey. What the writer passes on is what the print side gets.
    std::vector<std::unique_ptr<Message>> write_pages() {
        // A run of its own keeps the writer's messages and reports apart from those of the print
        // stage, which the tests examine in the member run.
        hvf_test::StageRun rip;
        rip.feed(new JobBeginMessage(1, 12, L"/spool/12.ps"));
        for (int32_t n = 1; n <= 2; ++n) {
            const int32_t channels = n == 1 ? 4 : 1;
            rip.feed(hvf_test::page_begin(width, lines, dpi, n,
                                          n == 1 ? page_colour_cmyk : page_colour_gray));
            for (int32_t y = 0; y < lines; ++y)
                rip.feed(n == 1 ? hvf_test::cmyk_line(rendered_line(n, 4, y))
                                : hvf_test::gray_line(rendered_line(n, channels, y)));
            rip.feed(new PageEndMessage(1));
        }
        rip.feed(new JobEndMessage(1, true));
        InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
        writer->init(job.get(), test_support::wide(pages_folder), false, false);
        rip.run(*writer.get());
        // Not an ASSERT, because gtest's fatal checks only compile in functions that return void;
        // the caller gets whatever was passed on even after a failure.
        EXPECT_EQ(rip.failure(), L"");
        return std::move(rip.passed);
    }
    // Runs a print stage over the messages, until its thread has let go of
    // it: the stage holds the press, which must go before the plug-in does.
    template <class Stage>
    void print(std::vector<std::unique_ptr<Message>> messages, InterfacePtr<Stage>& stage) {
        // The run takes over each message, so the vector is left holding null pointers.
        for (auto& m : messages)
            run.feed(m.release());
        run.run(*stage.get());
        // The count is read from the HvObject wrapper, so the cast holds only for stages created
        // as HvObject<Stage>, as every test here does.
        auto* held = static_cast<HvObject<Stage>*>(stage.get());
        // One reference is the caller's own pointer, and each reported exception accounts for one
        // more: a clean run must come down to 1, a run with a single failure to 2.
        const int32_t ours = 1 + int32_t(run.reports_of<ExceptionMessage>().size());
        // The limit turns a reference that is never dropped into a failed check below instead of a
        // test that hangs.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (held->reference_count() > ours && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        EXPECT_EQ(held->reference_count(), ours);
    }
    void expect_page_printed(const char* file, int32_t n) {
        SCOPED_TRACE(file);
        const int32_t channels = n == 1 ? 4 : 1;
        const TiffImage image = read_tiff(dud_output / file);
        EXPECT_EQ(image.width, uint32_t(width));
        EXPECT_EQ(image.height, uint32_t(lines));
        EXPECT_EQ(image.samples, channels);
        // In a MINISWHITE image zero is white, so grey values count ink just as the CMYK samples
        // do and can be compared without inverting them.
        EXPECT_EQ(image.photometric, n == 1 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(image.x_dpi, dpi);
        EXPECT_EQ(image.y_dpi, dpi);
        // The row slices below rely on this size, 300 x 40 x 4 = 48,000 bytes for the CMYK page; a
        // shorter image would send the iterators past its end.
        ASSERT_EQ(image.pixels.size(), size_t(width * lines * channels));
        const size_t row = size_t(width * channels);
        for (int32_t y = 0; y < lines; ++y)
            ASSERT_EQ(Bytes(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row),
                      rendered_line(n, channels, y))
                << "line " << y;
    }
    // Leaves out only the .txt journal, so a temporary file left behind is listed too and fails
    // the comparison.
    std::vector<std::string> tiff_files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dud_output))
            if (entry.path().extension() != ".txt")
                names.push_back(entry.path().filename().string());
        // A directory is iterated in no particular order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path pages_folder = program / "RIPed";
    InterfacePtr<HvObject<test_support::FakeJobInfo>> job{new HvObject<test_support::FakeJobInfo>(),
                                                          false};
    hvf_test::StageRun run;
};

TEST_F(VirtualPressPrintingTest, WholePagesPrintAsTheirRenderedLines) {
    InterfacePtr<HVFToPrinter> stage(new HvObject<HVFToPrinter>(), false);
    stage->set_printer(job.get(), nullptr, output.get(), L"Tray1");
    print(write_pages(), stage);
    EXPECT_EQ(run.failure(), L"");
    expect_page_printed("Job 00000012 page 001.tif", 1);
    expect_page_printed("Job 00000012 page 002.tif", 2);
    EXPECT_EQ(tiff_files(),
              (std::vector<std::string>{"Job 00000012 page 001.tif", "Job 00000012 page 002.tif"}));
    EXPECT_EQ(run.reports_of<JobPrintingMessage>().size(), 1u)
        << "the press goes on printing after the job's end";
    const std::vector<std::string> journal = journal_calls(dud_output);
    EXPECT_EQ(journal[journal.size() - 1], "EndJob job 12: 2 pages");
}

TEST_F(VirtualPressPrintingTest, PagesReadBackLineByLinePrintTheSame) {
    InterfacePtr<HVFReader> reader(new HvObject<HVFReader>(), false);
    reader->set_page_order(job.get(), nullptr);
    print(write_pages(), reader);
    ASSERT_EQ(run.failure(), L"");
    // The messages have to be taken out before the run is replaced, or they would be destroyed
    // with it.
    std::vector<std::unique_ptr<Message>> read = std::move(run.passed);

    // A fresh run, so that the failure text, the reports and the reference count worked out from
    // them belong to the second stage alone.
    run = hvf_test::StageRun();
    InterfacePtr<StreamToPrinter> stage(new HvObject<StreamToPrinter>(), false);
    stage->set_printer(output.get(), job.get(), L"Tray1");
    print(std::move(read), stage);
    EXPECT_EQ(run.failure(), L"");
    expect_page_printed("Job 00000012 page 001.tif", 1);
    expect_page_printed("Job 00000012 page 002.tif", 2);
    const std::vector<std::string> journal = journal_calls(dud_output);
    EXPECT_EQ(
        std::count_if(journal.begin(), journal.end(),
                      [](const std::string& line) { return line.rfind("EndPage job 12", 0) == 0; }),
        2);
}

TEST_F(VirtualPressPrintingTest, AMissingPageFileFailsThePrintAndThePressDropsTheJob) {
    std::vector<std::unique_ptr<Message>> pages = write_pages();
    // Removed only after the writer has finished, so the messages still announce page 2 while its
    // file is gone.
    fs::remove(pages_folder / "00000012 002.hvf");
    InterfacePtr<HVFToPrinter> stage(new HvObject<HVFToPrinter>(), false);
    stage->set_printer(job.get(), nullptr, output.get(), L"Tray1");
    print(std::move(pages), stage);
    EXPECT_EQ(run.failure(),
              format_text2(0x80008, test_support::wide(pages_folder / "00000012 002.hvf"), L"2"));
    // Page 1 was complete before the failure, so its file stays although the job is dropped.
    EXPECT_EQ(tiff_files(), (std::vector<std::string>{"Job 00000012 page 001.tif"}));
    int32_t printed = -1;
    EXPECT_EQ(printer->GetJobStatus(12, &printed), 2) << "the job is not on the press as printed";
    const std::vector<std::string> journal = journal_calls(dud_output);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Stop: job 12 abandoned after 1 pages"),
              journal.end());
}

TEST_F(VirtualPressPrintingTest, AStopInsideAPageLeavesNoPageFile) {
    InterfacePtr<StreamToPrinter> stage(new HvObject<StreamToPrinter>(), false);
    stage->set_printer(output.get(), job.get(), L"Tray1");
    run.feed(new JobBeginMessage(1, 12, L""));
    run.feed(hvf_test::page_begin(2, 3, dpi, 1, page_colour_cmyk));
    // One line of two CMYK pixels, eight bytes, out of the three lines announced, so the stop
    // arrives with the page still open.
    run.feed(hvf_test::cmyk_line({1, 2, 3, 4, 5, 6, 7, 8}));
    run.feed(new StopMessage(1));
    // The messages are already in the run, so none are added here.
    print({}, stage);
    EXPECT_EQ(run.failure(), L"");
    EXPECT_TRUE(tiff_files().empty()) << "neither the page nor its temporary file";
    EXPECT_EQ(printer->IsBusy(), 0);
    int32_t printed = -1;
    EXPECT_EQ(printer->GetJobStatus(12, &printed), 2);
}

TEST_F(VirtualPressPrintingTest, APageOfPlatesIsRefusedNotPrintedAsCMYK) {
    // Four plates, as the page file writer stores a separated page.
    hvf_test::StageRun rip;
    rip.feed(new JobBeginMessage(1, 12, L""));
    rip.feed(hvf_test::page_begin(4, 2, dpi, 1, page_colour_plates));
    for (const wchar_t* plate : {L"Cyan", L"Magenta", L"Yellow", L"Black"}) {
        rip.feed(new SeparationBeginMessage(1, 0, plate));
        for (int32_t y = 0; y < 2; ++y)
            rip.feed(hvf_test::plate_line({9, 9, 9, 9}));
        rip.feed(new SeparationEndMessage(1));
    }
    rip.feed(new PageEndMessage(1));
    rip.feed(new JobEndMessage(1, true));
    InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
    writer->init(job.get(), test_support::wide(pages_folder), false, false);
    rip.run(*writer.get());
    ASSERT_EQ(rip.failure(), L"");

    // The page goes straight to the press without a print stage, so the test has to begin the job
    // itself.
    ASSERT_EQ(begin_job(12), 3);
    InterfacePtr<IHvPage> page(new HvObject<HvPage>(), false);
    ASSERT_TRUE(page->Open(test_support::wide(pages_folder / "00000012 001.sep").c_str()));
    EXPECT_EQ(page->GetColorMode(), 4);
    int32_t printed = 0;
    EXPECT_EQ(output->OutputPage(page.get(), 1, &printed, nullptr), 1);
    const auto [code, text] = status();
    EXPECT_EQ(code, 3);
    EXPECT_NE(text.find(L"4 separation plates"), std::wstring::npos) << platform::to_utf8(text);
    EXPECT_TRUE(tiff_files().empty());
}

} // namespace
