/*
 * Runs whole jobs through the two anti-alias stages, which shrink a page by 2 or by 3 in each
 * direction, and compares the lines that come out with values worked by hand. A test builds a job
 * as messages, puts it into a started StageRun and takes out all that the stage sent on. The
 * hand-worked table drives the grey cases, and later tests reuse its first three entries for the
 * CMYK and separated forms. The remaining tests cover page geometry, lines of the wrong length,
 * refused colour models and the factor settings.
 */
#include "rip/raster/AntiAliasFilters.h"

#include "RasterStageRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace raster_test;

// Lets a table entry name its filter as data, since the filter itself is a template argument. Low
// reduces by 2 with 10 taps, high by 3 with 15.
enum class Strength { low, high };

// The lines a stage of the strength makes of a one-page job.
template <class Filter>
Messages reduce_with(const Image& image, RowForm form, int32_t colour_model) {
    // The stage is started before messages are put, and its output is collected once the whole job
    // is in.
    StageRun<Filter> run;
    run.start();
    run.put(job_of(image, form, colour_model));
    return run.take_all();
}

Messages reduce(Strength strength, const Image& image, RowForm form, int32_t colour_model) {
    return strength == Strength::low ? reduce_with<LowAntiAliasFilter>(image, form, colour_model)
                                     : reduce_with<HighAntiAliasFilter>(image, form, colour_model);
}

Image zeros(size_t width, size_t height) {
    return Image(height, std::vector<uint8_t>(width));
}

// The size is given as width then height, but the pixel as row then column, matching
// image[row][column].
Image with_pixel(size_t width, size_t height, size_t row, size_t column, uint8_t value) {
    Image image = zeros(width, height);
    image[row][column] = value;
    return image;
}

Image uniform(size_t width, size_t height, uint8_t value) {
    return Image(height, std::vector<uint8_t>(width, value));
}

struct ReductionCase {
    std::string name;
    Strength strength;
    Image input;
    // An empty Image means that no line comes out, while {{}} means one line without pixels. The
    // size is the input's divided by the factor, rounding down: 7 x 5 by 2 gives 3 x 2.
    Image expected;
};

// Worked by hand from the kernels: vertical sums divided by 4096 rounding
// down, horizontal sums plus 2^19 divided by 2^20 rounding down, held to 0..255.
const std::vector<ReductionCase>& reduction_cases() {
    // Other tests take entries 0, 1 and 2 by index, so new cases belong after them. The divisors
    // multiply to 2^32, the square of a kernel sum of 65536, so a uniform page keeps its level.
    // LowTwoLines as an example: 255 * 32768 / 4096 = 2040, then 2040 * 65536 / 2^20 = 127.5,
    // which the added half lifts to 128.
    static const std::vector<ReductionCase> cases = {
        // The isolated pixel rings below 0 around its block; the ringing is held at 0.
        {"LowIsolatedPixel",
         Strength::low,
         with_pixel(10, 10, 4, 4, 255),
         {{0, 0, 0, 0, 0}, {0, 8, 16, 1, 0}, {0, 16, 31, 1, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0}}},
        {"HighIsolatedPixel",
         Strength::high,
         with_pixel(12, 12, 4, 4, 255),
         {{1, 4, 1, 0}, {4, 16, 4, 0}, {1, 4, 1, 0}, {0, 0, 0, 0}}},
        // Negative vertical sums that are no multiple of 4096: rounding them
        // towards zero instead of down gives 46 and 131.
        {"LowNegativeSumsRoundDown",
         Strength::low,
         {{0, 60, 0, 0}, {0, 255, 60, 60}, {0, 60, 0, 255}, {60, 60, 0, 0}},
         {{45, 63}, {47, 69}}},
        {"HighNegativeSumsRoundDown",
         Strength::high,
         {{0, 200, 0, 0, 0, 255},
          {0, 255, 0, 255, 60, 200},
          {0, 200, 0, 0, 200, 200},
          {60, 255, 0, 255, 0, 200},
          {200, 255, 0, 0, 60, 60},
          {200, 0, 255, 60, 0, 0}},
         {{69, 130}, {123, 81}}},
        // Pages shorter than the window: rows above repeat the first line and
        // rows below the last. Low: k[5] + ... + k[9] = 32768, half of 255.
        {"LowTwoLines", Strength::low, {{0, 0}, {255, 255}}, {{128}}},
        // High: k[8] + ... + k[14] = 24576 of 65536 for the third line.
        {"HighThreeLines", Strength::high, {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}}, {{96}}},
        {"LowOneLine", Strength::low, {{9, 9, 9, 9}}, {}},
        {"HighTwoLines", Strength::high, {{9, 9, 9}, {9, 9, 9}}, {}},
        {"LowOnePixelWide", Strength::low, {{0}, {255}}, {{}}},
        {"LowUniform", Strength::low, uniform(7, 5, 201), uniform(3, 2, 201)},
        {"HighUniform", Strength::high, uniform(10, 7, 37), uniform(3, 2, 37)},
        {"HighUniformFull", Strength::high, uniform(4, 4, 255), uniform(1, 1, 255)},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.name;
}

class Reduction : public testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, GreyPagesReduceAsWorkedByHand) {
    const ReductionCase& c = GetParam();
    Messages out = reduce(c.strength, c.input, RowForm::single, page_colour_gray);
    // A stage that fails reports it as a message in its output, so the error text is checked
    // before the lines.
    EXPECT_EQ(exception_text(out), L"");
    EXPECT_EQ(rows_of(out, RowForm::single), c.expected);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(AntiAlias, Reduction, testing::ValuesIn(reduction_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(AntiAlias, EachCmykChannelIsReducedOnItsOwn) {
    const ReductionCase& pixel = reduction_cases()[0];
    const ReductionCase& rounding = reduction_cases()[2];
    // Four channels of 10 x 10; the rounding case sits in the top left of M.
    Image magenta = zeros(10, 10);
    // The zeros around the small case change its result: its window now reads them where the
    // table's own page repeats its edge. The table's expected rows therefore don't apply, and
    // magenta is compared with a grey run of the same image further down.
    for (size_t y = 0; y < 4; ++y)
        for (size_t x = 0; x < 4; ++x)
            magenta[y][x] = rounding.input[y][x];
    // Each channel has different content, so a value leaking from one into another would show.
    const Image input = interleave(pixel.input, magenta, uniform(10, 10, 77), zeros(10, 10));

    Messages out = reduce(Strength::low, input, RowForm::cmyk, page_colour_cmyk);
    const Image cmyk = rows_of(out, RowForm::cmyk);
    EXPECT_EQ(channel_of(cmyk, 0), pixel.expected);
    EXPECT_EQ(channel_of(cmyk, 2), uniform(5, 5, 77));
    EXPECT_EQ(channel_of(cmyk, 3), zeros(5, 5));
    Messages grey = reduce(Strength::low, magenta, RowForm::single, page_colour_gray);
    EXPECT_EQ(channel_of(cmyk, 1), rows_of(grey, RowForm::single));
}

TEST(AntiAlias, ThePageLeavesReducedAndEveryInputLineIsConsumed) {
    // 101 x 61 at 600 dpi by 2: 50 x 30 at 300 dpi; the 61st line and the
    // 101st column are read but make no output.
    StageRun<LowAntiAliasFilter> run;
    run.start();
    const auto page = job_of(uniform(101, 61, 50), RowForm::single, page_colour_gray);
    // The first job goes in without its last message, the job end. That message is never put, so
    // the test still owns it and deletes it.
    run.put(std::vector<Message*>(page.begin(), page.end() - 1));
    delete page.back(); // the job goes on with a second page
    run.put(job_of(uniform(9, 9, 80), RowForm::single, page_colour_gray));

    Messages out = run.take_all();
    const auto pages = all_of<PageBeginMessage>(out);
    ASSERT_EQ(pages.size(), 2u);
    const PageGeometry& first = pages[0]->get_geometry();
    EXPECT_EQ(first.pixels_per_line, 50);
    EXPECT_EQ(first.lines, 30);
    EXPECT_EQ(first.x_resolution, 300.0);
    EXPECT_EQ(first.y_resolution, 300.0);
    EXPECT_EQ(first.more, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(pages[1]->get_geometry().pixels_per_line, 4);

    Image rows = rows_of(out, RowForm::single);
    ASSERT_EQ(rows.size(), 30u + 4u) << "the second page starts where the first one ended";
    EXPECT_EQ(Image(rows.begin(), rows.begin() + 30), uniform(50, 30, 50));
    // The pages have levels 50 and 80, so a line of the first page left in the window would pull
    // the second page's first lines below 80.
    EXPECT_EQ(Image(rows.begin() + 30, rows.end()), uniform(4, 4, 80));
    EXPECT_EQ(all_of<PageEndMessage>(out).size(), 2u);
    EXPECT_EQ(all_of<JobEndMessage>(out).size(), 1u);
    EXPECT_EQ(exception_text(out), L"");
}

TEST(AntiAlias, SeparatedPagesReduceEachSeparationInPlaneFour) {
    // By 3, each 12 x 12 plate becomes 4 x 4, so two separations give 8 lines. The uniform second
    // plate must come out at exactly 90, which fails if lines of the first plate stay in the
    // window.
    StageRun<HighAntiAliasFilter> run;
    run.start();
    run.put({new JobBeginMessage(0, 1, L"job"), page_begin(12, 12, page_colour_plates)});
    const Image plates[] = {with_pixel(12, 12, 4, 4, 255), uniform(12, 12, 90)};
    for (int32_t s = 0; s < 2; ++s) {
        run.put(new SeparationBeginMessage(0, s, s == 0 ? L"Cyan" : L"Spot"));
        for (const auto& row : plates[s])
            run.put(line_of(row, RowForm::plate));
        run.put(new SeparationEndMessage());
    }
    run.put({new PageEndMessage(), new JobEndMessage(0, true)});

    Messages out = run.take_all();
    EXPECT_EQ(all_of<SeparationBeginMessage>(out).size(), 2u);
    EXPECT_EQ(all_of<SeparationEndMessage>(out).size(), 2u);
    const Image rows = rows_of(out, RowForm::plate);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(Image(rows.begin(), rows.begin() + 4), reduction_cases()[1].expected);
    EXPECT_EQ(Image(rows.begin() + 4, rows.end()), uniform(4, 4, 90));
}

TEST(AntiAlias, LinesNarrowerThanThePageReadAsZerosBeyondTheirEnd) {
    StageRun<LowAntiAliasFilter> run;
    run.start();
    run.put({new JobBeginMessage(0, 1, L"job"), page_begin(4, 2, page_colour_gray)});
    // Both lines weigh half, so columns 0 and 1 average 200 and columns 2 and 3 average 100. The
    // two outputs lie equally far from 150, at 185 and 115.
    run.put({line_of({200, 200}, RowForm::single),
             line_of({200, 200, 200, 200, 200, 200}, RowForm::single)});
    run.put({new PageEndMessage(), new JobEndMessage(0, true)});
    Messages out = run.take_all();
    const Image rows = rows_of(out, RowForm::single);
    // As the page {{200, 200, 0, 0}, {200, 200, 200, 200}}: the short line
    // is filled with 0, the long one cut to the page.
    EXPECT_EQ(rows, (Image{{185, 115}}));
}

TEST(AntiAlias, RgbAndUnknownColourModelsStopTheStage) {
    // The casts give the list one element type, which the range loop needs to deduce it.
    for (const int32_t model : {int32_t{page_colour_rgb}, int32_t{page_colour_separated}, 0}) {
        SCOPED_TRACE(model);
        Messages out = reduce(Strength::high, uniform(6, 6, 1), RowForm::single, model);
        EXPECT_EQ(all_of<PageBeginMessage>(out).size(), 1u) << "the page begin went on first";
        EXPECT_EQ(exception_text(out),
                  L"Antialiasing is not supported for this job's color space.");
        // The stage stops at the refused page, so the job end behind it is not passed on.
        EXPECT_TRUE(all_of<JobEndMessage>(out).empty());
    }
}

TEST(AntiAlias, TheFactorsAreThoseThePipelineAsksFor) {
    HvObject<LowAntiAliasFilter>* low = new HvObject<LowAntiAliasFilter>();
    HvObject<HighAntiAliasFilter>* high = new HvObject<HighAntiAliasFilter>();
    EXPECT_EQ(low->get_factor(), 2);
    // The taps beyond the factor are shared equally by both sides: (10 - 2) / 2 = 4 and (15 - 3) /
    // 2 = 6. This is why taps 5 to 9 read the second line of a two-line page. With 9 taps for a
    // factor of 2, 7 are left over and cannot be halved.
    EXPECT_EQ(low->get_taps(), 10);
    EXPECT_EQ(high->get_factor(), 3);
    EXPECT_EQ(high->get_taps(), 15);
    EXPECT_THROW(low->set_factor(2, 9), osl_logic_error) << "a window that cannot centre";
    EXPECT_THROW(low->set_factor(0, 10), osl_logic_error);
    // The filters are counted objects, so they are given up with Release and not with delete.
    low->Release();
    high->Release();
}

} // namespace
