// The page reader stage: pages read back in the order asked, as decoded
// lines or as bands of the printer's own coding, and the ends of a job that
// comes short of what the order wants.
#include "printers/HVFReader.h"

#include "foundation/JobSlugLocationMessage.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HvfFixture.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "printers/BandOutputMessage.h"
#include "printers/CompressionDataMessage.h"
#include "printers/PageFiles.h"
#include "printers/PrintJobInfo.h"
#include "printers/ScriptedPageOrder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using print_test::PageSpec;
using print_test::PrintJobInfo;
using print_test::ScriptedPageOrder;

// Each test queues messages in run, lets the reader work through them, and then checks what it
// passed on. GoogleTest builds the fixture anew for every test, but job, run and the folder are
// shared by the cases that loop inside one test.
class HVFReaderTest : public hvf_test::HvfFixture {
protected:
    // The same id as in the JobBeginMessage that the tests feed.
    HVFReaderTest() { job->job_id = 17; }

    // Page n's file (seed n), announced as the page writer announces it.
    void announce(int32_t n, const PageSpec& spec = PageSpec{}) {
        const std::wstring file = path("page " + std::to_string(n) + ".hvf");
        // One test may announce the same page several times into one folder, as the loop over
        // cases does, so a file left by the case before is removed before the new one is written.
        std::filesystem::remove(folder / ("page " + std::to_string(n) + ".hvf"));
        print_test::write_page_file(file, spec, n);
        PageBeginMessage* begin =
            hvf_test::page_begin(spec.width, spec.height, spec.dpi, n, spec.mode);
        begin->set_file_name(file);
        run.feed(begin);
        run.feed(new PageEndMessage(1));
    }
    // All input is queued before the stage runs, so the job's end has to be fed here, after the
    // pages. With a null order the pages follow the job's own pages, copies, collate and reverse
    // settings; an order passed in decides instead.
    void run_reader(IHvPageOrder* order, bool job_end = true) {
        if (job_end)
            run.feed(new JobEndMessage(1, true));
        InterfacePtr<HVFReader> reader(new HvObject<HVFReader>(), false);
        reader->set_id(5);
        reader->set_page_order(job.get(), order);
        run.run(*reader.get());
    }
    // The page numbers of the pages passed on, in order.
    std::vector<int32_t> pages_sent() const {
        std::vector<int32_t> numbers;
        for (PageBeginMessage* page : run.passed_of<PageBeginMessage>())
            numbers.push_back(page->get_page_number());
        return numbers;
    }

    InterfacePtr<PrintJobInfo> job{new HvObject<PrintJobInfo>(), false};
    hvf_test::StageRun run;
};

// Page 1 keeps the default CMYK spec and page 2 is gray, which shows that the colour mode is
// settled page by page and not once for the job.
TEST_F(HVFReaderTest, SendsEachPageAsItsLinesOnceItsFileHasCome) {
    run.feed(new JobBeginMessage(1, 17, L"job.ps"));
    PageSpec grey;
    grey.mode = hvf_mode_gray;
    announce(1);
    announce(2, grey);
    run_reader(nullptr);
    EXPECT_EQ(run.failure(), L"");
    // An ASSERT, because the checks below index both pages.
    ASSERT_EQ(pages_sent(), (std::vector<int32_t>{1, 2}));

    const auto pages = run.passed_of<PageBeginMessage>();
    const PageGeometry& g = pages[0]->get_geometry();
    EXPECT_EQ(g.pixels_per_line, 8);
    EXPECT_EQ(g.lines, 5);
    EXPECT_DOUBLE_EQ(g.x_resolution, 300);
    EXPECT_EQ(g.more, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(pages[0]->get_page_name(), L"page 1");
    EXPECT_EQ(pages[0]->get_colour_space(), hvf_mode_cmyk);
    EXPECT_EQ(pages[1]->get_colour_space(), hvf_mode_gray);

    const auto lines = run.passed_of<ImageLineMessage>();
    // Two pages of 5 lines each: entries 0 to 4 belong to page 1 and 5 to 9 to page 2. A CMYK line
    // is 8 pixels of 4 bytes, 32 in all, and a gray line is 8 bytes.
    ASSERT_EQ(lines.size(), 10u);
    for (int32_t y = 0; y < 5; ++y) {
        ImageData::Buffer cmyk = lines[size_t(y)]->take_cmyk();
        EXPECT_EQ(std::vector<uint8_t>(cmyk.get(), cmyk.get() + 32),
                  print_test::expected_line(PageSpec{}, 1, y))
            << "page 1 line " << y;
        ImageData::Buffer gray = lines[size_t(5 + y)]->take_gray();
        EXPECT_EQ(std::vector<uint8_t>(gray.get(), gray.get() + 8),
                  print_test::expected_line(grey, 2, y))
            << "page 2 line " << y;
    }
    // The job's brackets pass on, the end last.
    EXPECT_NE(dynamic_cast<JobBeginMessage*>(run.passed.front().get()), nullptr);
    EXPECT_NE(dynamic_cast<JobEndMessage*>(run.passed.back().get()), nullptr);
    EXPECT_EQ(run.passed_of<PageEndMessage>().size(), 2u);
}

TEST_F(HVFReaderTest, OrdersPagesAsThePageOrderAsks) {
    struct Case {
        const char* name;
        // How many pages really come. The job claims 3 in every case, so 2 here makes a job that
        // ends short.
        int32_t pages_announced;
        int32_t copies;
        bool collate;
        bool reverse;
        std::vector<int32_t> sent;
    };
    // Where only two pages come, the expected list is the full order with page 3 left out. Two
    // collated copies of three pages run 1 2 3 1 2 3, which leaves 1 2 1 2; uncollated they run 1
    // 1 2 2 3 3, which leaves 1 1 2 2.
    const Case cases[] = {
        {"reverse waits for the last page", 3, 1, false, true, {3, 2, 1}},
        {"collated copies", 2, 2, true, false, {1, 2, 1, 2}},
        {"copies of each page", 2, 2, false, false, {1, 1, 2, 2}},
        {"reverse of a job that came short asks once more", 2, 1, false, true, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run still holds the messages of the case before, so it is replaced. The job object
        // stays, which is why all four of its settings are written for every case.
        run = hvf_test::StageRun();
        job->pages = 3;
        job->copies = c.copies;
        job->collate = c.collate;
        job->reverse = c.reverse;
        run.feed(new JobBeginMessage(1, 17, L""));
        for (int32_t n = 1; n <= c.pages_announced; ++n)
            announce(n);
        run_reader(nullptr);
        EXPECT_EQ(run.failure(), L"");
        EXPECT_EQ(pages_sent(), c.sent);
        EXPECT_NE(dynamic_cast<JobEndMessage*>(run.passed.back().get()), nullptr);
    }
}

// Page 1 arrives before page 2, the first one wanted, so the reader must keep it until the order
// asks for it. The answers are 2, which is sent, then 3, which is skipped when the job's end turns
// up instead, then 1, which is still sent from the kept page.
TEST_F(HVFReaderTest, AJobEndingShortAsksTheOrderOnceMoreAndPassesTheEndOn) {
    // The order wants page 3, which never comes; its next answer is page 1.
    InterfacePtr<ScriptedPageOrder> order(
        new HvObject<ScriptedPageOrder>(std::vector<int32_t>{2, 3, 1}), false);
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1);
    announce(2);
    run_reader(order.get());
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(pages_sent(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(order->begun, 1);
    // Three scripted answers, and a fourth call that finds the script used up.
    EXPECT_EQ(order->asked, 4);
    EXPECT_NE(dynamic_cast<JobEndMessage*>(run.passed.back().get()), nullptr);
}

TEST_F(HVFReaderTest, AnOrderThatEndsEarlyStillClosesTheJob) {
    // Only page 1 is wanted; page 2's brackets are dropped, the job's end passes.
    InterfacePtr<ScriptedPageOrder> order(new HvObject<ScriptedPageOrder>(std::vector<int32_t>{1}),
                                          false);
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1);
    announce(2);
    run_reader(order.get());
    EXPECT_EQ(run.failure(), L"");
    EXPECT_EQ(pages_sent(), (std::vector<int32_t>{1}));
    // Page 2's end is dropped together with its begin, so the next stage sees begins and ends in
    // pairs.
    EXPECT_EQ(run.passed_of<PageEndMessage>().size(), 1u);
    EXPECT_NE(dynamic_cast<JobEndMessage*>(run.passed.back().get()), nullptr);
}

TEST_F(HVFReaderTest, PassesPrinterCodedStripsOnAsBands) {
    PageSpec spec;
    spec.width = 2;
    spec.height = 1000;
    spec.rows_per_strip = 262;
    spec.printer_coded = true;
    spec.compression_data = {4, 5, 6};
    spec.slug = true;
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1, spec);
    run_reader(nullptr);
    EXPECT_EQ(run.failure(), L"");
    const auto bands = run.passed_of<BandOutputMessage>();
    ASSERT_EQ(bands.size(), 4u);
    // 1000 rows in strips of 262 give three full strips, 786 rows, and a last one of 214. Each
    // strip becomes one band.
    const int32_t lines[] = {262, 262, 262, 214};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i]->get_lines(), lines[i]);
        // A line is 2 pixels of 4 bytes, so a full band holds 262 * 8 = 2096 bytes.
        EXPECT_EQ(bands[i]->get_size(), lines[i] * 8);
    }
    // The last band starts at row 3 * 262 = 786, so its first 8 bytes must be that row's.
    const std::vector<uint8_t>& last = bands[3]->get_data();
    EXPECT_EQ(std::vector<uint8_t>(last.begin(), last.begin() + 8),
              print_test::expected_line(spec, 1, 786))
        << "the band's bytes as stored";
    // Strips in the printer's own coding go on undecoded, so no line message may appear beside the
    // bands.
    EXPECT_TRUE(run.passed_of<ImageLineMessage>().empty());
    const auto block = run.passed_of<CompressionDataMessage>();
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0]->get_data(), (std::vector<uint8_t>{4, 5, 6}));
    const auto slug = run.passed_of<JobSlugLocationMessage>();
    ASSERT_EQ(slug.size(), 1u);
    // The negative values would show up a sign lost on the way through the file.
    EXPECT_EQ(slug[0]->get_values(), (JobSlugLocationMessage::Values{1, -2, 3, -4, 5}));
}

TEST_F(HVFReaderTest, APageFileThatCannotBeReadFailsTheStage) {
    PageSpec spec;
    spec.mismatched_tables = true;
    run.feed(new JobBeginMessage(1, 17, L""));
    announce(1, spec);
    run_reader(nullptr);
    const std::wstring file = path("page 1.hvf");
    EXPECT_EQ(run.failure(), format_text3(0x60007, format_text1(0x6000E, file), L"4", L"3"));
    // The failure comes before the page's begin is passed on, so the next stage never sees a page
    // that it would get no lines for.
    EXPECT_TRUE(run.passed_of<PageBeginMessage>().empty());
}

TEST_F(HVFReaderTest, AStripTooShortForItsRowsIsADamagedFile) {
    // One strip of 2 coded bytes cannot hold 5 rows of 8 CMYK pixels.
    const std::wstring file = path("short.hvf");
    {
        // The inner block closes and destroys the writer before the reader opens the same path.
        TIFFFile tiff;
        tiff.open(file, true, true);
        const uint8_t coded[2] = {0x81, 0};
        // The data goes in before the tags, because the strip offset tag needs the position that
        // write_data returns.
        const uint32_t offset = tiff.write_data(2, coded);
        // A resolution is a numerator and a denominator, 300/1. No rows-per-strip tag is added,
        // which in TIFF means that one strip holds the whole page; it would have to yield 5 * 8 *
        // 4 = 160 bytes.
        const uint32_t width = 8, height = 5, count = 2, resolution[2] = {300, 1};
        const uint16_t cmyk = 5, inch = 2;
        tiff.add_tag(0, hvf_tag::image_width, tiff_long, 1, &width);
        tiff.add_tag(0, hvf_tag::image_length, tiff_long, 1, &height);
        tiff.add_tag(0, hvf_tag::photometric, tiff_short, 1, &cmyk);
        tiff.add_tag(0, hvf_tag::strip_offsets, tiff_long, 1, &offset);
        tiff.add_tag(0, hvf_tag::strip_byte_counts, tiff_long, 1, &count);
        tiff.add_tag(0, hvf_tag::x_resolution, tiff_rational, 1, resolution);
        tiff.add_tag(0, hvf_tag::y_resolution, tiff_rational, 1, resolution);
        tiff.add_tag(0, hvf_tag::resolution_unit, tiff_short, 1, &inch);
        tiff.close();
    }
    run.feed(new JobBeginMessage(1, 17, L""));
    PageBeginMessage* begin = hvf_test::page_begin(8, 5, 300, 1, hvf_mode_cmyk);
    begin->set_file_name(file);
    run.feed(begin);
    run.feed(new PageEndMessage(1));
    run_reader(nullptr);
    EXPECT_EQ(run.failure(), get_text(0x60015));
}

} // namespace
