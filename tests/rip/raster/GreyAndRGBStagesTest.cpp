// The grey adjustment stage and the RGB conversion stage on their threads:
// the K curve on grey pages only, in lines and frames; RGB lines to CMYK
// through a conversion file, bit for bit as the colour library evaluates it.
#include "rip/raster/GrayScaleAdjustmentProcessor.h"
#include "rip/raster/RGBConverter.h"
#include "rip/raster/RGBConverterPog.h"

#include "ColourFixtures.h"
#include "RasterStageRun.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/LogFixture.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

namespace {

using namespace colour_stage_test;
using namespace raster_test;

constexpr int32_t width = 29;
constexpr int32_t lines = 3;

class GreyAndRGBStagesTest : public ::testing::Test {
protected:
    // The catalogue is opened first because the tests compare error texts taken from it.
    GreyAndRGBStagesTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        // The tweak is tied to no profile and lifts the middle point by 70, which is 7 percent.
        save_tweak(L"Grey press", L"", 70);
        write_device_link(rgb_link_, 3, 17);
    }

    // Runs one job through a fresh stage. The caller owns the messages returned, and these may
    // still hold a frame, so drop them before reading the frame's memory.
    static Messages adjust(bool line_mode, std::vector<Message*> job) {
        StageRun<GrayScaleAdjustmentProcessor> run;
        run.stage().set_tweak(L"Grey press", line_mode);
        run.start();
        run.put(std::move(job));
        return run.take_all();
    }

    static std::vector<Message*> framed(int32_t colour_model, Message* frame) {
        return {new JobBeginMessage(0, 1, L"job"), page_begin(width, lines, colour_model), frame,
                new PageEndMessage(), new JobEndMessage(0, true)};
    }

    // Must stay declared before rgb_link_, whose initialiser uses it.
    test_support::ScopedProgramFolder folder_;
    std::filesystem::path rgb_link_ = folder_ / "rgb to press.icc";
};

TEST_F(GreyAndRGBStagesTest, GreyLinesTakeTheKCurveAndOtherPagesPass) {
    const Image grey = test_image(width, lines, 1);
    const Image cmyk = test_image(width, lines, 4);
    const Image curved = split(tweaked_black(L"Grey press", joined(grey)), width);
    // Without this, a curve that changes nothing would let a stage that only passes lines on
    // succeed.
    ASSERT_NE(curved, grey);

    Messages grey_out = adjust(true, job_of(grey, RowForm::single, page_colour_gray));
    EXPECT_EQ(rows_of(grey_out, RowForm::single), curved);
    // The same tweak is set here, so unchanged rows show that the page's colour model decides, not
    // the tweak.
    Messages cmyk_out = adjust(true, job_of(cmyk, RowForm::cmyk, page_colour_cmyk));
    EXPECT_EQ(rows_of(cmyk_out, RowForm::cmyk), cmyk);
}

TEST_F(GreyAndRGBStagesTest, GreyFramesAreCurvedInTheirFirstPlaneAtTheirStride) {
    const Image grey = test_image(width, lines, 1);
    const Image curved = split(tweaked_black(L"Grey press", joined(grey)), width);

    // Declared before out, so that the message, which points at this memory and its event, is
    // destroyed first.
    auto one_plane = frame_of(grey, 1, false);
    Messages out = adjust(false, framed(page_colour_gray, one_plane->message()));
    EXPECT_EQ(all_of<ImageFrameMessage>(out).size(), 1u);
    // Lets go of the frame message before its memory is read.
    out.clear();
    EXPECT_EQ(plane_rows(*one_plane, 0, width), curved);

    // A grey frame sent with four planes: its channel is the first one.
    const Image four = interleave_planes({grey, grey, grey, grey});
    auto planar = frame_of(four, 4, false);
    // The returned messages are dropped at the end of this statement, so the frame is free before
    // the planes are compared.
    adjust(false, framed(page_colour_gray, planar->message()));
    EXPECT_EQ(plane_rows(*planar, 0, width), curved);
    // All four planes started out equal, so a curve applied to any plane but the first shows up
    // here.
    for (int32_t p = 1; p < 4; ++p)
        EXPECT_EQ(plane_rows(*planar, p, width), grey) << "plane " << p;

    // A CMYK page's frame passes unchanged.
    const Image cmyk = test_image(width, lines, 4);
    auto colour = frame_of(cmyk, 4, true);
    adjust(false, framed(page_colour_cmyk, colour->message()));
    EXPECT_EQ(plane_rows(*colour, 0, width * 4), cmyk);
}

TEST_F(GreyAndRGBStagesTest, AGreyFrameWhoseRowsOverlapStopsTheStage) {
    auto frame = frame_of(test_image(width, lines, 1), 1, false);
    // Rows of 29 bytes at a stride of 28 would make each row start on the last byte of the one
    // before. The stride is changed before message() hands the layout over.
    frame->layout.line_stride = width - 1;
    Messages out = adjust(false, framed(page_colour_gray, frame->message()));
    EXPECT_EQ(exception_text(out), L"The frame's lines are longer than its line stride.");
    // Checked while out is still alive, so the release cannot come from out being destroyed.
    EXPECT_EQ(frame->released.wait(0), 0);
}

TEST_F(GreyAndRGBStagesTest, RGBLinesLeaveAsCMYKThroughTheConversionFile) {
    const Image rgb = test_image(width, lines, 3);
    StageRun<RGBConverterPog> run;
    run.stage().set_profile(test_support::wide(rgb_link_));
    run.start();
    run.put(job_of(rgb, RowForm::rgb, page_colour_rgb));
    Messages out = run.take_all();
    EXPECT_EQ(exception_text(out), L"");
    EXPECT_EQ(all_of<JobBeginMessage>(out).size(), 1u) << "the job's begin passes on";
    const auto pages = all_of<PageBeginMessage>(out);
    // Stops the test when there is not exactly one page, so that pages[0] below exists.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->get_colour_space(), page_colour_cmyk);
    // This loop would also pass with no lines at all; the comparison of rows after it catches
    // lines that are missing.
    for (auto* line : all_of<ImageLineMessage>(out)) {
        EXPECT_EQ(line->get_pixel_count(), width);
        EXPECT_EQ(line->get_format(), ImageData::format_cmyk);
    }
    // The reference takes 3 lines of 87 RGB bytes and gives 348 CMYK bytes, cut into rows of 116.
    EXPECT_EQ(rows_of(out, RowForm::cmyk),
              split(reference_8(rgb_link_, joined(rgb), 3), size_t(width) * 4));
}

TEST_F(GreyAndRGBStagesTest, TheConverterRefusesFilesItCannotUse) {
    // A well-formed link, but with four input channels where the converter needs three.
    write_device_link(folder_ / "cmyk.icc", 4);
    const struct {
        const char* name;
        std::filesystem::path path;
        std::wstring error;
    } cases[] = {
        {"missing", folder_ / "none.icc", get_text(182)},
        {"CMYK in", folder_ / "cmyk.icc", get_text(183)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new stage, so a refusal cannot carry over to the next one.
        InterfacePtr<RGBConverterPog> stage(new HvObject<RGBConverterPog>(), false);
        try {
            stage->set_profile(test_support::wide(c.path));
            // Reached only when set_profile does not throw.
            ADD_FAILURE() << "no error";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    RGBConverter converter(test_support::wide(rgb_link_));
    uint8_t untouched[4] = {9, 9, 9, 9};
    // The source is null, which works only because a count of 0 must lead to no read and no write.
    converter.convert(nullptr, untouched, 0);
    EXPECT_EQ(untouched[0], 9) << "a count of 0 converts nothing";
}

} // namespace
