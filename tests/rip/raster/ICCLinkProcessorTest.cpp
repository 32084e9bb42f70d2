// The ICC link stage on its thread: lines and frames through a device link,
// bit for bit as the colour library evaluates the link pixel by pixel; the
// tweak on top; grey pages and their K curve; RGB input; the engine's link
// for a profile chain; and its failures.
#include "rip/raster/ICCLinkProcessor.h"

#include "ColourFixtures.h"
#include "RasterStageRun.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "support/LogFixture.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace colour_stage_test;
using namespace raster_test;

constexpr int32_t width = 37;
constexpr int32_t lines = 4;

// The defaults let a case name only its leading values: {{cmyk_link()}} means one profile, intent
// 0, no tweaks, CMYK input and line mode.
struct Settings {
    Settings(std::vector<std::wstring> profiles_ = {}, int32_t intent_ = 0,
             std::wstring adjustment_ = L"", std::wstring black_adjustment_ = L"",
             bool rgb_ = false, bool line_mode_ = true)
        : profiles(std::move(profiles_)), intent(intent_), adjustment(std::move(adjustment_)),
          black_adjustment(std::move(black_adjustment_)), rgb(rgb_), line_mode(line_mode_) {}
    std::vector<std::wstring> profiles;
    int32_t intent;
    std::wstring adjustment;
    std::wstring black_adjustment;
    bool rgb;
    bool line_mode;
};

class ICCLinkProcessorTest : public ::testing::Test {
protected:
    ICCLinkProcessorTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        write_device_link(cmyk_link_, 4);
        write_device_link(rgb_link_, 3, 17);
        // The two tweaks move the middle point in opposite directions, by 50 and by -80, so a
        // stage that takes one for the other gives different samples.
        save_tweak(L"Lift", L"", 50);
        save_tweak(L"Darker black", L"", -80);
    }

    // Runs one job of messages through a stage set up with settings.
    static Messages run(const Settings& settings, std::vector<Message*> job) {
        StageRun<ICCLinkProcessor> run;
        // init runs on the test's own thread and throws there when a link cannot be used. Errors
        // that arise after start come back among the messages instead, where exception_text finds
        // them.
        run.stage().init(settings.profiles, settings.intent, settings.adjustment,
                         settings.black_adjustment, settings.rgb, settings.line_mode);
        run.start();
        run.put(std::move(job));
        return run.take_all();
    }

    // Puts the data messages, lines or frames, between one page's begin and end in the order
    // given. The page announces its own number of lines, however many data messages follow.
    static std::vector<Message*> framed(int32_t colour_model, std::vector<Message*> data,
                                        int32_t page_width = width) {
        std::vector<Message*> job{new JobBeginMessage(0, 1, L"job"),
                                  page_begin(page_width, lines, colour_model)};
        job.insert(job.end(), data.begin(), data.end());
        job.push_back(new PageEndMessage());
        job.push_back(new JobEndMessage(0, true));
        return job;
    }

    static int32_t colour_model_of(const Messages& out) {
        const auto pages = all_of<PageBeginMessage>(out);
        // Anything but exactly one page gives -1, so a lost or doubled page fails the comparison
        // instead of indexing an empty list.
        return pages.size() == 1 ? pages[0]->get_colour_space() : -1;
    }

    std::wstring cmyk_link() const { return test_support::wide(cmyk_link_); }
    std::wstring rgb_link() const { return test_support::wide(rgb_link_); }
    // The image through the CMYK link, pixel by pixel.
    Image linked(const Image& image) const {
        // Takes four-channel images of the shared width only: each row is 37 * 4 = 148 bytes, in
        // and out.
        return split(reference_8(cmyk_link_, joined(image), 4), size_t(width) * 4);
    }

    // Has to be declared before the two paths, which are initialised from it.
    test_support::ScopedProgramFolder folder_;
    std::filesystem::path cmyk_link_ = folder_ / "cmyk link.icc";
    std::filesystem::path rgb_link_ = folder_ / "rgb link.icc";
};

TEST_F(ICCLinkProcessorTest, LinesGoThroughTheDeviceLinkAsTheLibraryEvaluatesIt) {
    const Image image = test_image(width, lines, 4);
    // A short line gives 0 for its missing pixels, a long one is cut.
    Image given = image;
    // Row 1 keeps 20 of its 37 pixels, or 80 of 148 bytes.
    given[1].resize(20 * 4);
    // Row 2 grows by 8 bytes to 39 pixels, and the 2 extra ones must not show in the result.
    given[2].insert(given[2].end(), {1, 2, 3, 4, 5, 6, 7, 8});
    Image expected_input = image;
    // The zeros are put into the link's input, not its output: the 17 missing pixels must come out
    // as whatever the link makes of 0, 0, 0, 0.
    std::fill(expected_input[1].begin() + 20 * 4, expected_input[1].end(), 0);

    std::vector<Message*> data;
    for (const auto& row : given)
        data.push_back(line_of(row, RowForm::cmyk));
    Messages out = run({{cmyk_link()}}, framed(page_colour_cmyk, data));
    EXPECT_EQ(exception_text(out), L"");
    const Image rows = rows_of(out, RowForm::cmyk);
    EXPECT_EQ(rows, linked(expected_input));
    // Makes sure that the link changes the image, as otherwise unconverted rows would pass the
    // test.
    EXPECT_NE(rows, expected_input);
    EXPECT_EQ(colour_model_of(out), page_colour_cmyk);
}

TEST_F(ICCLinkProcessorTest, TheTweakGoesOverTheLinkedPixels) {
    const Image image = test_image(width, lines, 4);
    Messages out = run({{cmyk_link()}, 0, L"Lift"}, job_of(image, RowForm::cmyk, page_colour_cmyk));
    // The expected rows apply the link first and the tweak to its result, which fixes the order
    // the stage must keep.
    EXPECT_EQ(rows_of(out, RowForm::cmyk),
              split(tweaked_cmyk(L"Lift", joined(linked(image))), size_t(width) * 4));
}

TEST_F(ICCLinkProcessorTest, ColourModelsLeaveAsCMYKExceptGreyAndTheUnknown) {
    // in is the model the page arrives with and out the one it must leave with. RGB and CMYK pages
    // both leave as 4, while the other two get values of their own.
    const struct {
        int32_t in, out;
    } cases[] = {{page_colour_rgb, 4},
                 {page_colour_cmyk, 4},
                 {page_colour_plates, 8},
                 {page_colour_separated, 16}};
    const Image image = test_image(width, lines, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The rows have four channels in every case, even for the RGB page, because the rgb
        // setting stays false; only the page's colour model varies.
        Messages out = run({{cmyk_link()}}, job_of(image, RowForm::cmyk, c.in));
        EXPECT_EQ(colour_model_of(out), c.out);
        EXPECT_EQ(rows_of(out, RowForm::cmyk), linked(image))
            << "every page but a grey one is converted";
    }
}

TEST_F(ICCLinkProcessorTest, GreyPagesTakeOnlyTheBlackCurve) {
    const Image grey = test_image(width, lines, 1);
    const Image curved = split(tweaked_black(L"Darker black", joined(grey)), width);
    // Guards against a black curve without effect, which would make the cases with and without the
    // tweak look alike.
    ASSERT_NE(curved, grey);
    const struct {
        const char* name;
        bool line_mode;
        const wchar_t* black;
        Image expected;
    } cases[] = {
        {"lines, black tweak", true, L"Darker black", curved},
        {"lines, none", true, L"", grey},
        {"frame, black tweak", false, L"Darker black", curved},
        {"frame, none", false, L"", grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case also sets a link and the colour tweak, so the expected samples show that
        // neither touches a grey page.
        const Settings settings{{cmyk_link()}, 0, L"Lift", c.black, false, c.line_mode};
        if (c.line_mode) {
            Messages out = run(settings, job_of(grey, RowForm::single, page_colour_gray));
            EXPECT_EQ(rows_of(out, RowForm::single), c.expected);
            EXPECT_EQ(colour_model_of(out), page_colour_gray);
        } else {
            // Declared before out because the message points into it.
            auto frame = frame_of(grey, 1, false);
            Messages out = run(settings, framed(page_colour_gray, {frame->message()}));
            EXPECT_EQ(colour_model_of(out), page_colour_gray);
            out.clear(); // releases the frame
            EXPECT_EQ(plane_rows(*frame, 0, width), c.expected);
        }
    }
}

TEST_F(ICCLinkProcessorTest, WithoutALinkThePixelsStayButTheTweaksApply) {
    const Image image = test_image(width, lines, 4);
    const Image grey = test_image(width, lines, 1);
    const Image lifted = split(tweaked_cmyk(L"Lift", joined(image)), size_t(width) * 4);
    const Image curved = split(tweaked_black(L"Darker black", joined(grey)), width);
    const struct {
        const char* name;
        // Both cases lack a usable link, but an empty list still leads to the colour tweak while a
        // list holding one empty name does not.
        std::vector<std::wstring> profiles;
        Image cmyk_expected;
    } cases[] = {
        {"no profiles", {}, lifted},
        // One empty device-link name: the colour tweak is not even looked at.
        {"one empty name", {L""}, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same settings serve the colour page and the grey page, so the black curve is shown
        // to apply in both cases, even where the colour tweak does not.
        const Settings settings{c.profiles, 0, L"Lift", L"Darker black"};
        Messages colour = run(settings, job_of(image, RowForm::cmyk, page_colour_cmyk));
        EXPECT_EQ(rows_of(colour, RowForm::cmyk), c.cmyk_expected);
        Messages grey_out = run(settings, job_of(grey, RowForm::single, page_colour_gray));
        EXPECT_EQ(rows_of(grey_out, RowForm::single), curved);
    }
}

TEST_F(ICCLinkProcessorTest, FramesAreConvertedRowByRowAtTheirStride) {
    const Image image = test_image(width, lines, 4);
    auto interleaved = frame_of(image, 4, true);
    auto planar = frame_of(image, 4, false);
    // Each frame goes through a stage of its own, and out is destroyed at the end of each pass, so
    // the pixels are compared after the messages are gone.
    for (FrameFixture* frame : {interleaved.get(), planar.get()}) {
        Messages out = run({{cmyk_link()}, 0, L"Lift", L"", false, false},
                           framed(page_colour_cmyk, {frame->message()}));
        EXPECT_EQ(exception_text(out), L"");
        EXPECT_EQ(all_of<ImageFrameMessage>(out).size(), 1u);
    }
    const Image expected = split(tweaked_cmyk(L"Lift", joined(linked(image))), size_t(width) * 4);
    // plane_rows also checks the 3 gap bytes after each row, so this shows that the stage steps by
    // the stride of 151 and writes only the 148 bytes of pixels.
    EXPECT_EQ(plane_rows(*interleaved, 0, width * 4), expected);
    // The planar frame is woven back into pixels, so both layouts are held against the same
    // expected rows.
    EXPECT_EQ(interleave_planes({plane_rows(*planar, 0, width), plane_rows(*planar, 1, width),
                                 plane_rows(*planar, 2, width), plane_rows(*planar, 3, width)}),
              expected);
}

TEST_F(ICCLinkProcessorTest, RGBInputBecomesCMYKThroughAnRGBLink) {
    const Image rgb = test_image(width, lines, 3);
    // Three samples a pixel go in and four come out: a row of 111 bytes becomes one of 148.
    const Image expected = split(reference_8(rgb_link_, joined(rgb), 3), size_t(width) * 4);

    Messages by_lines =
        run({{rgb_link()}, 0, L"", L"", true}, job_of(rgb, RowForm::rgb, page_colour_rgb));
    EXPECT_EQ(colour_model_of(by_lines), page_colour_cmyk);
    for (auto* line : all_of<ImageLineMessage>(by_lines))
        EXPECT_EQ(line->get_format(), ImageData::format_cmyk);
    // Also catches lost lines, which the loop over the formats would not notice.
    EXPECT_EQ(rows_of(by_lines, RowForm::cmyk), expected);

    for (const bool interleaved : {true, false}) {
        SCOPED_TRACE(interleaved ? "interleaved frame" : "planar frame");
        // A row here has 111 bytes and a gap of 3, too little for 148 bytes of CMYK, so the result
        // has to arrive in another frame.
        auto frame = frame_of(rgb, 3, interleaved);
        Messages out = run({{rgb_link()}, 0, L"", L"", true, false},
                           framed(page_colour_rgb, {frame->message()}));
        // Asked while out still holds the new frame, so the source frame must have been released
        // by the stage itself.
        EXPECT_EQ(frame->released.wait(0), 0) << "the RGB frame went back to its producer";
        const auto frames = all_of<ImageFrameMessage>(out);
        // Must stop the test on a wrong count, because frames[0] is used from here on.
        ASSERT_EQ(frames.size(), 1u);
        const ImageFrameMessage::Layout& layout = frames[0]->get_layout();
        EXPECT_EQ(layout.pixels_per_line, width);
        EXPECT_EQ(layout.lines, lines);
        EXPECT_EQ(layout.planes, 4);
        EXPECT_EQ(layout.interleaved, interleaved);
        if (interleaved) {
            // The stage's frame has no gap between rows: its stride is 148 bytes interleaved, and
            // 37 in each plane otherwise.
            EXPECT_EQ(layout.line_stride, width * 4);
            // Read through the message, not through the fixture, since the new frame's memory is
            // not the fixture's. out must therefore stay alive until the comparison is done.
            EXPECT_EQ(frame_rows(*frames[0], 0, width * 4), expected);
        } else {
            EXPECT_EQ(layout.line_stride, width);
            EXPECT_EQ(interleave_planes(
                          {frame_rows(*frames[0], 0, width), frame_rows(*frames[0], 1, width),
                           frame_rows(*frames[0], 2, width), frame_rows(*frames[0], 3, width)}),
                      expected);
        }
    }
}

TEST_F(ICCLinkProcessorTest, RGBWithoutALinkBecomesItsComplement) {
    const Image rgb = {{0, 128, 255, 10, 20, 30}};
    StageRun<ICCLinkProcessor> run;
    // With no profiles and rgb set there is no link to turn three channels into four, so the stage
    // has to make the CMYK samples by itself.
    run.stage().init({}, 0, L"", L"", true, true);
    run.start();
    run.put(job_of(rgb, RowForm::rgb, page_colour_rgb));
    Messages out = run.take_all();
    // The two pixels give 255 - 0, 255 - 128, 255 - 255 and then 245, 235, 225, each followed by a
    // K of 0.
    EXPECT_EQ(rows_of(out, RowForm::cmyk), (Image{{255, 127, 0, 0, 245, 235, 225, 0}}));
}

TEST_F(ICCLinkProcessorTest, AProfileChainIsLinkedByTheEngineWhenTheStageStarts) {
    // Declared before the stage so that the factory and the journal are destroyed after it.
    ScopedComplementEngine engine;
    StageRun<ICCLinkProcessor> run;
    run.stage().init({L"Short Run Color", L"Bond Paper"}, 2, L"", L"", false, true);
    // Has to be read before start, after which the stage's thread may write to the journal.
    EXPECT_TRUE(engine.journal.links.empty()) << "the link is made on the stage's thread";
    run.start();
    run.put(job_of({{0, 1, 128, 255}}, RowForm::cmyk, page_colour_cmyk));
    Messages out = run.take_all();
    // take_all has returned by now, so the link request is in the journal. The count of 1 also
    // shows that the chain is linked once, and it guards the [0] accesses that follow.
    ASSERT_EQ(engine.journal.links.size(), 1u);
    EXPECT_EQ(engine.journal.links[0],
              (std::vector<std::wstring>{L"Short Run Color", L"Bond Paper"}));
    EXPECT_EQ(engine.journal.intents[0], 2);
    // The journal keeps StdPoG pointers, so the stage's address is converted to that base before
    // the two are compared.
    EXPECT_EQ(engine.journal.progress_stages[0], static_cast<StdPoG*>(&run.stage()));
    // 255 - 0, 255 - 1, 255 - 128 and 255 - 255: the pixel went through the engine's complement,
    // with all four channels converted.
    EXPECT_EQ(rows_of(out, RowForm::cmyk), (Image{{255, 254, 127, 0}}));
}

TEST_F(ICCLinkProcessorTest, FailuresInTheStageBodyEndItWithTheirText) {
    // The engine and both frames are declared ahead of the table, because its functions refer to
    // them and the stages use them.
    ScopedComplementEngine engine;
    auto overlapping = frame_of(test_image(width, lines, 4), 4, true);
    // A row needs 148 bytes and the stride is 147, so neighbouring rows would share one byte.
    overlapping->layout.line_stride = width * 4 - 1;
    auto missing_plane = frame_of(test_image(width, lines, 4), 4, false);
    // The planes are cleared before message() passes them on. The layout still asks for four
    // planes, but only three have memory.
    missing_plane->planes[3] = nullptr;
    // script sets the engine up and job makes the messages, both as functions, so that they run
    // when their case does and not while the table is built.
    const struct {
        const char* name;
        std::function<void()> script;
        Settings settings;
        std::function<std::vector<Message*>()> job;
        std::wstring error;
    } cases[] = {
        {"no link made",
         [&] { engine.journal.makes_links = false; },
         {{L"A", L"B"}},
         [] {
             return job_of({{1, 2, 3, 4}}, RowForm::cmyk, page_colour_cmyk);
         },
         get_text(186)},
        {"pixels refused",
         [&] { engine.journal.converts = false; },
         {{L"A", L"B"}},
         [] {
             return job_of({{1, 2, 3, 4}}, RowForm::cmyk, page_colour_cmyk);
         },
         get_text(189)},
        {"rows past the stride",
         [] {},
         {{cmyk_link()}, 0, L"", L"", false, false},
         [&] { return framed(page_colour_cmyk, {overlapping->message()}); },
         L"The frame's lines are longer than its line stride."},
        {"a plane missing",
         [] {},
         {{cmyk_link()}, 0, L"", L"", false, false},
         [&] { return framed(page_colour_cmyk, {missing_plane->message()}); },
         L"The frame lacks a plane its page's colours need."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns makes_links and converts back on and empties the lists before the case's script
        // runs. Otherwise the refused link of the first case would also stop the second, which has
        // to get as far as converting pixels.
        engine.journal = {};
        c.script();
        // init succeeds in every case here: the failure comes after start, and its text is taken
        // from the messages the stage sent.
        EXPECT_EQ(exception_text(run(c.settings, c.job())), c.error);
    }
    // The frame must be released even though the stage stopped without converting it, or its
    // producer would wait for it in vain.
    EXPECT_EQ(overlapping->released.wait(0), 0) << "a refused frame goes back to its producer";
}

TEST_F(ICCLinkProcessorTest, InitRefusesLinksItCannotUse) {
    // The inputs are the four a CMYK stage needs, so the six output channels are the reason left
    // for refusing the file. With 3 grid points a channel the grid has 81 nodes, where the default
    // 9 would give 6561.
    write_device_link(folder_ / "six inks.icc", 4, 3, 6);
    const struct {
        const char* name;
        Settings settings;
        bool engine_loads;
        std::wstring error;
    } cases[] = {
        {"missing file", {{test_support::wide(folder_ / "none.icc")}}, true, get_text(182)},
        {"CMYK link for RGB input", {{cmyk_link()}, 0, L"", L"", true}, true, get_text(183)},
        {"RGB link for CMYK input", {{rgb_link()}}, true, get_text(183)},
        {"six output channels",
         {{test_support::wide(folder_ / "six inks.icc")}},
         true,
         get_text(183)},
        {"engine not loaded", {{L"A", L"B"}}, false, get_text(185)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since whether the engine loads is fixed when the factory is
        // installed. It is declared before the stage, so it goes after it.
        ScopedComplementEngine engine(c.engine_loads);
        InterfacePtr<ICCLinkProcessor> stage(new HvObject<ICCLinkProcessor>(), false);
        try {
            // init is called directly, without a StageRun, because these errors are thrown to the
            // caller before a thread is started. The tweak names are left empty so that only the
            // links can fail.
            stage->init(c.settings.profiles, 0, L"", L"", c.settings.rgb, true);
            ADD_FAILURE() << "no error";
        } catch (const osl_runtime_error& e) {
            // The exact text tells a file that is missing from one with the wrong channels and
            // from an engine that did not load.
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST_F(ICCLinkProcessorTest, StrayMessagesAndAMissingDestinationTakeTheDefaultPaths) {
    auto frame = frame_of(test_image(width, lines, 4), 4, true);
    // A frame reaching a stage in line mode is no line to convert.
    Messages out = run({{cmyk_link()}}, framed(page_colour_cmyk, {frame->message()}));
    // The frame is not dropped in silence: it comes out once, inside the stage's unknown-message
    // report.
    ASSERT_EQ(all_of<UnknownMessageMessage>(out).size(), 1u);
    // Lets go of the report before the fixture's pixels are read.
    out.clear();
    // The pixels, and the gaps that plane_rows checks, must be as they were before the run.
    EXPECT_EQ(plane_rows(*frame, 0, width * 4), test_image(width, lines, 4));

    Messages stray =
        run({{cmyk_link()}, 0, L"", L"", false, false},
            framed(page_colour_cmyk, {line_of(test_image(width, 1, 4)[0], RowForm::cmyk)}));
    // The opposite mix-up: a line that reaches a stage in frame mode is reported in the same way
    // and must not also be passed on as a line.
    EXPECT_EQ(all_of<UnknownMessageMessage>(stray).size(), 1u);
    EXPECT_TRUE(all_of<ImageLineMessage>(stray).empty());

    // Wired as a pipeline wires it, the stage reports to its pipeline and
    // hands the converted lines to the next stage only.
    StageRun<ICCLinkProcessor> wired;
    wired.stage().init({cmyk_link()}, 0, L"", L"", false, true);
    wired.start(true, true);
    wired.put(job_of(test_image(width, lines, 4), RowForm::cmyk, page_colour_cmyk));
    Messages passed = wired.take_all();
    // Each of the 4 lines must reach the next stage, which makes the check for none at the
    // pipeline meaningful.
    EXPECT_EQ(all_of<ImageLineMessage>(passed).size(), size_t(lines));
    Messages reported;
    // The first message has to be fetched before back() can be looked at, hence the do loop. It
    // ends only at a DoneMessage, so the stage must have sent one; by then everything reported
    // before it has been collected.
    do
        reported.emplace_back(wired.pipeline().get());
    while (dynamic_cast<DoneMessage*>(reported.back().get()) == nullptr);
    EXPECT_TRUE(all_of<ImageLineMessage>(reported).empty())
        << "converted lines go to the next stage, not the pipeline";
}

} // namespace
