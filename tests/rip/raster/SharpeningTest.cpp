/*
 * Runs the sharpening and softening stages over small pages and compares their output with results
 * worked by hand. A job goes into a StageRun as messages, and the tests read rows back from the
 * messages that come out. Frame tests instead read the caller's own buffer, because the stage
 * filters it in place. One table of kinds and one table of kernel cases are shared by index, so
 * their orders have to agree. Other tests cover message order, fitted line widths, refused colour
 * models and a frame with a bad stride.
 */
#include "rip/raster/Sharpeners.h"
#include "rip/raster/ThreeByThreeFilters.h"

#include "RasterStageRun.h"

#include "foundation/EventGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace raster_test;

// Filters a one-page job with a stage of type T in line or frame mode.
template <class T>
Messages filter_lines(const Image& image, RowForm form, int32_t colour_model) {
    StageRun<T> run;
    // The mode is set before start(), as in the other tests that choose one. The messages are
    // returned by value and outlive the stage, which ends with this function.
    run.stage().set_line_mode(true);
    run.start();
    run.put(job_of(image, form, colour_model));
    return run.take_all();
}

using LineFilter = std::function<Messages(const Image&, RowForm, int32_t)>;

// The filter is stored as a std::function so that stages of different types fit in one array. The
// name is more than a label: the CMYK test compares it with "StrongBlur3x3" to pick out the stage
// that has a separate CMYK kernel.
struct Kind {
    std::string name;
    LineFilter filter;
};

const std::array<Kind, 6>& kinds() {
    static const std::array<Kind, 6> all = {{
        {"HighSoftener3x3", filter_lines<HighSoftener3x3>},
        {"StrongBlur3x3", filter_lines<StrongBlur3x3>},
        {"HighSoftener", filter_lines<HighSoftener>},
        {"MediumSoftener", filter_lines<MediumSoftener>},
        {"MediumSharpener", filter_lines<MediumSharpener>},
        {"HighSharpener", filter_lines<HighSharpener>},
    }};
    return all;
}

// Four samples by three rows. The frame tests write that width into their row sizes, 4 bytes for a
// plane and 16 interleaved, so a different width would need those changed too.
const Image irregular = {{12, 200, 7, 90}, {64, 31, 255, 18}, {0, 140, 77, 250}};
// A single lit sample shows the weights directly: StrongBlur3x3 gives 50 at the centre (200 x
// 4/16), 25 beside it (2/16) and 12 at the corner (12.5 with the fraction dropped).
const Image bright_centre = {{0, 0, 0}, {0, 200, 0}, {0, 0, 0}};
const Image dark_centre = {{255, 255, 255}, {255, 40, 255}, {255, 255, 255}};
// With one line, the rows above and below are the line itself. HighSoftener at 200 therefore gives
// (4 x 200 + 10 + 30 + 200 + 200) / 8 = 155.
const Image one_line = {{10, 200, 30}};
const Image one_column = {{10}, {200}, {30}};
// Each row is an edge on one side and has a real neighbour on the other. HighSoftener at the first
// sample gives (4 x 0 + 0 + 100 + 0 + 250) / 8 = 43.75, kept as 43.
const Image two_lines = {{0, 100, 200}, {250, 50, 0}};

struct KernelCase {
    std::string name;
    Image input;
    std::array<Image, 6> expected; // in the order of kinds()
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.name;
}

// Worked by hand. 3 x 3 stages: the last column takes the sample of the row
// below (its own on the last row); StrongBlur3x3 on one channel is the 1-2-1
// kernel. Cross stages: a missing neighbour is the centre. Rows beyond the
// page repeat the edge row; a page one pixel wide repeats its one column.
const std::vector<KernelCase>& kernel_cases() {
    // The Irregular case has to stay first: the frame tests read kernel_cases()[0] and take
    // expected[5] for HighSharpener and expected[1] for StrongBlur3x3.
    static const std::vector<KernelCase> cases = {
        {"Irregular",
         irregular,
         {{{{58, 102, 91, 18}, {51, 96, 122, 250}, {40, 90, 136, 250}},
           {{58, 102, 91, 18}, {51, 96, 122, 250}, {40, 90, 136, 250}},
           {{42, 131, 72, 70}, {45, 97, 144, 85}, {25, 101, 128, 199}},
           {{27, 165, 39, 80}, {54, 64, 199, 51}, {12, 120, 102, 224}},
           {{0, 255, 0, 109}, {82, 0, 255, 0}, {0, 179, 25, 255}},
           {{0, 255, 0, 128}, {101, 0, 255, 0}, {0, 218, 0, 255}}}}},
        // The sharpeners clamp: 8 x 200 over black gives 255, a dark centre in white 0.
        {"BrightCentre",
         bright_centre,
         {{{{12, 25, 0}, {25, 50, 0}, {12, 25, 0}},
           {{12, 25, 0}, {25, 50, 0}, {12, 25, 0}},
           {{0, 25, 0}, {25, 100, 25}, {0, 25, 0}},
           {{0, 12, 0}, {12, 150, 12}, {0, 12, 0}},
           {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}},
           {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}}}},
        {"DarkCentre",
         dark_centre,
         {{{{241, 228, 255}, {228, 201, 255}, {241, 228, 255}},
           {{241, 228, 255}, {228, 201, 255}, {241, 228, 255}},
           {{255, 228, 255}, {228, 147, 228}, {255, 228, 255}},
           {{255, 241, 255}, {241, 93, 241}, {255, 241, 255}},
           {{255, 255, 255}, {255, 0, 255}, {255, 255, 255}},
           {{255, 255, 255}, {255, 0, 255}, {255, 255, 255}}}}},
        {"OneLine",
         one_line,
         {{{{57, 110, 30}},
           {{57, 110, 30}},
           {{33, 155, 51}},
           {{21, 177, 40}},
           {{0, 245, 8}},
           {{0, 255, 0}}}}},
        {"OnePixelWide",
         one_column,
         {{{{57}, {110}, {72}},
           {{57}, {110}, {72}},
           {{33}, {155}, {51}},
           {{21}, {177}, {40}},
           {{0}, {245}, {8}},
           {{0}, {255}, {0}}}}},
        // Row 0 from (line 0, line 0, line 1), row 1 from (line 0, line 1, line 1).
        {"TwoLines",
         two_lines,
         {{{{68, 96, 0}, {156, 90, 0}},
           {{68, 96, 0}, {156, 90, 0}},
           {{43, 93, 162}, {193, 75, 31}},
           {{21, 96, 181}, {221, 62, 15}},
           {{0, 106, 237}, {255, 25, 0}},
           {{0, 112, 255}, {255, 0, 0}}}}},
    };
    return cases;
}

class Kernels : public testing::TestWithParam<KernelCase> {};

TEST_P(Kernels, GreyLinesFilterAsWorkedByHand) {
    const KernelCase& c = GetParam();
    // One test covers all the kinds for its image. The trace names the kind in a failure, and
    // EXPECT rather than ASSERT lets the remaining kinds still run.
    for (size_t k = 0; k < kinds().size(); ++k) {
        SCOPED_TRACE(kinds()[k].name);
        Messages out = kinds()[k].filter(c.input, RowForm::single, page_colour_gray);
        EXPECT_EQ(exception_text(out), L"");
        EXPECT_EQ(rows_of(out, RowForm::single), c.expected[k]);
    }
}

// GoogleTest builds test names from these strings, so a case name must be unique and hold only
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Sharpening, Kernels, testing::ValuesIn(kernel_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Sharpening, CmykPixelsAreFilteredByteByByte) {
    // C, M, Y, K carry three of the hand-worked images and a uniform one;
    // only StrongBlur3x3 treats CMYK differently, with the 3 x 3 mean.
    const Image flat(3, std::vector<uint8_t>(4, 99));
    // Widens the three-sample images to the four of irregular by repeating each row's last sample,
    // so {0, 200, 0} becomes {0, 200, 0, 0}. The four channels then have equal row lengths when
    // they are interleaved.
    const auto pad = [](Image image) {
        for (auto& row : image)
            row.resize(4, row.back());
        return image;
    };
    const Image cmyk = interleave(pad(bright_centre), pad(dark_centre), irregular, flat);
    for (size_t k = 0; k < kinds().size(); ++k) {
        SCOPED_TRACE(kinds()[k].name);
        Messages out = kinds()[k].filter(cmyk, RowForm::cmyk, page_colour_cmyk);
        const Image rows = rows_of(out, RowForm::cmyk);
        EXPECT_EQ(channel_of(rows, 3), flat) << "a uniform channel stays as it is";
        if (kinds()[k].name == "StrongBlur3x3")
            continue;
        // Channel 2 carries irregular, so filtering it alone as a grey page must give the same
        // samples. A filter that mixed in bytes of the other channels would differ here.
        Messages grey = kinds()[k].filter(irregular, RowForm::single, page_colour_gray);
        EXPECT_EQ(channel_of(rows, 2), rows_of(grey, RowForm::single));
    }
    // The first sample sums to 2 x (12 + 12 + 200) + (64 + 64 + 31) = 607, and 607 x 57 / 512 is
    // 67 with the fraction dropped. The one-channel kernel gives 58 for the same neighbourhood.
    Messages blur = filter_lines<StrongBlur3x3>(cmyk, RowForm::cmyk, page_colour_cmyk);
    EXPECT_EQ(channel_of(rows_of(blur, RowForm::cmyk), 2),
              (Image{{67, 87, 99, 18}, {58, 87, 118, 250}, {48, 87, 137, 250}}));
}

TEST(Sharpening, EveryKernelKeepsAUniformValue) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // The kernels are called directly, without a stage. At the top value the CMYK mean is 2295 x
    // 57 / 512 = 255.49, which still drops to 255.
    for (int v = 0; v <= 255; ++v) {
        const Box3x3 box{v, v, v, v, v, v, v, v, v};
        const Cross cross{v, v, v, v, v};
        EXPECT_EQ(HighSoftener3x3::kernel_single(box), v);
        EXPECT_EQ(StrongBlur3x3::kernel_single(box), v);
        EXPECT_EQ(StrongBlur3x3::kernel_cmyk(box), v) << "(9v x 57) / 512 is v";
        EXPECT_EQ(HighSoftener::kernel_single(cross), v);
        EXPECT_EQ(MediumSoftener::kernel_single(cross), v);
        EXPECT_EQ(MediumSharpener::kernel_single(cross), v);
        EXPECT_EQ(HighSharpener::kernel_single(cross), v);
    }
}

TEST(Sharpening, LinesLeaveInPageOrderInTheMessagesThatBroughtThem) {
    StageRun<HighSharpener> run;
    run.start();
    std::vector<Message*> job = job_of(irregular, RowForm::single, page_colour_gray);
    // Skips the job begin and page begin messages and keeps the pointers of the three lines. They
    // are copied before the job is handed over, so that the outgoing messages can be compared by
    // identity.
    std::vector<Message*> lines(job.begin() + 2, job.begin() + 5);
    run.put(job);
    Messages out = run.take_all();
    const auto sent = all_of<ImageLineMessage>(out);
    ASSERT_EQ(sent.size(), 3u);
    // The first line's message is held back for the last row.
    EXPECT_EQ(sent[0], lines[1]);
    EXPECT_EQ(sent[1], lines[2]);
    EXPECT_EQ(sent[2], lines[0]);
    EXPECT_EQ(run.stage().get_progress_done(), 3);
}

TEST(Sharpening, LinesOfAnotherWidthAreFittedToThePage) {
    StageRun<HighSoftener> run;
    run.start();
    // The first line is one sample short of the page's three and the second has two too many. The
    // expected 25 at the end of row 0 is 200 / 8, which shows that the added sample counts as 0.
    run.put({new JobBeginMessage(0, 1, L"job"), page_begin(3, 2, page_colour_gray),
             line_of({10, 200}, RowForm::single), line_of({250, 50, 0, 77, 77}, RowForm::single),
             new PageEndMessage(), new JobEndMessage(0, true)});
    Messages out = run.take_all();
    for (auto* line : all_of<ImageLineMessage>(out))
        EXPECT_EQ(line->get_pixel_count(), 3);
    // As the page {{10, 200, 0}, {250, 50, 0}}.
    EXPECT_EQ(rows_of(out, RowForm::single), (Image{{63, 132, 25}, {195, 87, 6}}));
}

TEST(Sharpening, OnlyGreyAndCmykPagesAreFiltered) {
    // The explicit int32_t values give the initializer list a single element type.
    for (const int32_t model : {int32_t{page_colour_rgb}, int32_t{page_colour_plates}}) {
        for (const bool line_mode : {true, false}) {
            SCOPED_TRACE(testing::Message() << model << (line_mode ? " lines" : " frames"));
            StageRun<MediumSharpener> run;
            run.stage().set_line_mode(line_mode);
            run.start();
            run.put(job_of(irregular, RowForm::single, model));
            Messages out = run.take_all();
            // The page begin still comes through although the page is refused, and the text is
            // compared whole, so an error repeated for each line would fail here.
            EXPECT_EQ(all_of<PageBeginMessage>(out).size(), 1u);
            EXPECT_EQ(exception_text(out),
                      L"Sharpening is not supported for this job's color space.");
        }
    }
}

// Frames: filtered in place, with the same results as the lines of the page.
struct FrameFixture {
    // The planes point into bytes, and the frame message is given the address of released. The
    // fixture must therefore stay in place and outlive the run that uses it.
    ImageFrameMessage::Layout layout;
    std::vector<uint8_t> bytes;
    std::array<uint8_t*, 4> planes{};
    EventGroup released{1};
};

// The frame of a CMYK image: four planes, or one interleaved plane; stride
// leaves a gap after each row that the filter must not touch.
std::unique_ptr<FrameFixture> frame_of(const Image& cmyk, bool interleaved, int32_t planes) {
    auto frame = std::make_unique<FrameFixture>();
    const auto lines = static_cast<int32_t>(cmyk.size());
    // A grey image has one byte per pixel and a CMYK one four. Interleaved irregular has 16-byte
    // rows, so width 4 and stride 19; as separate planes it has 4-byte rows and stride 7.
    const auto width = static_cast<int32_t>(cmyk[0].size() / (planes == 1 ? 1 : 4));
    const int32_t row = interleaved ? width * 4 : width;
    const int32_t stride = row + 3;
    frame->layout = {width, stride, lines, planes, interleaved};
    // Interleaved data takes one buffer, though the layout still reports the number of planes
    // passed in.
    const int32_t plane_count = interleaved ? 1 : planes;
    // Fills the whole buffer with the marker first. The copy below overwrites just the samples, so
    // the marker remains in the gaps for plane_rows to check.
    frame->bytes.assign(static_cast<size_t>(stride * lines * plane_count), 0xEE);
    for (int32_t p = 0; p < plane_count; ++p) {
        uint8_t* plane = frame->bytes.data() + static_cast<size_t>(p * stride * lines);
        frame->planes[static_cast<size_t>(p)] = plane;
        const Image samples = interleaved || planes == 1 ? cmyk : channel_of(cmyk, p);
        for (int32_t y = 0; y < lines; ++y)
            std::copy(samples[y].begin(), samples[y].end(), plane + y * stride);
    }
    return frame;
}

// Copies the samples without the gaps, so the result compares directly with rows taken from line
// messages. The length is in bytes, not pixels: 16 for an interleaved row of four CMYK pixels, 4
// for a plane.
Image plane_rows(const FrameFixture& frame, int32_t p, int32_t row_bytes) {
    Image rows;
    for (int32_t y = 0; y < frame.layout.lines; ++y) {
        const uint8_t* row = frame.planes[static_cast<size_t>(p)] + y * frame.layout.line_stride;
        rows.emplace_back(row, row + row_bytes);
        EXPECT_EQ(row[row_bytes], 0xEE) << "the gap after row " << y << " is untouched";
    }
    return rows;
}

template <class T>
void filter_frame(FrameFixture& frame, int32_t colour_model) {
    // The result is left in the frame's own bytes, so nothing is returned. The checks at the end
    // confirm that the frame message was passed on and that no error came with it.
    StageRun<T> run;
    run.stage().set_line_mode(false);
    run.start();
    run.put({new JobBeginMessage(0, 1, L"job"),
             page_begin(frame.layout.pixels_per_line, frame.layout.lines, colour_model),
             new ImageFrameMessage(0, frame.layout, &frame.released, 0, frame.planes),
             new PageEndMessage(), new JobEndMessage(0, true)});
    Messages out = run.take_all();
    EXPECT_EQ(all_of<ImageFrameMessage>(out).size(), 1u);
    EXPECT_EQ(exception_text(out), L"");
}

TEST(Sharpening, FramesAreFilteredInPlaceAsLinesAre) {
    const Image cmyk = interleave(irregular, irregular, irregular, irregular);
    Messages lines = filter_lines<HighSharpener>(cmyk, RowForm::cmyk, page_colour_cmyk);
    // The line result is the reference for both CMYK layouts: compared whole with the interleaved
    // frame, and channel by channel with the planar one.
    const Image by_lines = rows_of(lines, RowForm::cmyk);

    auto interleaved = frame_of(cmyk, true, 4);
    filter_frame<HighSharpener>(*interleaved, page_colour_cmyk);
    EXPECT_EQ(plane_rows(*interleaved, 0, 16), by_lines);

    auto planar = frame_of(cmyk, false, 4);
    filter_frame<HighSharpener>(*planar, page_colour_cmyk);
    for (int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(plane_rows(*planar, p, 4), channel_of(by_lines, p));

    auto grey = frame_of(irregular, false, 1);
    filter_frame<HighSharpener>(*grey, page_colour_gray);
    EXPECT_EQ(plane_rows(*grey, 0, 4), kernel_cases()[0].expected[5]);
}

TEST(Sharpening, StrongBlurGivesPlanesTheOneChannelKernel) {
    const Image cmyk = interleave(irregular, irregular, irregular, irregular);
    auto interleaved = frame_of(cmyk, true, 4);
    filter_frame<StrongBlur3x3>(*interleaved, page_colour_cmyk);
    EXPECT_EQ(channel_of(plane_rows(*interleaved, 0, 16), 1),
              (Image{{67, 87, 99, 18}, {58, 87, 118, 250}, {48, 87, 137, 250}}));

    // The page is still CMYK, but each plane holds one channel, so the 1-2-1 kernel applies and
    // the first sample is 58, not the 67 of the interleaved frame.
    auto planar = frame_of(cmyk, false, 4);
    filter_frame<StrongBlur3x3>(*planar, page_colour_cmyk);
    EXPECT_EQ(plane_rows(*planar, 1, 4), kernel_cases()[0].expected[1]);
}

TEST(Sharpening, AFrameWhoseRowsOverlapStopsTheStage) {
    auto frame = frame_of(irregular, false, 1);
    // The layout is changed after the buffer was built with a stride of 7, so only the description
    // handed to the stage is wrong.
    frame->layout.line_stride = 3; // rows of 4 bytes
    StageRun<HighSoftener> run;
    run.stage().set_line_mode(false);
    run.start();
    run.put({new JobBeginMessage(0, 1, L"job"), page_begin(4, 3, page_colour_gray),
             new ImageFrameMessage(0, frame->layout, &frame->released, 0, frame->planes)});
    Messages out = run.take_all();
    EXPECT_EQ(exception_text(out), L"The frame's lines are longer than its line stride.");
    // Waits with a zero timeout while the outgoing messages still exist, so the release cannot
    // depend on their destruction.
    EXPECT_EQ(frame->released.wait(0), 0) << "the frame went back to its producer";
}

} // namespace
