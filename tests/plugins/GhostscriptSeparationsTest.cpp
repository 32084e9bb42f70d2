// Separations through the Ghostscript interpreter plug-in: a job whose first
// page uses spot colours comes to the host as a plate for each colourant,
// process colours first, each plate as Ghostscript's own separation device
// (tiffsep) draws it from the same file; what the host was given of the
// first run is not given twice; jobs without spots stay composite.

#include "InstalledInterpreter.h"
#include "InterpreterFakes.h"

#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/TiffImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace interpreter_test;

constexpr double page_points = 100;
constexpr double resolution = 144;
constexpr int page_pixels = 200;

// Two spots on process cyan: Reflex Blue knocks out, Warm Red overprints,
// and a DeviceN patch of both.
constexpr char two_spots[] =
    "0.4 0 0 0 setcmykcolor 0 0 100 100 rectfill\n"
    "[/Separation (Reflex Blue) /DeviceCMYK { dup 0.9 mul exch 0.4 mul 0 0 4 -1 roll pop 0.1 }] "
    "setcolorspace\n"
    "1 setcolor 10 10 30 30 rectfill\n"
    "[/Separation (Warm Red) /DeviceCMYK { 0 exch dup 0.75 mul exch 0.9 mul 0 }] setcolorspace\n"
    "true setoverprint 0.5 setcolor 50 50 40 40 rectfill false setoverprint\n"
    "[/DeviceN [(Reflex Blue) (Warm Red)] /DeviceCMYK { pop pop 0 0 0 0.5 }] setcolorspace\n"
    "0.2 0.8 setcolor 60 5 30 20 rectfill\n";

const std::vector<std::string> two_spot_colourants = {"Cyan",  "Magenta",     "Yellow",
                                                      "Black", "Reflex Blue", "Warm Red"};

class GhostscriptSeparationsTest : public ::testing::Test {
protected:
    GhostscriptSeparationsTest() {
        page_device->width = page_points;
        page_device->height = page_points;
        page_device->resolution = resolution;
    }
    bool initialize() {
        return rip && rip->Initialize(1, memory.get(), nullptr, text.get(), command.get());
    }
    void run_job(const std::string& postscript) {
        ASSERT_TRUE(rip->StartJob(page_device.get(), 2, output.get(), page_setup.get(),
                                  colour.get(), nullptr));
        EXPECT_TRUE(rip->Execute(postscript.data(), int32_t(postscript.size())));
        EXPECT_TRUE(rip->EndJob());
    }
    // Ghostscript's own plates of the file, as ink, by colourant name.
    std::vector<std::vector<uint8_t>> ghostscripts_plates(const std::string& postscript,
                                                          const std::vector<std::string>& names) {
        const fs::path file = program / "spots.ps", plates = program / "gs.tif";
        test_support::write_file(file, postscript);
        EXPECT_EQ(test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                             "-sDEVICE=tiffsep", "-sCompression=none", "-r144",
                                             "-dDEVICEWIDTHPOINTS=100", "-dDEVICEHEIGHTPOINTS=100",
                                             "-dFIXEDMEDIA", "-sOutputFile=" + plates.string(),
                                             file.string()}),
                  0);
        std::vector<std::vector<uint8_t>> inks;
        for (const std::string& name : names) {
            const test_support::TiffImage plate =
                test_support::read_tiff(program / ("gs(" + name + ").tif"));
            EXPECT_EQ(plate.width, uint32_t(page_pixels)) << name;
            std::vector<uint8_t> ink = plate.pixels;
            // tiffsep stores a plate as a grey picture of it: full ink is black.
            if (plate.photometric == PHOTOMETRIC_MINISBLACK)
                for (uint8_t& v : ink)
                    v = uint8_t(255 - v);
            inks.push_back(std::move(ink));
        }
        return inks;
    }

    InstalledInterpreter installed;
    const test_support::ScopedProgramFolder& program = installed.program;
    InterfacePtr<IHvPostScriptRIP>& rip = installed.rip;
    InterfacePtr<HvObject<FakeMemory>> memory = make<FakeMemory>();
    InterfacePtr<HvObject<CollectingTextOut>> text = make<CollectingTextOut>();
    InterfacePtr<HvObject<StartupCommand>> command = make<StartupCommand>();
    InterfacePtr<HvObject<JobPageDevice>> page_device = make<JobPageDevice>();
    InterfacePtr<HvObject<RecordingOutput>> output = make<RecordingOutput>();
    InterfacePtr<HvObject<CountingPageSetup>> page_setup = make<CountingPageSetup>();
    InterfacePtr<HvObject<InvertingColour>> colour = make<InvertingColour>();
};

class SpotPlatesTest : public GhostscriptSeparationsTest,
                       public ::testing::WithParamInterface<bool> {};

TEST_P(SpotPlatesTest, EachPlateIsGhostscriptsOwnSeparation) {
    memory->frame_answer = GetParam();
    colour->changes = true;
    ASSERT_TRUE(initialize());
    const std::string job = std::string(two_spots) + "showpage\n";
    run_job(job);

    ASSERT_EQ(output->pages.size(), 1u) << text->text();
    const ReceivedPage& page = output->pages[0];
    EXPECT_EQ(page.colour_model, 2);
    EXPECT_EQ(page.frame_mode, GetParam());
    EXPECT_TRUE(page.separations_requested);
    ASSERT_EQ(page.colourants, two_spot_colourants);
    ASSERT_EQ(page.width, page_pixels);
    ASSERT_EQ(page.height, page_pixels);
    EXPECT_EQ(colour->pixels, 0) << "plates are not colour converted";
    EXPECT_EQ(text->text(), "");

    const std::vector<std::vector<uint8_t>> expected =
        ghostscripts_plates(job, two_spot_colourants);
    for (size_t plate = 0; plate < expected.size(); ++plate) {
        SCOPED_TRACE(two_spot_colourants[plate]);
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < expected[plate].size(); ++i)
            if (page.plates[plate][i] != expected[plate][i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "first at " << first % page_pixels << ", "
                                 << first / page_pixels << ": got "
                                 << int(page.plates[plate][first]) << ", expected "
                                 << int(expected[plate][first]);
    }
    // The overprinted spot left the process cyan under it.
    const int x = 140, y = 200 - 140;
    EXPECT_EQ(page.plate_at(0, x, y), 102);
    EXPECT_EQ(page.plate_at(5, x, y), 127);
}

INSTANTIATE_TEST_SUITE_P(BandsAndFrames, SpotPlatesTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "frames" : "bands");
});

// The first run's text, log and first page marks reached the host before
// the job was drawn again: the host has each once, and every later page of
// the job is separations too.
TEST_F(GhostscriptSeparationsTest, DrawnAgainTheHostGetsEachTextAndMarkOnce) {
    ASSERT_TRUE(initialize());
    page_setup->marks = "0 0 0 1 setcmykcolor 0 0 5 5 rectfill\n";
    run_job("(before) print flush (%stderr) (w) file dup (logged) writestring flushfile\n" +
            std::string(two_spots) +
            "showpage (between) print flush 0 1 0 0 setcmykcolor 0 0 10 10 rectfill showpage "
            "(after) print flush\n");

    EXPECT_EQ(text->text(), "beforebetweenafter");
    EXPECT_EQ(text->log(), "logged");
    EXPECT_EQ(page_setup->pages, 2);
    ASSERT_EQ(output->pages.size(), 2u);
    EXPECT_EQ(output->pages[0].plate_at(3, 2, 197), 255) << "the first page's marks";
    EXPECT_EQ(output->pages[1].colour_model, 2);
    EXPECT_EQ(output->pages[1].colourants.size(), 6u) << "the device keeps the job's colourants";
    EXPECT_EQ(output->pages[1].plate_at(1, 15, 185), 255) << "the second page's magenta";
    EXPECT_EQ(output->pages[1].plate_at(4, 30, 170), 0) << "no spot on it";

    // The next job without spots is composite again.
    output->pages.clear();
    run_job("0 0 0 1 setcmykcolor 0 0 10 10 rectfill showpage\n");
    ASSERT_EQ(output->pages.size(), 1u);
    EXPECT_EQ(output->pages[0].colour_model, 0);
    EXPECT_FALSE(output->pages[0].separations_requested);
}

// Which jobs are drawn as separations: the first page decides, or the
// job's comments declaring its spot colours ahead of its pages.
TEST_F(GhostscriptSeparationsTest,
       AFirstPageWithSpotsOrAskingForSeparationsOrDeclaredSpotsMakePlates) {
    ASSERT_TRUE(initialize());
    struct Case {
        const char* name;
        std::string postscript;
        int32_t first_model;
    } cases[] = {
        {"process colours only", "0 1 0 0 setcmykcolor 0 0 10 10 rectfill showpage\n", 0},
        {"a Separation of a process colour",
         "[/Separation /Magenta /DeviceCMYK { 0 exch 0 0 }] setcolorspace 1 setcolor 0 0 10 10 "
         "rectfill showpage\n",
         0},
        {"the All colourant",
         "[/Separation /All /DeviceCMYK { dup dup dup }] setcolorspace 1 setcolor 0 0 10 10 "
         "rectfill showpage\n",
         0},
        {"a spot on the second page only", "showpage\n" + std::string(two_spots) + "showpage\n", 0},
        {"a spot on the second page only, declared",
         "%!PS-Adobe-3.0\n%%DocumentCustomColors: (Reflex Blue) (Warm "
         "Red)\n%%EndComments\nshowpage\n" +
             std::string(two_spots) + "showpage\n",
         2},
        {"declared on the comment's continuation",
         "%!PS-Adobe-3.0\n%%DocumentCustomColors:\n%%+ (Warm Red)\n%%EndComments\n"
         "0 1 0 0 setcmykcolor 0 0 10 10 rectfill showpage\n",
         2},
        {"left to the trailer, which has not come",
         "%!PS-Adobe-3.0\n%%DocumentCustomColors: (atend)\n%%EndComments\nshowpage\n" +
             std::string(two_spots) + "showpage\n",
         0},
        {"a spot in an Indexed space",
         "[/Indexed [/Separation (Gold) /DeviceCMYK { 0 exch dup 0 }] 1 <00ff>] setcolorspace 1 "
         "setcolor"
         " 0 0 10 10 rectfill showpage\n",
         2},
        {"the page device asks for separations",
         "<< /Separations true >> setpagedevice 0 1 0 0 setcmykcolor 0 0 10 10 rectfill showpage\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output->pages.clear();
        text->clear();
        run_job(c.postscript);
        ASSERT_FALSE(output->pages.empty()) << text->text();
        EXPECT_EQ(output->pages[0].colour_model, c.first_model);
        EXPECT_EQ(text->text(), "");
    }
}

// A declaration cut between two pieces of input still counts, and the spot
// a declared job first uses on its second page is a plate of that page.
TEST_F(GhostscriptSeparationsTest, ADeclaredSpotFirstUsedOnALaterPageIsAPlateOfThatPage) {
    ASSERT_TRUE(initialize());
    const std::string job =
        "%!PS-Adobe-3.0\n%%DocumentCustomColors: (Reflex Blue) (Warm Red)\n%%EndComments\n"
        "0 1 0 0 setcmykcolor 0 0 10 10 rectfill showpage\n" +
        std::string(two_spots) + "showpage\n";
    const size_t cut = job.find("Colors:") + 3;
    ASSERT_TRUE(
        rip->StartJob(page_device.get(), 2, output.get(), page_setup.get(), colour.get(), nullptr));
    EXPECT_TRUE(rip->Execute(job.data(), int32_t(cut)));
    EXPECT_TRUE(rip->Execute(job.data() + cut, int32_t(job.size() - cut)));
    EXPECT_TRUE(rip->EndJob());
    ASSERT_EQ(output->pages.size(), 2u) << text->text();
    EXPECT_EQ(output->pages[0].colour_model, 2);
    EXPECT_EQ(output->pages[1].colour_model, 2);
    EXPECT_EQ(output->pages[1].colourants, two_spot_colourants);
}

// A grey job, and a job the host says is separated already, stay as they
// are whatever colours they use.
TEST_F(GhostscriptSeparationsTest, GreyAndPreSeparatedJobsAreNotDrawnAgain) {
    ASSERT_TRUE(initialize());
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "pre-separated");
        page_device->colour_model = grey ? "DeviceGray" : "DeviceCMYK";
        page_device->pre_separated = !grey;
        output->pages.clear();
        run_job(std::string(two_spots) + "showpage\n");
        ASSERT_EQ(output->pages.size(), 1u);
        EXPECT_EQ(output->pages[0].colour_model, grey ? 1 : 0);
    }
}

} // namespace
