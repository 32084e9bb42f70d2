// The generated PostScript run by a real interpreter: Ghostscript's command
// line, with a stand-in for the start-up PostScript that defines what the
// marks call, renders a page and the marks must land where they go. The
// control scales the build installs are checked to be EPS files that draw
// inside their bounding boxes.

#include "Ghostscript.h"
#include "MarkFixture.h"

#include "core/PressModel.h"
#include "rip/marks/ControlScalePageSetup.h"
#include "rip/marks/ProofMarkPageSetup.h"
#include "rip/marks/ProxyPSPageSetup.h"
#include "support/FakeJobInfo.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace marks_test;
namespace fs = std::filesystem;

// What the interpreter's start-up PostScript must define for the marks: each
// placement runs inside Tz_BeginEPSF and Tz_EndEPSF, which keep what it
// changes from the page, and Tzsetcmykcolor is the real setcmykcolor.
constexpr const char* start_up =
    "%!PS\n"
    "/Tz_BeginEPSF {\n"
    "  /Tz_EPSF_state save def\n"
    "  countdictstack /Tz_EPSF_dicts exch def\n"
    "  count /Tz_EPSF_operands exch def\n"
    "  userdict begin\n"
    "  /showpage {} def\n"
    "  0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath\n"
    "} bind def\n"
    "/Tz_EndEPSF {\n"
    "  count Tz_EPSF_operands sub {pop} repeat\n"
    "  countdictstack Tz_EPSF_dicts sub {end} repeat\n"
    "  Tz_EPSF_state restore\n"
    "} bind def\n"
    "/Tzsetcmykcolor /setcmykcolor load def\n";

// The build's program folder, which holds the installed control scales.
fs::path build_program_folder() {
    return test_support::built_program_folder();
}

// The interpreter folder, without its "/", where this build's interpreter
// reads the CMYK scales of separated plates.
std::string plate_scale_folder() {
    std::string folder = press_model().plate_control_scale_folder;
    folder.pop_back();
    return folder;
}

class GhostscriptCheckTest : public MarkFixture {
protected:
    GhostscriptCheckTest() {
        page->cmyk_scale = "CMYK Patches.eps";
        reader.files[L"CMYK Patches.eps"] = eps(0, 0, 240, 20, "CMYK Patches");
        proxy->add(control.get());
        proxy->add(proof.get());
    }

    // Copies an installed control scale into the test's program folder.
    void install(const std::string& folder, const std::string& name) {
        fs::create_directories(psfs / folder);
        fs::copy_file(build_program_folder() / "psfs" / folder / name, psfs / folder / name);
    }

    void mark_page() {
        EXPECT_TRUE(proxy->AddPageMarks(page.get(), type.get(), 0, false, true, interpreter.get()));
    }

    // Runs the start-up, the page's own PostScript before and after the marks
    // given so far, in the interpreter's file system; a Letter page at 72 dpi,
    // so that a pixel is a point. The operand stack must be empty at the end.
    GreyRaster render(const std::string& before = "", const std::string& after = "") {
        std::string job = start_up + before;
        for (const std::string& text : take_texts())
            job += text;
        job += after;
        job += "count 0 ne { operand_stack_not_empty } if\nshowpage\n";
        std::ofstream(psfs / "page.ps", std::ios::binary) << job;
        const GhostscriptRun run =
            run_ghostscript(psfs, {"--permit-file-read=CMYKControlScales/",
                                   "--permit-file-read=CMYKColorControlScales/",
                                   "--permit-file-read=GrayscaleControlScales/", "-sDEVICE=pgmraw",
                                   "-r72", "-dDEVICEWIDTHPOINTS=612", "-dDEVICEHEIGHTPOINTS=792",
                                   "-dFIXEDMEDIA", "-sOutputFile=page.pgm", "page.ps"});
        EXPECT_EQ(0, run.exit_code) << "gs (scripts/install-deps.sh installs it):\n"
                                    << run.output << job;
        printed = run.output;
        const GreyRaster raster = read_pgm(psfs / "page.pgm");
        EXPECT_EQ(612, raster.width);
        EXPECT_EQ(792, raster.height);
        return raster;
    }

    const fs::path psfs = program / "psfs";
    // What the last render wrote on its output.
    std::string printed;
    InterfacePtr<HvObject<ControlScalePageSetup>> control = make<ControlScalePageSetup>();
    InterfacePtr<HvObject<ProofMarkPageSetup>> proof = make<ProofMarkPageSetup>();
    InterfacePtr<HvObject<ProxyPSPageSetup>> proxy = make<ProxyPSPageSetup>();
};

TEST_F(GhostscriptCheckTest, APageShowsItsScaleSlugAndLabelWhereTheyGo) {
    install("CMYKControlScales", "CMYK Patches.eps");
    auto job = make<test_support::FakeJobInfo>();
    job->job_id = 42;
    job->document_path = L"/jobs/brochure (final).ps";
    job->job_name = L"Brochure (final";
    control->fill_slug_texts(*job.get(), 0xFFFF);
    page->print_slug = true;
    page->mark_position = 2;
    page->colour_path = "Coated FOGRA39 > Proof Press";
    mark_page();
    const GreyRaster raster = render();
    ASSERT_EQ(612, raster.width);

    // The scale at the bottom left margin (18, 24): every one of its twelve
    // patches is inked.
    for (int32_t patch = 0; patch < 12; ++patch)
        EXPECT_GT(255, raster.at(28 + 20 * patch, 34)) << "patch " << patch;
    // The slug's box stands to its right, 144 by 36 points, with its divider
    // and lines of text on both halves.
    EXPECT_GT(raster.marked_pixels(261, 26, 329, 58), 100);
    EXPECT_GT(raster.marked_pixels(333, 26, 399, 58), 20);
    EXPECT_EQ(34, raster.marked_pixels(330, 25, 331, 59));
    // The label in the top right corner, inside the 18 and 12 point margins.
    EXPECT_GT(raster.marked_pixels(480, 771, 594, 780), 100);
    EXPECT_EQ(0, raster.marked_pixels(596, 760, 612, 792));
    EXPECT_EQ(0, raster.marked_pixels(400, 781, 612, 792));
    // Nothing else on the page, and no white box reaches past its mark.
    EXPECT_EQ(0, raster.marked_pixels(0, 70, 612, 760));
    EXPECT_EQ(0, raster.marked_pixels(404, 0, 612, 70));
    EXPECT_EQ(0, raster.marked_pixels(0, 0, 17, 70));
}

// Long items of the slug go on over further lines, each line broken after a
// blank or a slash, so that every item prints whole: no word is cut and no
// part of an item is lost. The interpreter's show prints what it is given.
TEST_F(GhostscriptCheckTest, EveryItemOfTheSlugPrintsWholeBrokenBetweenWords) {
    auto job = make<test_support::FakeJobInfo>();
    job->document_path =
        L"/srv/hot folders/Customer Brochures/spring catalogue/brochure final proof.ps";
    control->fill_slug_texts(*job.get(), 0xFFFF);
    fs::create_directories(psfs);
    page->cmyk_scale.clear();
    page->print_slug = true;
    page->slug_contents = 0x09;
    page->approved = false;
    page->colour_path = "Coated FOGRA39 > Didav Graphics CMYK Commercial";
    mark_page();
    render("/show { (\\001) print print (\\002) print } bind def\n");

    std::vector<std::string> pieces;
    for (size_t at = printed.find('\1'); at != std::string::npos; at = printed.find('\1', at + 1))
        pieces.push_back(printed.substr(at + 1, printed.find('\2', at) - at - 1));
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == "  ")
            continue; // a continued line's indent
        joined += pieces[i];
        // A line the item goes on after ends between words.
        if (i + 1 < pieces.size() && pieces[i + 1] == "  ") {
            EXPECT_TRUE(pieces[i].back() == ' ' || pieces[i].back() == '/')
                << "a word is cut: " << pieces[i];
        }
    }
    EXPECT_EQ(
        joined,
        "Document: /srv/hot folders/Customer Brochures/spring catalogue/brochure final proof.ps"
        "Color: Coated FOGRA39 > Didav Graphics CMYK Commercial");
    EXPECT_GT(std::count(pieces.begin(), pieces.end(), "  "), 2)
        << "the long items take several lines";
}

// A plate of a separated grey job: the CMYK scale shows the plate's own ink
// as black and the other inks as paper, and the page's own colours are
// untouched afterwards.
TEST_F(GhostscriptCheckTest, TheMagentaPlatePrintsTheScalesMagenta) {
    install(plate_scale_folder(), "CMYK Patches.eps");
    page->colour_model = "DeviceGray";
    control->Push("Magenta");
    page->approved = false;
    mark_page();
    const GreyRaster raster = render("", "0 0 0 1 setcmykcolor 300 300 20 20 rectfill\n");
    ASSERT_EQ(612, raster.width);

    // Ghostscript's grey for solid black ink.
    const uint8_t black_at_most = 60;
    // Cyan, Magenta, Yellow, Black, Cyan+Magenta, Cyan+Yellow, Magenta+Yellow,
    // the three, then half tints of each.
    const bool magenta_in_patch[12] = {false, true, false, false, true,  false,
                                       true,  true, false, true,  false, false};
    for (int32_t patch = 0; patch < 12; ++patch) {
        const uint8_t value = raster.at(28 + 20 * patch, 34);
        if (patch == 9)
            EXPECT_TRUE(value > 60 && value < 200) << "half tint: " << int(value);
        else if (magenta_in_patch[patch])
            EXPECT_GT(black_at_most, value) << "patch " << patch;
        else
            EXPECT_EQ(255, value) << "patch " << patch;
    }
    EXPECT_GT(black_at_most, raster.at(310, 310));
}

// The white under a scale whose bounding box lies away from its origin is
// the box itself, so the page's own marks beside it stay.
TEST_F(GhostscriptCheckTest, TheWhiteBoxOfAScaleCoversOnlyTheScale) {
    fs::create_directories(psfs / "CMYKControlScales");
    std::ofstream(psfs / "CMYKControlScales" / "Offset.eps", std::ios::binary)
        << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 100 200 120\n"
           "0 0 0 1 setcmykcolor 100 100 100 20 rectfill\n";
    page->cmyk_scale = "Offset.eps";
    reader.files[L"Offset.eps"] = eps(100, 100, 200, 120, "Offset");
    page->approved = false;
    mark_page();
    const GreyRaster raster = render("0 0 0 1 setcmykcolor 130 30 20 10 rectfill\n");
    ASSERT_EQ(612, raster.width);

    // The scale at (18, 24), 100 by 20 points; the page's square to its right.
    EXPECT_EQ(100 * 20, raster.marked_pixels(18, 24, 118, 44));
    EXPECT_EQ(20 * 10, raster.marked_pixels(130, 30, 150, 40));
}

struct InstalledScale {
    const char* folder;
    const char* name;
    const char* bounding_box;
    const char* title;
};

const InstalledScale installed_scales[] = {
    {"CMYKControlScales", "CMYK Patches.eps", "0 0 240 20", "CMYK Patches"},
    {"CMYKControlScales", "CMYK Tint Ramps.eps", "0 0 240 16", "CMYK Tint Ramps"},
    {"GrayscaleControlScales", "Gray Steps.eps", "0 0 176 16", "Gray Steps"},
};

TEST_F(GhostscriptCheckTest, TheInstalledScalesAreEpsFilesThatDrawInsideTheirBox) {
    std::vector<InstalledScale> scales(std::begin(installed_scales), std::end(installed_scales));
    // This build's interpreter may read the CMYK scales of plates elsewhere.
    const std::string plate_folder = plate_scale_folder();
    for (const InstalledScale& scale : installed_scales) {
        if (scale.folder == std::string("CMYKControlScales") && plate_folder != scale.folder)
            scales.push_back({plate_folder.c_str(), scale.name, scale.bounding_box, scale.title});
    }
    for (const InstalledScale& scale : scales) {
        SCOPED_TRACE(std::string(scale.folder) + "/" + scale.name);
        const fs::path path = build_program_folder() / "psfs" / scale.folder / scale.name;
        const std::string text = test_support::read_bytes(path);
        EXPECT_EQ(0u, text.find("%!PS-Adobe-3.0 EPSF-3.0\n"));
        EXPECT_NE(std::string::npos,
                  text.find("\n%%BoundingBox: " + std::string(scale.bounding_box) + "\n"));
        EXPECT_NE(std::string::npos, text.find("\n%%Title: " + std::string(scale.title) + "\n"));

        const GhostscriptRun run =
            run_ghostscript(program.path(), {"-sDEVICE=bbox", path.string()});
        ASSERT_EQ(0, run.exit_code) << run.output;
        double box[4] = {};
        double drawn[4] = {};
        ASSERT_EQ(4, std::sscanf(scale.bounding_box, "%lf %lf %lf %lf", &box[0], &box[1], &box[2],
                                 &box[3]));
        const size_t at = run.output.find("%%HiResBoundingBox:");
        ASSERT_NE(std::string::npos, at) << run.output;
        ASSERT_EQ(4, std::sscanf(run.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf",
                                 &drawn[0], &drawn[1], &drawn[2], &drawn[3]));
        // Ghostscript measures the pixels it marks, a little beyond the
        // shapes themselves.
        EXPECT_LE(box[0] - 0.1, drawn[0]);
        EXPECT_LE(box[1] - 0.1, drawn[1]);
        EXPECT_GE(box[2] + 0.1, drawn[2]);
        EXPECT_GE(box[3] + 0.1, drawn[3]);
        EXPECT_LT(drawn[0] + 100, drawn[2]);
    }
}

} // namespace
