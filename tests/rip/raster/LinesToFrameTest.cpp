/*
 * Drives LinesToFramePoG with small pages of image lines and checks the single frame it makes of
 * each: its layout, its bytes and the buffer it lies in. Collector feeds a page through a running
 * stage and takes the page's begin and the frame; the test then lets the frame go and takes the
 * page's end. That order matters, because the stage holds the page's end back until the frame is
 * released or its time limit runs out. The later tests turn on who holds the pipeline's buffer: a
 * live frame or a FrameLoan keeps it lent, and the stage must then write elsewhere.
 */
#include "rip/raster/LinesToFramePoG.h"

#include "RasterStageRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace raster_test;

// The messages of one page, without the job's begin and end.
std::vector<Message*> page_of(const Image& image, RowForm form, int32_t colour_model,
                              int32_t width) {
    // The width is given apart from the rows, so a test can announce 3 pixels and send lines of
    // another length.
    std::vector<Message*> page{page_begin(width, static_cast<int32_t>(image.size()), colour_model)};
    for (const auto& row : image)
        page.push_back(line_of(row, form));
    page.push_back(new PageEndMessage());
    return page;
}

// The fill lets a test tell bytes the stage wrote from bytes it left alone.
std::shared_ptr<FrameBuffer> buffer_of(size_t size, uint8_t fill) {
    auto buffer = std::make_shared<FrameBuffer>(size);
    std::memset(buffer->data(), fill, size);
    return buffer;
}

// The stage with the pipeline's buffer, started, its job begun.
struct Collector {
    // A null buffer is accepted; the stage then has to provide the memory itself. The begin of the
    // job is taken here, so that the next message a test reads is its page's begin.
    explicit Collector(std::shared_ptr<FrameBuffer> buffer, bool planar = true,
                       uint32_t time_limit_ms = LinesToFramePoG::default_release_time_limit_ms)
        : run(time_limit_ms) {
        // The buffer is handed over before the start, while no stage thread is running yet.
        run.stage().set_frame_buffer(1, planar, std::move(buffer));
        run.start();
        run.put(new JobBeginMessage(0, 1, L"job"));
        job_begin = run.take();
    }
    // Puts the page and answers its frame, after the page's begin went by.
    std::unique_ptr<ImageFrameMessage> frame_of(std::vector<Message*> page) {
        // The page's end goes in together with the lines. The stage reaches it while the caller
        // still holds the frame, which is how the tests see it wait.
        run.put(std::move(page));
        std::unique_ptr<Message> begin = run.take();
        EXPECT_NE(dynamic_cast<PageBeginMessage*>(begin.get()), nullptr);
        std::unique_ptr<Message> frame = run.take();
        EXPECT_NE(dynamic_cast<ImageFrameMessage*>(frame.get()), nullptr);
        // Ownership passes to the caller. A caller that drops the result releases the frame at
        // once, as the tests do with a first page they only need as a predecessor.
        return std::unique_ptr<ImageFrameMessage>(
            dynamic_cast<ImageFrameMessage*>(frame.release()));
    }
    void expect_page_end() {
        std::unique_ptr<Message> end = run.take();
        EXPECT_NE(dynamic_cast<PageEndMessage*>(end.get()), nullptr);
    }
    // Ends the job and reads up to the DoneMessage, so an error raised late in the stage still
    // fails the test. Frames declared after the Collector are destroyed before it, which frees a
    // stage still waiting for one of them.
    ~Collector() {
        run.put(new JobEndMessage(0, true));
        Messages rest = run.take_all();
        EXPECT_EQ(exception_text(rest), L"");
    }

    StageRun<LinesToFramePoG> run;
    std::unique_ptr<Message> job_begin;
};

// Copies the bytes out, so that a comparison works on vectors and a failure prints both sides.
std::vector<uint8_t> bytes_at(const uint8_t* start, size_t count) {
    return std::vector<uint8_t>(start, start + count);
}

const Image grey = {{1, 2, 3}, {4, 5, 6}};
// The tens digit is the pixel (1 to 6 through the page) and the units digit the channel (1 to 4),
// so 43 is the third channel of the fourth pixel and a misplaced byte can be traced to its source.
const Image cmyk = {{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34},
                    {41, 42, 43, 44, 51, 52, 53, 54, 61, 62, 63, 64}};

struct LayoutCase {
    std::string name;
    Image image;
    RowForm form;
    int32_t colour_model;
    bool planar;
    ImageFrameMessage::Layout layout;
    std::vector<std::vector<uint8_t>> planes; // each plane's bytes
};

// Found by the test library through its argument type; a failing case is then reported by its name
// and not as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayout, ThePageLandsInThePipelinesBuffer) {
    const LayoutCase& c = GetParam();
    // Room for 4 channels of 3 pixels by 2 lines, 24 bytes, which is exactly what the CMYK cases
    // need.
    auto buffer = buffer_of(4 * 3 * 2, 0xAB);
    Collector collector(buffer, c.planar);
    auto frame = collector.frame_of(page_of(c.image, c.form, c.colour_model, 3));
    const ImageFrameMessage::Layout& layout = frame->get_layout();
    EXPECT_EQ(layout.pixels_per_line, c.layout.pixels_per_line);
    EXPECT_EQ(layout.line_stride, c.layout.line_stride);
    EXPECT_EQ(layout.lines, c.layout.lines);
    EXPECT_EQ(layout.planes, c.layout.planes);
    EXPECT_EQ(layout.interleaved, c.layout.interleaved);
    EXPECT_EQ(frame->get_plane(0), buffer->data());
    // Planes beyond the expected list must be null. The interleaved case lists one plane although
    // its layout says 4, since its channels share one block of memory.
    for (size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        if (p < c.planes.size())
            EXPECT_EQ(bytes_at(frame->get_plane(static_cast<int32_t>(p)), c.planes[p].size()),
                      c.planes[p]);
        else
            EXPECT_EQ(frame->get_plane(static_cast<int32_t>(p)), nullptr);
    }
    // Progress counts the lines of the page, 2 in each case, whatever the number of planes.
    EXPECT_EQ(collector.run.stage().get_progress_done(), 2);
    // Without this release the page's end would come only after the stage's time limit.
    frame.reset();
    collector.expect_page_end();
}

// The stride is the step from one line to the next within a plane: 3 bytes for grey and for planar
// CMYK, 3 * 4 = 12 when the channels are interleaved.
INSTANTIATE_TEST_SUITE_P(LinesToFrame, FrameLayout,
                         testing::Values(LayoutCase{"Grey",
                                                    grey,
                                                    RowForm::single,
                                                    page_colour_gray,
                                                    true,
                                                    {3, 3, 2, 1, false},
                                                    {{1, 2, 3, 4, 5, 6}}},
                                         LayoutCase{"CmykPlanar",
                                                    cmyk,
                                                    RowForm::cmyk,
                                                    page_colour_cmyk,
                                                    true,
                                                    {3, 3, 2, 4, false},
                                                    {{11, 21, 31, 41, 51, 61},
                                                     {12, 22, 32, 42, 52, 62},
                                                     {13, 23, 33, 43, 53, 63},
                                                     {14, 24, 34, 44, 54, 64}}},
                                         LayoutCase{
                                             "CmykInterleaved",
                                             cmyk,
                                             RowForm::cmyk,
                                             page_colour_cmyk,
                                             false,
                                             {3, 12, 2, 4, true},
                                             {{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34,
                                               41, 42, 43, 44, 51, 52, 53, 54, 61, 62, 63, 64}}}),
                         [](const auto& info) { return info.param.name; });

TEST(LinesToFrame, LinesOfAnotherWidthNeverReachPastTheirRow) {
    // A page of full lines, then one whose first line is short and whose
    // second is too long: all four planes are zeroed, not just the first.
    auto buffer = buffer_of(4 * 3 * 2, 0xAB);
    Collector collector(buffer);
    // Fills the buffer with 255, so that anything left over from this page would show among the
    // zeros expected below.
    collector.frame_of(
        page_of(Image(2, std::vector<uint8_t>(12, 255)), RowForm::cmyk, page_colour_cmyk, 3));
    collector.expect_page_end();
    const Image ragged = {{11, 12, 13, 14},
                          {41, 42, 43, 44, 51, 52, 53, 54, 61, 62, 63, 64, 71, 72, 73, 74}};
    auto frame = collector.frame_of(page_of(ragged, RowForm::cmyk, page_colour_cmyk, 3));
    // A plane is 6 bytes, 3 for each line. The one-pixel line gives 11 0 0 in the first plane, the
    // four-pixel line gives 41 51 61, and its fourth pixel is dropped; written on, 71 would land
    // on the first byte of the second plane.
    EXPECT_EQ(bytes_at(buffer->data(), 24),
              (std::vector<uint8_t>{11, 0, 0, 41, 51, 61, 12, 0, 0, 42, 52, 62,
                                    13, 0, 0, 43, 53, 63, 14, 0, 0, 44, 54, 64}));
}

TEST(LinesToFrame, AnRgbPageGivesAZeroedFrameWithThePreviousStride) {
    auto buffer = buffer_of(4 * 3 * 2, 0xAB);
    Collector collector(buffer, false);
    // This page sets the layout the next one inherits: 4 interleaved channels with a stride of 12.
    collector.frame_of(page_of(cmyk, RowForm::cmyk, page_colour_cmyk, 3));
    collector.expect_page_end();
    // Three RGB pixels make 9 bytes a row, which line_of turns into a line of 9 / 4 = 2 CMYK
    // pixels. Neither these sevens nor the bytes of the page before may appear in the frame.
    auto frame = collector.frame_of(
        page_of(Image(2, std::vector<uint8_t>(9, 7)), RowForm::cmyk, page_colour_rgb, 3));
    EXPECT_EQ(frame->get_layout().planes, 4);
    EXPECT_EQ(frame->get_layout().line_stride, 12);
    EXPECT_EQ(bytes_at(buffer->data(), 24), std::vector<uint8_t>(24, 0));
}

// Planes of 6 bytes start at 0, 6, 12 and 18, so in a buffer of 23 bytes just the last byte of the
// fourth plane has no room. The page must then leave the small buffer wholly untouched, and a
// missing buffer is handled the same way.
TEST(LinesToFrame, APageLargerThanThePipelinesBufferGoesToABufferOfItsOwn) {
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "a small buffer" : "no buffer");
        auto small = buffer_of(4 * 3 * 2 - 1, 0xAB);
        Collector collector(given ? small : nullptr);
        auto frame = collector.frame_of(page_of(cmyk, RowForm::cmyk, page_colour_cmyk, 3));
        EXPECT_NE(frame->get_plane(0), small->data());
        // The fourth plane is the one that would have been cut short.
        EXPECT_EQ(bytes_at(frame->get_plane(3), 6), (std::vector<uint8_t>{14, 24, 34, 44, 54, 64}));
        EXPECT_EQ(bytes_at(small->data(), small->size()),
                  std::vector<uint8_t>(small->size(), 0xAB));
    }
}

// Three rounds show that the buffer comes back after every release and not merely after the first.
TEST(LinesToFrame, AReleasedFrameBufferIsFilledAgain) {
    auto buffer = buffer_of(4 * 3 * 2, 0);
    Collector collector(buffer);
    for (int page = 0; page < 3; ++page) {
        auto frame = collector.frame_of(page_of(grey, RowForm::single, page_colour_gray, 3));
        EXPECT_EQ(frame->get_plane(0), buffer->data());
        EXPECT_TRUE(buffer->is_lent());
        frame.reset(); // the stage waits for this before the page's end goes on
        collector.expect_page_end();
    }
    // Checked once the page's end has come through, when the stage is past its wait for the frame.
    EXPECT_FALSE(buffer->is_lent());
}

TEST(LinesToFrame, AFrameHeldPastTheTimeLimitIsNotWrittenUnderItsReader) {
    auto buffer = buffer_of(4 * 3 * 2, 0);
    // Declared outside the block so that the frame outlives the stage.
    std::unique_ptr<ImageFrameMessage> held;
    {
        Collector collector(buffer, true, 0); // every frame counts as not released in time
        held = collector.frame_of(page_of(grey, RowForm::single, page_colour_gray, 3));
        // Arrives although the frame is still held, because the limit of 0 ends the wait at once.
        collector.expect_page_end();
        // An assertion that returns from the test has to stand before the thread starts:
        // destroying a thread that was not joined ends the program.
        ASSERT_EQ(held->get_plane(0), buffer->data());

        // A reader goes through the held frame while the stage fills the next page.
        std::thread reader([&] {
            for (int i = 0; i < 200; ++i)
                EXPECT_EQ(bytes_at(held->get_plane(0), 6),
                          (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        });
        auto second = collector.frame_of(
            page_of(Image(2, std::vector<uint8_t>(3, 9)), RowForm::single, page_colour_gray, 3));
        // Joined before the comparisons, and before anything can reset the frame the thread reads.
        reader.join();
        EXPECT_NE(second->get_plane(0), buffer->data());
        EXPECT_EQ(bytes_at(second->get_plane(0), 6), std::vector<uint8_t>(6, 9));
        EXPECT_EQ(bytes_at(held->get_plane(0), 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        // Dropping the second frame must not free this buffer either; its loan belongs to the
        // first.
        EXPECT_TRUE(buffer->is_lent());
        second.reset();
        collector.expect_page_end();

        // A later page still finds the pipeline's buffer lent.
        auto third = collector.frame_of(page_of(grey, RowForm::single, page_colour_gray, 3));
        EXPECT_NE(third->get_plane(0), buffer->data());
    }
    // The stage has ended and dropped the buffer; the frame still holds it.
    EXPECT_TRUE(buffer->is_lent());
    EXPECT_EQ(bytes_at(held->get_plane(0), 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    held.reset(); // signals the stage's event, which the frame kept alive
    EXPECT_FALSE(buffer->is_lent());
}

TEST(LinesToFrame, ABufferLentByAnEarlierJobIsLeftToItsReader) {
    auto buffer = buffer_of(4 * 3 * 2, 0);
    // Stands in for a frame of a previous job: the loan marks the buffer as lent without this
    // stage having taken part.
    auto earlier = std::make_shared<FrameLoan>(buffer);
    Collector collector(buffer);
    auto frame = collector.frame_of(page_of(grey, RowForm::single, page_colour_gray, 3));
    EXPECT_NE(frame->get_plane(0), buffer->data());
    // The zeros are still there, so the page was not written to the lent buffer even in passing.
    EXPECT_EQ(bytes_at(buffer->data(), buffer->size()), std::vector<uint8_t>(buffer->size(), 0));
    frame.reset();
    collector.expect_page_end();

    // Ends the loan between two pages; the stage looks at the buffer anew for the next page and
    // takes it.
    earlier.reset();
    frame = collector.frame_of(page_of(grey, RowForm::single, page_colour_gray, 3));
    EXPECT_EQ(frame->get_plane(0), buffer->data());
}

} // namespace
