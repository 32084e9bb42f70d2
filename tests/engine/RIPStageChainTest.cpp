// The RIP stage chain: which raster stages a job's settings and its press's
// features append, in which order and with which roles; the link profiles;
// the missing conversion file; when pages are written as files; and the
// job description the page writer stores.

#include "ColourFixtures.h"
#include "colour/ColorTweakFolder.h"
#include "core/contract/HvPrinterFeatures.h"
#include "engine/StdRIPPipeLine.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFileReader.h"
#include "hvf/HVFWriter.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "hvf/TIFFFile.h"
#include "jobs/HvJobInfo.h"
#include "platform/Unicode.h"
#include "rip/raster/FrameBuffer.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinterType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using test_support::EngineFixture;
using test_support::FakePrinterType;
using test_support::FakePrinterTypes;

// The pipeline with the chain's parts opened for the tests.
class ChainPipeLine : public StdRIPPipeLine {
public:
    using StdRIPPipeLine::build_rip_chain;
    using StdRIPPipeLine::describe_job_for_hvf;
    using StdRIPPipeLine::get_link_profiles;
    using StdRIPPipeLine::needs_raster_stage;
    using StdRIPPipeLine::set_job;

    void set_direct(bool direct) { direct_ = direct; }
    // Both indexes count from 0 at the first appended stage and stay at -1 when no stage takes the
    // role. They are read after build_rip_chain and match positions in stage_classes: for
    // LowAntiAliasFilter, LinesToFramePoG, ICCLinkProcessor the frame index is 1.
    int32_t frame_index() const { return frame_index_; }
    int32_t printer_request_index() const { return printer_request_index_; }

    // The class of each stage, in chain order, as its code names it.
    std::vector<std::string> stage_classes() {
        // Before the pipeline starts the list holds just the stages build_rip_chain appended; once
        // started, the source stage comes first. Expected lists must allow for that difference.
        std::vector<std::string> names;
        for (int32_t i = 0; i < get_stage_count(); ++i) {
            InterfacePtr<IPoG> stage = get_stage(i);
            int status = 0;
            // Applying typeid to the dereferenced stage gives its dynamic class rather than the
            // interface. The demangled text is allocated with malloc, so the pointer releases it
            // with free, not delete.
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(typeid(*stage.get()).name(), nullptr, nullptr, &status),
                &std::free);
            std::string text = name.get();
            const std::string wrapper = "HvObject<";
            // Cuts the wrapper's prefix and its closing bracket, so that the tables can name the
            // plain class. "HvObject<MediumSharpener>" has 25 characters: the cut starts at 9 and
            // takes 25 - 9 - 1 = 15, leaving "MediumSharpener". A namespace inside the brackets
            // stays in the name.
            if (text.rfind(wrapper, 0) == 0)
                text = text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
            names.push_back(text);
        }
        return names;
    }
};

using Pipeline = InterfacePtr<HvObject<ChainPipeLine>>;

// Values for a job's rip_kind. The separated type in the link profile table is the literal 8,
// which has no name here.
constexpr int32_t grey = 1, rgb = 2, cmyk = 4;

// Holds one press, shared by the cases of a test, and two device links on disk. A feature set on
// the press lasts until it is set again, so loops over cases must reset what earlier cases
// changed, while each case takes a fresh job and pipeline.
class RIPStageChainTest : public EngineFixture {
protected:
    RIPStageChainTest() {
        // Line-by-line printing is the starting point; cases that need a press without it switch
        // it off themselves.
        press.set_feature(HvSupportsLineByLine, 1);
        // The number is the link's input count: four for the CMYK link, three for the RGB link.
        colour_stage_test::write_device_link(cmyk_link_file, 4);
        colour_stage_test::write_device_link(rgb_link_file, 3);
    }

    // A job of the simple press on its plain paper, whose basic colour path
    // links through a CMYK device link; checked out for the pipeline, and a
    // new one for each case, since every job stays in the list.
    JobCheckout chain_job(int32_t colour = cmyk) {
        JobCheckout job = checked_out_job(next_id++);
        JobSettings& s = job->settings;
        s.printer_type_name = L"Simple Press";
        s.media_type = L"NormalBond";
        // This field takes either the path of a link file, as here, or the name of a saved
        // adjustment, as the "Warm" case of the profile test does.
        s.cmyk_link = test_support::wide(cmyk_link_file);
        s.rgb_source = test_support::wide(rgb_link_file);
        job->rip_kind = colour;
        return job;
    }
    // Takes over the checkout, so a test must finish changing the job's settings before calling
    // this. The chain is not built yet: the caller asks for it, or just queries the pipeline.
    Pipeline pipeline_for(JobCheckout job) {
        Pipeline pipeline(new HvObject<ChainPipeLine>(), false);
        pipeline->set_job(std::move(job));
        return pipeline;
    }
    // The conversion file of the simple press for its Bond media class: a
    // link with three inputs, which serves as separation profile and as RGB
    // conversion alike.
    std::filesystem::path install_conversion_file() {
        // The name joins the press name without its space and the media class, not the medium: a
        // job on NormalBond looks for SimplePress_Bond. The error text for a missing file names
        // the same press and class.
        const auto file = folders.colour("Conversions") / "SimplePress_Bond";
        colour_stage_test::write_device_link(file, 3);
        return file;
    }
    std::wstring missing_conversion_text() { return format_text2(469, L"Simple Press", L"Bond"); }

    int32_t next_id = 1;
    FakePrinterTypes types;
    // A reference into types, so types must be declared before it. In the same way temp must
    // precede the two link paths, which are built from its folder; members are initialised in the
    // order of declaration.
    FakePrinterType& press = types.add(test_support::make_simple_press());
    test_support::TempFolder temp;
    const std::filesystem::path cmyk_link_file = temp.path() / "cmyk link.icc";
    const std::filesystem::path rgb_link_file = temp.path() / "rgb link.icc";
};

// The chain for each mix of settings and press features: its stage classes
// in order, and which of them holds the frame and asks for the printer.
TEST_F(RIPStageChainTest, StagesFollowTheSettingsAndThePressFeatures) {
    // How the pages reach the chain, as passed to build_rip_chain: lines gives false and no
    // buffer, frames gives true and no buffer, frame_buffer gives false and a FrameBuffer.
    enum Path { lines, frames, frame_buffer };
    struct Case {
        const char* name;
        Path path;
        bool separations;
        // Changes the job's settings and the shared press just before the chain is built.
        std::function<void(JobSettings&, FakePrinterType&)> set;
        std::vector<std::string> stages;
        int32_t frame_index;
        int32_t printer_request_index;
    };
    const auto none = [](JobSettings&, FakePrinterType&) {};
    const Case cases[] = {
        {"lines, nothing asked", lines, false, none, {}, -1, -1},
        {"lines, sharpening 2 on a press of the server's sharpening",
         lines,
         false,
         [](JobSettings& s, FakePrinterType&) { s.sharpness = 2; },
         {"MediumSharpener"},
         -1,
         -1},
        {"lines, sharpening 3 on a press of the server's sharpening",
         lines,
         false,
         [](JobSettings& s, FakePrinterType&) { s.sharpness = 3; },
         {"HighSharpener"},
         -1,
         -1},
        {"the press's own softener for level 1",
         lines,
         false,
         [](JobSettings& s, FakePrinterType& t) {
             // With HvDefaultSharpening at 1 the press's own algorithm number picks the filter.
             // The sharpness is left at its default, which selects the low algorithm; under the
             // server's sharpening that same default adds no stage, as the first case shows.
             t.set_feature(HvDefaultSharpening, 1);
             t.set_feature(HvLowSharpenAlgorithm, 1);
         },
         {"HighSoftener3x3"},
         -1,
         -1},
        {"the press's own blur for level 2",
         lines,
         false,
         [](JobSettings& s, FakePrinterType& t) {
             // Level 2 reads the medium algorithm, where 6 gives the strong blur. The low
             // algorithm is still 1 from the case before, so a chain that read the wrong level
             // would show HighSoftener3x3 instead.
             s.sharpness = 2;
             t.set_feature(HvDefaultSharpening, 1);
             t.set_feature(HvMediumSharpenAlgorithm, 6);
         },
         {"StrongBlur3x3"},
         -1,
         -1},
        {"an algorithm 7 from the press: no filter",
         lines,
         false,
         [](JobSettings& s, FakePrinterType& t) {
             // An algorithm number without a filter leaves the chain empty and is not an error.
             s.sharpness = 3;
             t.set_feature(HvDefaultSharpening, 1);
             t.set_feature(HvHighSharpenAlgorithm, 7);
         },
         {},
         -1,
         -1},
        {"frames without reduction or separations", frames, false, none, {}, -1, -1},
        {"frames reduced, then collected for the link",
         frames,
         true,
         [](JobSettings& s, FakePrinterType&) {
             // The reducing filter hands on lines, so LinesToFramePoG must gather them into a
             // frame before the link stage; it holds the frame, hence index 1. With recombining
             // off, ICCLinkProcessor takes the place of FrameModeSepsProcessor.
             s.anti_aliasing = 2;
             s.recombine_separations = false;
         },
         {"LowAntiAliasFilter", "LinesToFramePoG", "ICCLinkProcessor"},
         1,
         -1},
        {"frames reduced without separations: no link",
         frame_buffer,
         false,
         [](JobSettings& s, FakePrinterType&) { s.anti_aliasing = 3; },
         {"HighAntiAliasFilter", "LinesToFramePoG"},
         1,
         -1},
        {"frames of plates reduced and recombined",
         frames,
         true,
         [](JobSettings& s, FakePrinterType&) { s.anti_aliasing = 3; },
         {"HighAntiAliasFilter", "FrameModeSepsProcessor"},
         1,
         -1},
        {"frames of plates recombined as they come",
         frame_buffer,
         true,
         none,
         {"FrameModeSepsProcessor"},
         0,
         -1},
        {"frames of plates without a colour link: the link stage all the same",
         frames,
         true,
         [](JobSettings& s, FakePrinterType&) {
             // In the frame path the link stage depends on recombining being off, not on the
             // colour mode. The separated line path differs: there colour mode 1 drops
             // ICCLinkProcessor, as a later case shows.
             s.recombine_separations = false;
             s.colour_mode = 1;
         },
         {"ICCLinkProcessor"},
         -1,
         -1},
        {"separated lines through page files",
         lines,
         true,
         none,
         {"HVFWriter", "HVFSepsReader", "ICCLinkProcessor", "SeparationsProcessor"},
         -1,
         0},
        {"separated lines without a colour link",
         lines,
         true,
         [](JobSettings& s, FakePrinterType&) { s.colour_mode = 1; },
         {"HVFWriter", "HVFSepsReader", "SeparationsProcessor"},
         -1,
         0},
        {"grey adjustment and preview after the filter",
         lines,
         false,
         [](JobSettings& s, FakePrinterType&) {
             // Three independent settings at once, to fix their order: the filter first, then the
             // grey adjustment, and the preview writer last, so that the preview is made from the
             // adjusted lines.
             s.sharpness = 2;
             s.gray_adjustment = L"Warm K";
             s.create_preview = true;
         },
         {"MediumSharpener", "GrayScaleAdjustmentProcessor", "ImagePyramidWriter"},
         -1,
         -1},
        {"a preview for a job held for it",
         frames,
         false,
         [](JobSettings& s, FakePrinterType&) { s.hold_for_preview = true; },
         {"ImagePyramidWriter"},
         -1,
         -1},
    };
    // The cases with separations need this file even for a CMYK job with its own link; without it
    // build_rip_chain throws text 469.
    install_conversion_file();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the switch to the press's own algorithms left by an earlier case. The algorithm
        // numbers themselves may stay: the grey adjustment case runs with the medium one still at
        // 6 and yet gets MediumSharpener.
        press.set_feature(HvDefaultSharpening, 0);
        JobCheckout job = chain_job();
        c.set(job->settings, press);
        Pipeline pipeline = pipeline_for(std::move(job));
        // Separations and the way pages arrive are separate arguments, so each path can be tried
        // with plates and without. The frame buffer is passed for the frame_buffer path alone.
        pipeline->build_rip_chain(c.separations, c.path == frames,
                                  c.path == frame_buffer ? std::make_shared<FrameBuffer>(64)
                                                         : nullptr);
        EXPECT_EQ(pipeline->stage_classes(), c.stages);
        EXPECT_EQ(pipeline->frame_index(), c.frame_index);
        EXPECT_EQ(pipeline->printer_request_index(), c.printer_request_index);
    }
}

// A job that no interpreter renders gets the line chain right after its
// source when its pipeline starts.
TEST_F(RIPStageChainTest, AJobNoInterpreterRendersGetsTheLineChainAfterItsSource) {
    // Declared first because the stage's script holds it by reference; it must outlive the input
    // type, the pipeline and the run.
    test_support::Gate gate;
    const test_support::ScriptedRIPType input{
        L"Scripted Input", [&gate] {
            // The source stage stops at the gate, which keeps the pipeline running, with its chain
            // in place, while the test looks at it.
            return test_support::scripted_stage(test_support::scripts::block_until_released(gate));
        }};
    JobCheckout job = chain_job();
    // Selects the scripted input registered above as the job's source, in place of an interpreter.
    job->rip_type_name = L"Scripted Input";
    job->set_state(job_state::waiting_to_rip);
    job->settings.sharpness = 2;
    job->settings.create_preview = true;
    Pipeline pipeline(new HvObject<ChainPipeLine>(), false);
    test_support::PipelineRun run;
    ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
    // Once the source has reached the gate the pipeline has started, so the stage list can be read
    // without racing the start.
    ASSERT_TRUE(gate.wait_entered());
    // Unlike the chains built directly, this list begins with the source; the filter and the
    // preview writer follow in the usual order.
    EXPECT_EQ(pipeline->stage_classes(),
              (std::vector<std::string>{"test_support::ScriptedStage", "MediumSharpener",
                                        "ImagePyramidWriter"}));
    // Cancelling comes before the release, so the source wakes into a run that is already
    // cancelled. Waiting for the end then keeps the gate and the run alive until the pipeline has
    // finished with them.
    pipeline->cancel();
    gate.release();
    ASSERT_TRUE(run.wait_for_end());
}

// An RGB job of the basic colour path without an RGB source goes through the
// press's conversion file: an RGB conversion among the separation stages, a
// link taking RGB in the frame path; without the file the chain fails with
// text 469 for the press and the media class.
TEST_F(RIPStageChainTest, AnRGBJobWithoutSourceNeedsTheConversionFile) {
    // Clearing the RGB source takes away the link the basic path would use, which leaves the
    // press's conversion file as the way to convert. Each call makes a new job and pipeline.
    const auto rgb_without_source = [this] {
        JobCheckout job = chain_job(rgb);
        job->settings.rgb_source.clear();
        return pipeline_for(std::move(job));
    };
    for (const bool separations : {true, false}) {
        SCOPED_TRACE(separations ? "separated lines" : "frames of plates");
        Pipeline pipeline = rgb_without_source();
        try {
            // Both rounds ask for separations; the loop variable only chooses between lines and
            // frames. Reaching the next line means that nothing was thrown, which is recorded as a
            // failure.
            pipeline->build_rip_chain(true, !separations, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), missing_conversion_text());
        }
    }

    // Installed only now, since the first half of the test depends on the file being absent.
    const auto file = install_conversion_file();
    {
        Pipeline pipeline = rgb_without_source();
        // The RGB converter stands where ICCLinkProcessor stands for a CMYK job: after the pages
        // are read back and before the separations are processed.
        pipeline->build_rip_chain(true, false, nullptr);
        EXPECT_EQ(pipeline->stage_classes(),
                  (std::vector<std::string>{"HVFWriter", "HVFSepsReader", "RGBConverterPog",
                                            "SeparationsProcessor"}));
    }
    Pipeline pipeline = rgb_without_source();
    std::vector<std::wstring> profiles;
    // The outputs start with values the call must replace, so the checks below prove that it
    // writes them.
    int32_t option = -1;
    std::wstring adjustment = L"untouched";
    bool rgb_flag = false;
    EXPECT_TRUE(pipeline->get_link_profiles(profiles, option, adjustment, rgb_flag));
    ASSERT_EQ(profiles.size(), 1u);
    // Compares the files on disk, not the spelling of the paths, which may differ for the same
    // file.
    EXPECT_TRUE(std::filesystem::equivalent(platform::to_utf8(profiles[0]), file));
    // The flag marks the conversion file standing in for a missing RGB source. A job with its own
    // RGB link gets false, as the profile table checks.
    EXPECT_TRUE(rgb_flag);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(adjustment, L"");
}

// The jobs here are CMYK and have their link, yet both paths fail: separated pages need the
// conversion file as separation profile, whatever link converts the process colours.
TEST_F(RIPStageChainTest, SeparatedPagesNeedTheConversionFileOfTheirMediaClass) {
    for (const bool frames : {false, true}) {
        SCOPED_TRACE(frames ? "frames of plates" : "separated lines");
        Pipeline pipeline = pipeline_for(chain_job());
        try {
            pipeline->build_rip_chain(true, frames, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), missing_conversion_text());
        }
    }
}

// The link's profiles by colour mode and colour type.
TEST_F(RIPStageChainTest, LinkProfilesByColourModeAndColourType) {
    // An adjustment that carries the CMYK link as its profile. A job naming "Warm" as its link
    // should therefore get that profile back, along with the path of the adjustment itself.
    colour_stage_test::save_tweak(L"Warm", test_support::wide(cmyk_link_file), 5);
    std::wstring warm_path;
    get_color_tweak_folder(warm_path);
    warm_path += L"/Warm";
    struct Case {
        const char* name;
        int32_t mode;
        int32_t colour;
        std::function<void(JobSettings&)> set;
        bool result;
        std::vector<std::wstring> profiles;
        // The rendering intent in advanced mode; 0 in the other cases.
        int32_t option;
        std::wstring adjustment;
    };
    const std::wstring cmyk_link = test_support::wide(cmyk_link_file);
    const std::wstring rgb_link = test_support::wide(rgb_link_file);
    const auto none = [](JobSettings&) {};
    const Case cases[] = {
        {"no colour link", 1, cmyk, none, false, {}, 0, L""},
        {"an unknown mode", 4, cmyk, none, false, {}, 0, L""},
        {"basic, CMYK", basic_colour_mode, cmyk, none, true, {cmyk_link}, 0, L""},
        {"basic, separated", basic_colour_mode, 8, none, true, {cmyk_link}, 0, L""},
        {"basic, RGB", basic_colour_mode, rgb, none, true, {rgb_link}, 0, L""},
        {"basic, grey", basic_colour_mode, grey, none, false, {}, 0, L""},
        {"basic, CMYK without a link",
         basic_colour_mode,
         cmyk,
         [](JobSettings& s) { s.cmyk_link.clear(); },
         false,
         {},
         0,
         L""},
        {"basic, an adjustment in place of the link: its profile and its path",
         basic_colour_mode,
         cmyk,
         [](JobSettings& s) { s.cmyk_link = L"Warm"; },
         true,
         {cmyk_link},
         0,
         warm_path},
        {"advanced, the job's chain and intent",
         advanced_colour_mode,
         cmyk,
         [](JobSettings& s) {
             // Advanced mode returns the source before the destination, with the intent as option,
             // and ignores the CMYK link that chain_job has set. The two names are passed on as
             // they stand and need not exist as files.
             s.cmyk_source = L"Source";
             s.destination_profile = L"Paper";
             s.rendering_intent = 2;
         },
         true,
         {L"Source", L"Paper"},
         2,
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobCheckout job = chain_job(c.colour);
        job->settings.colour_mode = c.mode;
        c.set(job->settings);
        Pipeline pipeline = pipeline_for(std::move(job));
        // Each output starts out stale, the flag as true, because the call must reset them even
        // when it returns false: a job without a link has to end with no profiles, option 0 and an
        // empty adjustment.
        std::vector<std::wstring> profiles = {L"stale"};
        int32_t option = -1;
        std::wstring adjustment = L"stale";
        bool rgb_flag = true;
        EXPECT_EQ(pipeline->get_link_profiles(profiles, option, adjustment, rgb_flag), c.result);
        EXPECT_EQ(profiles, c.profiles);
        EXPECT_EQ(option, c.option);
        EXPECT_EQ(adjustment, c.adjustment);
        EXPECT_FALSE(rgb_flag);
    }
}

// The frame-mode separations stage converts the process colours through the
// job's engine link, built when the stage starts; its set-up reads only the
// separation profile.
TEST_F(RIPStageChainTest, AnAdvancedColourPathSeparatesFramesThroughTheEngine) {
    install_conversion_file();
    // Stands in for the colour engine and records the links it is asked to build, which the last
    // check reads.
    colour_stage_test::ScopedComplementEngine engine;
    for (const bool recombined : {true, false}) {
        SCOPED_TRACE(recombined ? "recombined" : "linked");
        JobCheckout job = chain_job();
        JobSettings& s = job->settings;
        s.colour_mode = advanced_colour_mode;
        s.recombine_separations = recombined;
        // No such profile files exist here, so building the chain must not try to open them.
        s.cmyk_source = L"Source";
        s.destination_profile = L"Paper";
        Pipeline pipeline = pipeline_for(std::move(job));
        pipeline->build_rip_chain(true, true, nullptr);
        EXPECT_EQ(
            pipeline->stage_classes(),
            (std::vector<std::string>{recombined ? "FrameModeSepsProcessor" : "ICCLinkProcessor"}));
    }
    // Checked after both rounds, so the journal covers the recombined chain and the linked one.
    EXPECT_TRUE(engine.journal.links.empty()) << "no link is built before the stages start";
}

// When the pages are written as files rather than printed as they are made.
TEST_F(RIPStageChainTest, PagesAreWrittenAsFilesWhenThePressOrTheJobAsksForThem) {
    struct Case {
        const char* name;
        // Handed to needs_raster_stage: true for pages that come as whole frames, false for lines.
        // It decides whether a press without line printing needs files: lines do, frames do not.
        bool direct;
        std::map<int32_t, int32_t> features; // over line-by-line printing
        std::function<void(JobSettings&)> set;
        bool expected;
    };
    const auto none = [](JobSettings&) {};
    const Case cases[] = {
        {"printed as made", true, {}, none, false},
        {"lines printed as made", false, {}, none, false},
        {"a press that takes page files only", true, {{HvRequiresHvPage, 1}}, none, true},
        {"lines to a press without line printing", false, {{HvSupportsLineByLine, 0}}, none, true},
        {"frames to a press without line printing", true, {{HvSupportsLineByLine, 0}}, none, false},
        {"two copies on a press that makes one",
         true,
         {},
         [](JobSettings& s) { s.copies = 2; },
         true},
        {"two copies on a press that makes them",
         true,
         {{HvDoesMultipleCopies, 1}},
         [](JobSettings& s) { s.copies = 2; },
         false},
        {"pages kept", true, {}, [](JobSettings& s) { s.keep_ripped = true; }, true},
        {"RIP only", true, {}, [](JobSettings& s) { s.rip_only = true; }, true},
        {"held for preview", true, {}, [](JobSettings& s) { s.hold_for_preview = true; }, true},
        {"add-on proofing", true, {}, [](JobSettings& s) { s.varl_proof = true; }, true},
        {"the manual feed", true, {}, [](JobSettings& s) { s.input_slot = L"ManualFeed"; }, true},
        {"a job archive", true, {}, [](JobSettings& s) { s.create_archive = true; }, true},
        {"a printer type that is not loaded",
         true,
         {},
         [](JobSettings& s) { s.printer_type_name = L"Gone Press"; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the features the cases change, before this case's own values go on top.
        // Otherwise HvRequiresHvPage, set by the third case, would still be 1 for the frames case
        // two further on and turn its false into true.
        press.set_feature(HvRequiresHvPage, 0);
        press.set_feature(HvDoesMultipleCopies, 0);
        press.set_feature(HvSupportsLineByLine, 1);
        for (const auto& [id, value] : c.features)
            press.set_feature(id, value);
        JobCheckout job = chain_job();
        c.set(job->settings);
        // The answer comes from the job and the press alone; no chain has been built.
        EXPECT_EQ(pipeline_for(std::move(job))->needs_raster_stage(c.direct), c.expected);
    }
}

// The page writer stores the whole settings record and the copies in every
// page file, and the colour text, the press and the media in the first.
TEST_F(RIPStageChainTest, ThePageWriterStoresTheJobsDescription) {
    struct Case {
        const char* name;
        int32_t colour;
        std::wstring colour_text;
    };
    const Case cases[] = {
        {"a colour job: its colour path", cmyk, L"The link"},
        {"a grey job: its adjustment", grey, L"Warm K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TempFolder out;
        JobCheckout held = chain_job(c.colour);
        // These references are taken before the checkout moves into the pipeline and are used
        // after it, so the pipeline must live until the page run is done.
        Job& job = *held;
        JobSettings& s = job.settings;
        s.copies = 3;
        // Both texts are set in both cases, so the colour type alone decides which one the page
        // file shows. The grey text drops its folder: "Adjustments/Warm K" is stored as "Warm K".
        s.cmyk_link_description = L"The link";
        s.gray_adjustment = L"Adjustments/Warm K";
        Pipeline pipeline = pipeline_for(std::move(held));

        InterfacePtr<HvObject<HVFWriter>> writer(new HvObject<HVFWriter>(), false);
        writer->init(HvJobInfo::create(job).get(), test_support::wide(out.path()), false, false);
        // The description must reach the writer before the messages run, because it is stored in
        // the page files written during the run.
        pipeline->describe_job_for_hvf(*writer.get(), s);
        hvf_test::StageRun run;
        // The smallest complete job: one page with one line of two grey values, closed by the ends
        // of page and job. The colour case feeds the same grey line, so its colour text comes from
        // the job and not from the page.
        run.feed(new JobBeginMessage(1, job.id, L"job"));
        run.feed(hvf_test::page_begin(2, 1, 300.0, 1, 1));
        run.feed(hvf_test::gray_line({0, 0}));
        run.feed(new PageEndMessage(1));
        run.feed(new JobEndMessage(1, true));
        run.run(*writer.get());
        ASSERT_EQ(run.failure(), L"");

        std::string name = std::to_string(job.id);
        // Pads the job number to eight digits: job 1 becomes "00000001" and its first page
        // "00000001 001.hvf". The ids count up from 1, so the pad length cannot go below zero.
        name.insert(0, 8 - name.size(), '0');
        const std::wstring file = test_support::wide(out.path() / (name + " 001.hvf"));
        {
            // The inner scope closes the file before HVFFileReader opens it again.
            TIFFFile tiff;
            tiff.open(file, false, true);
            uint16_t copies = 0;
            ASSERT_TRUE(tiff.get_short_tag(0, 32768, 1, &copies));
            EXPECT_EQ(copies, 3);
        }
        HVFFileReader reader(file);
        EXPECT_EQ(reader.get_text(32770), c.colour_text);
        EXPECT_EQ(reader.get_text(32771), L"Simple Press");
        EXPECT_EQ(reader.get_text(32772), L"NormalBond");
        std::vector<uint8_t> block;
        reader.get_settings_block(block);
        ASSERT_GE(block.size(), 4u);
        // MemArchive takes over the array it reads from, so the bytes are copied out of the
        // vector, which keeps its own storage.
        MemArchive::Block bytes(new uint8_t[block.size()]);
        std::copy(block.begin(), block.end(), bytes.get());
        MemArchive archive(std::move(bytes), uint32_t(block.size()));
        JobSettings read;
        read.read(archive);
        EXPECT_EQ(read.media_type, L"NormalBond");
        EXPECT_EQ(read.copies, 3);
        // The settings record keeps the adjustment with its folder, unlike the short form in the
        // text tag, so the original choice can be restored from the page file.
        EXPECT_EQ(read.gray_adjustment, L"Adjustments/Warm K");
    }
}

} // namespace
