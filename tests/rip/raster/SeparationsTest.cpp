/*
 * Checks the two stages that merge process plates and spot colours into CMYK:
 * SeparationsProcessor, whose lines carry the plates as planes, and FrameModeSepsProcessor, which
 * receives the plates one after another and answers a frame. The tests build both kinds of input
 * from the same Plates, run a stage, and compare the result with overprinted, a plain calculation
 * of the same page. Errors are compared by their catalogue text. Frames must be released while the
 * output is being read, which take_releasing does, because the frame stage holds the page's end
 * back until then.
 */
#include "rip/raster/FrameModeSepsProcessor.h"
#include "rip/raster/SeparationsProcessor.h"

#include "RasterStageRun.h"
#include "SeparationsFixture.h"
#include "colour/icc/iccDeviceLink.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "rip/raster/SeparationProfile.h"
#include "rip/raster/SepsTransform.h"
#include "support/TestProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace raster_test;

// The plates below are written out for this size, so changing either constant means changing their
// rows too.
constexpr int32_t width = 6;
constexpr int32_t height = 3;

// Six plates of one page: C, M, Y, K and the tints of "Spot A" and "Spot B",
// with empty, full and partial coverage.
struct Plates {
    Image c = {{0, 10, 200, 255, 30, 0}, {90, 0, 0, 128, 64, 1}, {255, 255, 0, 0, 12, 99}};
    Image m = {{0, 80, 20, 255, 0, 7}, {40, 255, 0, 3, 64, 2}, {0, 128, 128, 0, 50, 10}};
    Image y = {{0, 0, 90, 255, 200, 0}, {10, 20, 30, 40, 50, 60}, {255, 0, 255, 0, 255, 0}};
    Image k = {{0, 0, 0, 255, 0, 70}, {0, 0, 255, 0, 100, 0}, {5, 5, 5, 5, 5, 5}};
    Image a = {{0, 255, 128, 0, 1, 0}, {200, 0, 77, 255, 0, 30}, {0, 0, 0, 0, 0, 0}};
    Image b = {{0, 0, 64, 255, 0, 250}, {0, 100, 0, 255, 33, 0}, {255, 1, 2, 3, 4, 0}};

    // A name that matches none of the others falls through to the second spot, so callers pass
    // just the six names of the page.
    const Image& named(const std::wstring& name) const {
        if (name == L"Cyan")
            return c;
        if (name == L"Magenta")
            return m;
        if (name == L"Yellow")
            return y;
        if (name == L"Black")
            return k;
        return name == L"Spot A" ? a : b;
    }
};

// The process conversion the tests give the frame stage: a curve that moves
// every value, counting the pixels it converts.
class CountingConversion : public ProcessColourConversion {
public:
    // 0 becomes 16 and 255 becomes 207, so even an empty pixel shows whether it was converted. A
    // second pass shows as well: 0 would go on to 28. The product is computed as int and does not
    // overflow.
    static uint8_t curve(uint8_t v) { return uint8_t(v * 3 / 4 + 16); }

    // The stage takes over the conversion, so the counters are shared: the test can still read
    // them when the stage has the object.
    explicit CountingConversion(std::shared_ptr<int> pixels, std::shared_ptr<int> prepared)
        : pixels_(std::move(pixels)), prepared_(std::move(prepared)) {}
    void prepare(StdPoG&) override { ++*prepared_; }
    // The count is in pixels and the data is interleaved, hence 4 bytes for each.
    void convert(uint8_t* pixels, int32_t count) override {
        for (int32_t i = 0; i < 4 * count; ++i)
            pixels[i] = curve(pixels[i]);
        *pixels_ += count;
    }

private:
    std::shared_ptr<int> pixels_;
    std::shared_ptr<int> prepared_;
};

// The page the overprint formula gives: each pixel's CMYK, then Spot A's and
// Spot B's tints overprinted in turn (no ink leaves a pixel alone).
Image overprinted(const Plates& p, bool converted, const SpotDeviceTable& a,
                  const SpotDeviceTable& b) {
    Image cmyk(height);
    for (size_t row = 0; row < size_t(height); ++row)
        for (size_t x = 0; x < size_t(width); ++x) {
            uint8_t px[4] = {p.c[row][x], p.m[row][x], p.y[row][x], p.k[row][x]};
            // The curve is applied to the process colours before a spot is laid over them; the
            // spots' own device values do not pass through it.
            for (uint8_t& v : px)
                v = converted ? CountingConversion::curve(v) : v;
            // The order is fixed as Spot A, then Spot B. Each step divides with truncation, so the
            // expected values follow this order.
            for (const auto& [tint, table] :
                 {std::pair{p.a[row][x], &a}, std::pair{p.b[row][x], &b}})
                if (tint != 0)
                    for (size_t i = 0; i < 4; ++i)
                        px[i] =
                            uint8_t((65025 - (255 - (*table)[4 * tint + i]) * (255 - px[i])) / 255);
            // The table holds four device values for each tint level, so tint 128 starts at entry
            // 512. With ink 50 over 200 the step gives (65025 - 205 * 55) / 255 = 210; the
            // constant is 255 * 255.
            cmyk[row].insert(cmyk[row].end(), px, px + 4);
        }
    return cmyk;
}

// A page begin of the test's size.
PageBeginMessage* separated_page(int32_t colour_model, std::vector<std::wstring> spots = {},
                                 std::vector<std::wstring> process = {}) {
    // The names are set after construction. A page of plates leaves them empty, since its plates
    // announce their own names.
    PageBeginMessage* page = page_begin(width, height, colour_model);
    page->spot_names() = std::move(spots);
    page->process_names() = std::move(process);
    return page;
}

// One line with each named plate's row as its plane (0 to 3 process, 4 on spots).
ImageLineMessage* line_of_planes(const Plates& p, size_t row,
                                 const std::vector<std::wstring>& spots) {
    // The spots' order decides the plane numbers: the first is plane 4, the second plane 5. It
    // must match the order of the page's spot names, because the planes carry no names.
    auto* line = new ImageLineMessage(width);
    const Image* process[] = {&p.c, &p.m, &p.y, &p.k};
    // Copies the row, so the line owns its planes and does not depend on the Plates.
    auto plane = [&](const Image& image) {
        ImageData::Buffer buffer(new uint8_t[width]);
        std::memcpy(buffer.get(), image[row].data(), size_t(width));
        return buffer;
    };
    for (int32_t i = 0; i < 4; ++i)
        line->put_separation(i, plane(*process[i]));
    for (size_t i = 0; i < spots.size(); ++i)
        line->put_separation(int32_t(4 + i), plane(p.named(spots[i])));
    return line;
}

// Frame data the test keeps alive for a plate sent as a frame.
using FrameStore = std::vector<std::unique_ptr<std::vector<uint8_t>>>;

// The messages of one plate: begin, its lines or its frame, end.
std::vector<Message*> plate_of(const std::wstring& name, const Image& image, bool line_mode,
                               FrameStore& store, int32_t number) {
    // The number is the plate's position on the page; the callers count it up from 0.
    std::vector<Message*> plate{new SeparationBeginMessage(1, number, name)};
    if (line_mode) {
        for (const auto& row : image)
            plate.push_back(line_of(row, RowForm::plate));
    } else {
        // The frame message refers to these bytes by a bare pointer, so the store must live until
        // the stage has read the plate. The vector is filled completely before its address is
        // taken, as a later insert could move the bytes.
        auto& data = store.emplace_back(std::make_unique<std::vector<uint8_t>>());
        for (const auto& row : image)
            data->insert(data->end(), row.begin(), row.end());
        // One plane without padding: the stride equals the width. An empty image has no first row
        // to measure and gives 0.
        ImageFrameMessage::Layout layout{int32_t(image.empty() ? 0 : image[0].size()),
                                         int32_t(image.empty() ? 0 : image[0].size()),
                                         int32_t(image.size()), 1, false};
        plate.push_back(new ImageFrameMessage(1, layout, nullptr, 0,
                                              {data->data(), nullptr, nullptr, nullptr}));
    }
    plate.push_back(new SeparationEndMessage(1));
    return plate;
}

// Takes everything up to the DoneMessage, reading each frame into frames (as
// interleaved CMYK rows) and releasing it, as the next stage would.
template <class T>
Messages take_releasing(StageRun<T>& run, std::vector<Image>& frames) {
    // Stops at the DoneMessage, or at the job's end when the stage has a pipeline, as ends_output
    // decides.
    Messages all;
    do {
        all.push_back(run.take());
        if (auto* frame = dynamic_cast<ImageFrameMessage*>(all.back().get())) {
            // Reads the planes separately, byte x of a row at row * stride + x, so it fits planar
            // frames of four planes.
            const ImageFrameMessage::Layout& l = frame->get_layout();
            Image image(size_t(l.lines));
            for (size_t row = 0; row < size_t(l.lines); ++row)
                for (size_t x = 0; x < size_t(l.pixels_per_line); ++x)
                    for (int32_t k = 0; k < 4; ++k)
                        image[row].push_back(frame->get_plane(k)[row * size_t(l.line_stride) + x]);
            // The pixels are copied out before the release, because from then on the stage may
            // fill the same buffer again.
            frames.push_back(std::move(image));
            // Without the release this loop and the stage would wait for each other, the loop for
            // the page's end and the stage for its frame, until the stage's time limit.
            frame->release_frame();
        }
    } while (!run.ends_output(all.back().get()));
    return all;
}

// Built from the catalogue like the stage's own text, so a changed wording does not break the
// tests.
std::wstring not_found(const wchar_t* name) {
    return format_text1(181, name);
}

class SeparationsTest : public SeparationsFixture {};

} // namespace

TEST(SpotOverprint, CombinesInkCoveragesMultiplicatively) {
    // No ink on one side leaves the other unchanged, and full ink on either side gives 255. In
    // between the division truncates: 128 over 128 is (65025 - 127 * 127) / 255 = 191.75, taken as
    // 191, and 1 over 1 stays 1.
    struct Case {
        uint8_t v, e, expected;
    } cases[] = {
        {0, 0, 0},       {100, 0, 100},   {255, 0, 255},  {0, 255, 255},
        {100, 255, 255}, {128, 128, 191}, {200, 50, 210}, {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << int(c.v) << " e " << int(c.e));
        EXPECT_EQ(int(overprint(c.v, c.e)), int(c.expected));
    }
}

TEST(SpotOverprint, MediaKindFollowsTheMediaName) {
    // A name containing Bond is reduced to that word, and a transparency counts as Bond too. Other
    // names pass unchanged, the empty one included, and the match heeds case, so "bond" is such
    // another name.
    struct Case {
        const wchar_t* media;
        const wchar_t* kind;
    } cases[] = {
        {L"Bond 90g", L"Bond"},
        {L"Clear Transparency", L"Bond"},
        {L"Transparency Bond", L"Bond"},
        {L"Coated Gloss", L"Coated Gloss"},
        {L"", L""},
        {L"bond", L"bond"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(media_kind(c.media), c.kind) << narrow(c.media);
}

TEST_F(SeparationsTest, TheTransformRescalesLabBetweenItsTwoEncodings) {
    // C, M, Y and K all follow L*; the lookup's L* 100 is 65280.
    const std::wstring path = write_link(
        "lightness.icc", [](int, const std::vector<double>& x) { return x[0] * 65535; }, 2);
    // Two grid points on each axis are enough here, because the function is linear in lightness
    // and interpolation between the ends reproduces it.
    std::unique_ptr<iccDeviceLink> link = read_separation_profile(path);
    SepsTransform transform(link.get());
    struct Case {
        uint16_t l;
        uint16_t expected;
    } cases[] = {{65280, 65535}, {65535, 65535}, {32640, 32768}, {0, 0}};
    // The input is stretched by 65535 / 65280, so 32640 becomes about 32768. The value 65535 lies
    // above the lookup's white and must stop at the top of the range and not wrap round.
    for (const Case& c : cases) {
        std::array<uint16_t, 4> values = {c.l, 32768, 32768, 0};
        // Input and output are the same array, so the transform has to work in place. The link has
        // three inputs; the fourth element matters only as the place for the last output.
        ASSERT_TRUE(transform.transform(values, values));
        for (uint16_t v : values)
            EXPECT_NEAR(v, c.expected, 1) << "L " << c.l;
    }

    // Without a link the call succeeds and leaves the values as they are.
    SepsTransform without(nullptr);
    std::array<uint16_t, 4> values = {1, 2, 3, 4};
    EXPECT_TRUE(without.transform(values, values));
    EXPECT_EQ(values, (std::array<uint16_t, 4>{1, 2, 3, 4}));
}

// The job of the issue: four process plates and two spots, through the line
// stage (process colours composite already) and the frame stage (plates one
// after another, a spot between the process plates, in lines and in frames).
TEST_F(SeparationsTest, APreSeparatedJobComesOutAsTheOverprintOfItsSpots) {
    const Plates p;
    const SpotDeviceTable a = device_table(L"Spot A");
    const SpotDeviceTable b = device_table(L"Spot B");
    // With equal tables, a stage that mixed up the two spots would go unnoticed.
    ASSERT_NE(a, b);

    {
        SCOPED_TRACE("SeparationsProcessor");
        StageRun<SeparationsProcessor> run;
        // The set-up comes before the start; the profile is read here, so an unreadable one shows
        // before any message flows.
        run.stage().init(1, separation_profile(), L"Coated", false, false);
        run.start();
        // One list serves both the page's names and the planes of its lines, which keeps their
        // order the same.
        const std::vector<std::wstring> spots = {L"Spot A", L"Spot B"};
        run.put({new JobBeginMessage(0, 1, L"job"),
                 separated_page(page_colour_separated, spots,
                                {L"Cyan", L"Magenta", L"Yellow", L"Black"})});
        for (size_t row = 0; row < size_t(height); ++row)
            run.put(line_of_planes(p, row, spots));
        run.put({new PageEndMessage(), new JobEndMessage(0, true)});
        Messages out = run.take_all();
        EXPECT_EQ(exception_text(out), L"");
        // Asserted, not merely expected, because the next line takes the first element.
        ASSERT_EQ(all_of<PageBeginMessage>(out).size(), 1u);
        PageBeginMessage* page = all_of<PageBeginMessage>(out)[0];
        // The page has to be announced anew as plain CMYK with no spots left, since the lines that
        // follow carry nothing else.
        EXPECT_EQ(page->get_colour_space(), page_colour_cmyk);
        EXPECT_TRUE(page->spot_names().empty());
        for (ImageLineMessage* line : all_of<ImageLineMessage>(out))
            EXPECT_EQ(line->get_format(), ImageData::format_cmyk);
        // No process conversion is given to this stage, so the expected page is computed without
        // the curve.
        EXPECT_EQ(rows_of(out, RowForm::cmyk), overprinted(p, false, a, b));
    }

    for (bool line_mode : {true, false}) {
        SCOPED_TRACE(line_mode ? "FrameModeSepsProcessor, lines"
                               : "FrameModeSepsProcessor, frames");
        // Fresh counters for each mode, so that the totals below belong to one run.
        auto pixels = std::make_shared<int>(0), prepared = std::make_shared<int>(0);
        // 4 * 6 * 3 = 72 bytes, exactly one CMYK page.
        auto buffer = std::make_shared<FrameBuffer>(size_t(4 * width * height));
        StageRun<FrameModeSepsProcessor> run;
        run.stage().init(1, std::make_unique<CountingConversion>(pixels, prepared),
                         separation_profile(), L"Coated", line_mode, buffer, false, false);
        run.start();
        FrameStore store;
        run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_plates)});
        int32_t number = 0;
        // Spot A arrives before Yellow and Black, yet the expected page has it overprinted on the
        // converted composite of the four process plates. The stage therefore cannot simply blend
        // plates as they come.
        for (const wchar_t* name : {L"Cyan", L"Magenta", L"Spot A", L"Yellow", L"Black", L"Spot B"})
            run.put(plate_of(name, p.named(name), line_mode, store, number++));
        run.put({new PageEndMessage(), new JobEndMessage(0, true)});
        std::vector<Image> frames;
        Messages out = take_releasing(run, frames);
        EXPECT_EQ(exception_text(out), L"");
        ASSERT_EQ(frames.size(), 1u);
        // Converted first and overprinted afterwards; a spot that had gone through the curve would
        // give other values.
        EXPECT_EQ(frames[0], overprinted(p, true, a, b));
        // 18 pixels: the conversion runs once over the finished composite and not again for each
        // plate or spot.
        EXPECT_EQ(*pixels, width * height) << "converted once";
        EXPECT_EQ(*prepared, 1);
        ASSERT_EQ(all_of<PageBeginMessage>(out).size(), 1u);
        EXPECT_EQ(all_of<PageBeginMessage>(out)[0]->get_colour_space(), page_colour_cmyk);
        // The plates' own messages are used up by the stage; just the page with its one frame goes
        // on.
        EXPECT_TRUE(all_of<SeparationBeginMessage>(out).empty());
        EXPECT_TRUE(all_of<ImageLineMessage>(out).empty());
        auto* frame = all_of<ImageFrameMessage>(out)[0];
        EXPECT_EQ(frame->get_layout().planes, 4);
        EXPECT_FALSE(frame->get_layout().interleaved);
        // The frame message still lives in the output list, so it is release_frame that gave the
        // buffer back and not the message's destruction.
        EXPECT_FALSE(buffer->is_lent());
    }
}

TEST_F(SeparationsTest, SpotColoursNoLibraryHoldsFailThePageWithOneError) {
    // The missing names appear in the page's order, joined into one text; Spot A is in the library
    // and is not mentioned.
    const std::wstring expected = not_found(L"Lost One") + L"; " + not_found(L"Lost Two");
    {
        SCOPED_TRACE("SeparationsProcessor: before the page is passed on");
        StageRun<SeparationsProcessor> run;
        run.stage().init(1, separation_profile(), L"", false, false);
        run.start();
        // The names stand in the page's begin, so this stage can fail before it passes anything of
        // the page on. No lines are needed.
        run.put({new JobBeginMessage(0, 1, L"job"),
                 separated_page(page_colour_separated, {L"Lost One", L"Spot A", L"Lost Two"})});
        Messages out = run.take_all();
        EXPECT_EQ(exception_text(out), expected);
        EXPECT_TRUE(all_of<PageBeginMessage>(out).empty());
    }
    for (bool line_mode : {true, false}) {
        SCOPED_TRACE(line_mode ? "FrameModeSepsProcessor, lines: after the plates"
                               : "FrameModeSepsProcessor, frames: after the plates");
        const Plates p;
        StageRun<FrameModeSepsProcessor> run;
        run.stage().init(1, nullptr, separation_profile(), L"", line_mode, nullptr, false, false);
        run.start();
        FrameStore store;
        run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_plates)});
        int32_t number = 0;
        // The coverage is the same for every plate, as only the names matter here. The lookup
        // fails for two of them with a known spot in between, so the stage must go on collecting
        // after the first failure.
        for (const wchar_t* name : {L"Cyan", L"Lost One", L"Spot A", L"Lost Two", L"Black"})
            run.put(plate_of(name, p.c, line_mode, store, number++));
        // The names come in with the plates, so the error is expected once the page is complete.
        // No end of the job is put: the stage finishes by itself after the failure.
        run.put(new PageEndMessage());
        std::vector<Image> frames;
        Messages out = take_releasing(run, frames);
        EXPECT_EQ(exception_text(out), expected);
        EXPECT_TRUE(frames.empty());
        // The next stage must not see the page as completed.
        EXPECT_TRUE(all_of<PageEndMessage>(out).empty());
    }
}

TEST_F(SeparationsTest, APageOfMoreThanTwelveSpotsFails) {
    const std::wstring expected = format_text2(187, L"13", L"12");
    // The same colour thirteen times: the limit counts the entries of the page, not the different
    // colours, and each name can be found, so the count is the only reason to fail.
    std::vector<std::wstring> spots(13, L"Spot A");
    {
        SCOPED_TRACE("SeparationsProcessor");
        StageRun<SeparationsProcessor> run;
        run.stage().init(1, separation_profile(), L"", false, false);
        run.start();
        // The begin of the page alone is enough, because it lists the spots.
        run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_separated, spots)});
        EXPECT_EQ(exception_text(run.take_all()), expected);
    }
    {
        SCOPED_TRACE("FrameModeSepsProcessor");
        const Plates p;
        StageRun<FrameModeSepsProcessor> run;
        run.stage().init(1, nullptr, separation_profile(), L"", true, nullptr, false, false);
        run.start();
        FrameStore store;
        run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_plates)});
        // Here the count grows plate by plate. Neither a page end nor a job end is put, so the
        // failure has to come from the plates themselves.
        for (int32_t n = 0; n < 13; ++n)
            run.put(plate_of(spots[size_t(n)], p.a, true, store, n));
        std::vector<Image> frames;
        EXPECT_EQ(exception_text(take_releasing(run, frames)), expected);
    }
}

TEST_F(SeparationsTest, APlateThatDoesNotFitTheFrameBufferFails) {
    const Plates p;
    // As many lines as the other plates but 3 pixels wide where they have 6, so that just the
    // width is wrong.
    const Image narrow_plate = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Two cases give 71 bytes where a page needs 72. In the third the buffer fits and the first
    // plate is accepted; the second plate then differs from the size it set.
    struct Case {
        const char* name;
        bool line_mode;
        size_t buffer_size;
        const Image* second_plate;
    } cases[] = {
        {"lines, the pipeline's buffer too small for the page", true,
         size_t(4 * width * height - 1), &p.m},
        {"frames, the pipeline's buffer too small for the first plate", false,
         size_t(4 * width * height - 1), &p.m},
        {"frames, a later plate of another size", false, size_t(4 * width * height), &narrow_plate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageRun<FrameModeSepsProcessor> run;
        // A given buffer that is too small is an error in this stage, whereas a null one is
        // accepted, as the other tests show.
        run.stage().init(1, nullptr, separation_profile(), L"", c.line_mode,
                         std::make_shared<FrameBuffer>(c.buffer_size), false, false);
        run.start();
        FrameStore store;
        run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_plates)});
        run.put(plate_of(L"Cyan", p.c, c.line_mode, store, 0));
        run.put(plate_of(L"Magenta", *c.second_plate, c.line_mode, store, 1));
        std::vector<Image> frames;
        // All cases lead to the same text. The page is left unfinished on the input, so the
        // failure cannot come from its end.
        EXPECT_EQ(exception_text(take_releasing(run, frames)), get_text(188));
        EXPECT_TRUE(frames.empty());
    }
}

TEST_F(SeparationsTest, APageWithoutBlackWarnsTheJobWhenBlackIsExpected) {
    // A missing Black warns once a page when either flag is set; both flags together still give
    // one, hence 2 over two pages and not 4. Black among the names silences it, and so does having
    // no flag.
    struct Case {
        const char* name;
        bool expects_1, expects_2;
        std::vector<std::wstring> process;
        size_t warnings; // over two pages
    } cases[] = {
        {"both flags, no Black", true, true, {L"Cyan", L"Magenta"}, 2},
        {"first flag, no Black", true, false, {L"Cyan"}, 2},
        {"second flag, no plates", false, true, {}, 2},
        {"a flag, with Black", true, false, {L"Cyan", L"Black"}, 0},
        {"no flag, no Black", false, false, {L"Cyan"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plates p;
        {
            SCOPED_TRACE("SeparationsProcessor");
            StageRun<SeparationsProcessor> run;
            // The 9 given here is the job id the warnings must carry.
            run.stage().init(9, separation_profile(), L"", c.expects_1, c.expects_2);
            // With a pipeline the warnings go to its queue, apart from the page's messages, and
            // take_all stops at the job's end.
            run.start(true, true);
            run.put(new JobBeginMessage(0, 1, L"job"));
            for (int page = 0; page < 2; ++page) {
                run.put(separated_page(page_colour_separated, {}, c.process));
                // The lines carry a fourth plane in every case, so the warning has to follow from
                // the page's process names and not from the data.
                for (size_t row = 0; row < size_t(height); ++row)
                    run.put(line_of_planes(p, row, {}));
                run.put(new PageEndMessage());
            }
            run.put(new JobEndMessage(0, true));
            EXPECT_EQ(exception_text(run.take_all()), L"");
            size_t warnings = 0;
            // The queue also receives the stage's other reports, so each message is checked for
            // its type. Asking has_messages first avoids waiting on an empty queue.
            while (run.pipeline().has_messages()) {
                std::unique_ptr<Message> m(run.pipeline().get());
                if (auto* warning = dynamic_cast<AddJobWarningMessage*>(m.get())) {
                    EXPECT_EQ(warning->get_text(), get_text(76));
                    EXPECT_EQ(warning->get_job_id(), 9);
                    ++warnings;
                }
            }
            EXPECT_EQ(warnings, c.warnings);
        }
        {
            SCOPED_TRACE("FrameModeSepsProcessor");
            StageRun<FrameModeSepsProcessor> run;
            // No conversion and no buffer are given; the stage then works without the one and
            // finds its own memory for the other.
            run.stage().init(9, nullptr, separation_profile(), L"", true, nullptr, c.expects_1,
                             c.expects_2);
            run.start(true, true);
            FrameStore store;
            run.put(new JobBeginMessage(0, 1, L"job"));
            for (int page = 0; page < 2; ++page) {
                run.put(separated_page(page_colour_plates));
                int32_t number = 0;
                // This stage learns the names from the plates. In the case without names the page
                // is begun and ended with nothing between.
                for (const std::wstring& name : c.process)
                    run.put(plate_of(name, p.named(name), true, store, number++));
                run.put(new PageEndMessage());
            }
            run.put(new JobEndMessage(0, true));
            std::vector<Image> frames;
            EXPECT_EQ(exception_text(take_releasing(run, frames)), L"");
            // A warning does not stop the page: both pages give their frame, even one without
            // plates.
            EXPECT_EQ(frames.size(), 2u);
            size_t warnings = 0;
            while (run.pipeline().has_messages()) {
                std::unique_ptr<Message> m(run.pipeline().get());
                warnings += dynamic_cast<AddJobWarningMessage*>(m.get()) != nullptr;
            }
            EXPECT_EQ(warnings, c.warnings);
        }
    }
}

TEST_F(SeparationsTest, AnUnreadableSeparationProfileFailsTheSetUp) {
    const std::filesystem::path not_a_link = root() / "not-a-link.icc";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // stage reads it.
    std::ofstream(not_a_link, std::ios::binary) << test_support::make_profile("An output profile");
    // A readable profile of another kind gets a different text from a path that cannot be read as
    // a file.
    struct Case {
        std::wstring path;
        uint32_t text;
    } cases[] = {{(root() / "missing.icc").wstring(), 182},
                 {(root() / "Color").wstring(), 182},
                 {not_a_link.wstring(), 183}};
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        // The error is thrown by init itself, in the caller's thread, and not sent as a message;
        // the stage is never started.
        try {
            StageRun<SeparationsProcessor> run;
            run.stage().init(1, c.path, L"", false, false);
            // Reached only when init accepts the path.
            ADD_FAILURE() << "no exception";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), get_text(c.text));
        }
        // A block of its own, so the second stage is tried even though the first has thrown.
        try {
            StageRun<FrameModeSepsProcessor> run;
            run.stage().init(1, nullptr, c.path, L"", true, nullptr, false, false);
            ADD_FAILURE() << "no exception";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), get_text(c.text));
        }
    }
}

// Reads the output message by message, because take_releasing would release the frame before the
// buffer could be examined.
TEST_F(SeparationsTest, TheFrameStageHoldsThePageEndUntilItsFrameIsReleased) {
    const Plates p;
    auto buffer = std::make_shared<FrameBuffer>(size_t(4 * width * height));
    StageRun<FrameModeSepsProcessor> run;
    run.stage().init(1, nullptr, separation_profile(), L"", true, buffer, false, false);
    run.start();
    FrameStore store;
    run.put({new JobBeginMessage(0, 1, L"job"), separated_page(page_colour_plates)});
    // One plate is enough. Black belongs in plane 3, which is checked below.
    run.put(plate_of(L"Black", p.k, true, store, 0));
    run.put(new PageEndMessage());
    EXPECT_NE(dynamic_cast<JobBeginMessage*>(run.take().get()), nullptr);
    EXPECT_NE(dynamic_cast<PageBeginMessage*>(run.take().get()), nullptr);
    std::unique_ptr<Message> frame = run.take();
    auto* image = dynamic_cast<ImageFrameMessage*>(frame.get());
    // Asserted because the following lines use the pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->get_plane(0), buffer->data()) << "the pipeline's buffer";
    EXPECT_EQ(image->get_plane(3)[0], p.k[0][0]);
    // The frame is still held here, and with it the loan of the buffer.
    EXPECT_TRUE(buffer->is_lent());
    // Destroying the message releases its frame, as release_frame does in the other tests; the
    // page's end can then follow.
    frame.reset();
    EXPECT_NE(dynamic_cast<PageEndMessage*>(run.take().get()), nullptr);
    run.put(new JobEndMessage(0, true));
    std::vector<Image> frames;
    // Reads on to the DoneMessage, so the job is finished before the stage is destroyed.
    take_releasing(run, frames);
}
