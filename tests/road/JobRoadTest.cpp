// The road a print shop uses, in the server's own start-up with the product's
// plug-ins: a PostScript file dropped into a hot folder is spooled, RIP'ed by
// the Ghostscript plug-in, stored as HVF pages and printed by the virtual
// press into TIFF pages.

#include "RoadFixture.h"

#include "core/PressModel.h"
#include "support/RunProgram.h"
#include "support/TiffImage.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

namespace {

using namespace road_test;
using namespace std::chrono_literals;
// A two-page proof in CMYK.
constexpr const char* two_page_proof =
    "%!PS-Adobe-3.0\n"
    "%%Title: road proof\n"
    "%%Pages: 2\n"
    "%%EndComments\n"
    "%%Page: 1 1\n"
    "0 0.6 0.9 0 setcmykcolor 72 72 200 300 rectfill showpage\n"
    "%%Page: 2 2\n"
    "0.8 0.1 0 0 setcmykcolor 100 400 300 200 rectfill showpage\n"
    "%%EOF\n";

constexpr int road_limit_seconds = 60;

using JobRoadTest = RoadFixture;

TEST_F(JobRoadTest, APostScriptFileDroppedIntoAHotFolderComesOutAsTIFFPages) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    drop("road.ps", two_page_proof);

    const fs::path output = press_output(L"DUD11x0");
    wait_until_printed(output, 2, std::chrono::seconds(road_limit_seconds));
    const std::vector<fs::path> pages = pages_in(output);
    ASSERT_EQ(pages.size(), 2u);
    // Each page a CMYK TIFF a viewer opens, with ink where the document put it.
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.string());
        const test_support::TiffImage image = test_support::read_tiff(page);
        EXPECT_GT(image.width, 1000u);
        EXPECT_GT(image.height, 1000u);
        EXPECT_EQ(image.samples, 4);
        EXPECT_EQ(image.bits, 8);
        EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(),
                                [](uint8_t ink) { return ink != 0; }));
    }
    // The printed job leaves the queue, its spool file with it.
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(program / "Temp Files" / "road.ps"));
}

// A document that sets its tray in its own PostScript (the page device's
// /MediaPosition, as the PPD's code for Tray 2 does) prints from that tray.
// Printed in order, it needs no stored pages on a press that takes pages
// piece by piece: it prints while it is RIP'ed; in reverse order (the
// default) it is RIP'ed whole first and printed from its stored pages.
class TrayRoadTest : public RoadFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TrayRoadTest, AJobPrintsFromTheTrayItsPostScriptSets) {
    const bool in_order = GetParam();
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0",
                             [&](JobSettings& s) { s.reverse_order = !in_order; });
    drop("tray.ps", "%!PS-Adobe-3.0\n"
                    "%%Pages: 1\n"
                    "%%EndComments\n"
                    "<</ManualFeed false /MediaPosition 2>> setpagedevice\n"
                    "%%Page: 1 1\n"
                    "0 0.6 0.9 0 setcmykcolor 72 72 200 300 rectfill showpage\n"
                    "%%EOF\n");

    const fs::path output = press_output(L"DUD11x0");
    wait_until_printed(output, 1, std::chrono::seconds(road_limit_seconds));
    ASSERT_EQ(pages_in(output).size(), 1u)
        << system_log_text() << testing::PrintToString(queued_jobs());
    const std::string journal = test_support::read_file(output / "journal.txt");
    EXPECT_NE(journal.find(", tray Tray2"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("EndPage job") != std::string::npos, in_order) << "streamed\n"
                                                                          << journal;
    EXPECT_EQ(journal.find("OutputPage job") != std::string::npos, !in_order) << "stored pages\n"
                                                                              << journal;
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(InOrderAndReversed, TrayRoadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InOrder" : "Reversed");
                         });

// The page marks the server adds (a control scale and the job slug) are
// PostScript of its own; through the real interpreter they ink a page the
// document left blank, on either press model.
struct MarkedPress {
    const PressModel& (*model)();
    // The folder its press files pages in.
    const wchar_t* output;
};

void PrintTo(const MarkedPress& press, std::ostream* out) {
    *out << platform::to_utf8(press.output);
}

class MarksRoadTest : public RoadFixture, public ::testing::WithParamInterface<MarkedPress> {};

TEST_P(MarksRoadTest, TheMarksInkAnEmptyPage) {
    const PressModel& model = GetParam().model();
    const ScopedPressModel press(model);
    core_parts().printer_model = model.printer_model;
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(model.name, [](JobSettings& s) {
        s.control_scale = L"CMYK Patches.eps";
        s.job_slug = true;
    });
    drop("empty.ps", "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n%%EOF\n");

    const fs::path output = press_output(GetParam().output);
    wait_until_printed(output, 1, std::chrono::seconds(road_limit_seconds));
    const std::vector<fs::path> pages = pages_in(output);
    ASSERT_EQ(pages.size(), 1u) << system_log_text() << testing::PrintToString(queued_jobs());
    const test_support::TiffImage image = test_support::read_tiff(pages[0]);
    const auto inked = std::count_if(image.pixels.begin(), image.pixels.end(),
                                     [](uint8_t ink) { return ink > 64; });
    EXPECT_GT(inked, 1000) << "the control scale's patches and the slug's text";
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothPresses, MarksRoadTest,
                         ::testing::Values(MarkedPress{didav_dud_11x0_model, L"DUD11x0"},
                                           MarkedPress{reved_redorudar_12_model, L"RedoRudar12"}),
                         [](const ::testing::TestParamInfo<MarkedPress>& info) {
                             return platform::to_utf8(info.param.output);
                         });

// Pages made by a program of others: the colour figures of the manual Debian
// ships with Ghostscript, written out by Ghostscript as PostScript, EPS or PDF.
struct OutsideFile {
    const char* name;
    const char* device;
    int first_page, last_page;
    const PressModel& (*press)();
    // The folder its press files pages in.
    const wchar_t* press_output;
};

void PrintTo(const OutsideFile& file, std::ostream* out) {
    *out << file.name;
}

constexpr const char* manual = "/usr/share/doc/ghostscript/GS9_Color_Management.pdf";

class OutsideFileRoadTest : public RoadFixture,
                            public ::testing::WithParamInterface<OutsideFile> {};

TEST_P(OutsideFileRoadTest, ComesOutAsOneTIFFPagePerPage) {
    const OutsideFile& file = GetParam();
    if (!fs::exists(manual))
        GTEST_SKIP() << manual << " is not installed";
    const fs::path made = program.path().parent_path() / file.name;
    ASSERT_EQ(test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                         std::string("-sDEVICE=") + file.device,
                                         "-dFirstPage=" + std::to_string(file.first_page),
                                         "-dLastPage=" + std::to_string(file.last_page),
                                         "-sOutputFile=" + made.string(), manual}),
              0);
    // The server runs for one press model, chosen before it starts.
    const ScopedPressModel press(file.press());
    core_parts().printer_model = file.press().printer_model;
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(file.press().name);
    fs::copy_file(made, hot_folder() / (std::string(file.name) + ".part"));
    fs::rename(hot_folder() / (std::string(file.name) + ".part"), hot_folder() / file.name);

    const fs::path output = press_output(file.press_output);
    const size_t page_count = size_t(file.last_page - file.first_page + 1);
    wait_until_printed(output, page_count, std::chrono::seconds(road_limit_seconds * 3));
    const std::vector<fs::path> pages = pages_in(output);
    ASSERT_EQ(pages.size(), page_count)
        << system_log_text() << testing::PrintToString(queued_jobs());
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.string());
        const test_support::TiffImage image = test_support::read_tiff(page);
        EXPECT_EQ(image.samples, 4);
        // A figure page carries a good share of inked pixels.
        const auto inked = std::count_if(image.pixels.begin(), image.pixels.end(),
                                         [](uint8_t ink) { return ink > 16; });
        EXPECT_GT(double(inked) / double(image.pixels.size()), 0.01);
    }
    EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
    core_shut_down();
}

INSTANTIATE_TEST_SUITE_P(
    BothPresses, OutsideFileRoadTest,
    ::testing::Values(
        OutsideFile{"figures.ps", "ps2write", 19, 20, didav_dud_11x0_model, L"DUD11x0"},
        OutsideFile{"figures.pdf", "pdfwrite", 19, 20, didav_dud_11x0_model, L"DUD11x0"},
        OutsideFile{"figure.eps", "eps2write", 19, 19, didav_dud_11x0_model, L"DUD11x0"},
        OutsideFile{"figures.ps", "ps2write", 19, 20, reved_redorudar_12_model, L"RedoRudar12"},
        OutsideFile{"figures.pdf", "pdfwrite", 19, 20, reved_redorudar_12_model, L"RedoRudar12"},
        OutsideFile{"figure.eps", "eps2write", 19, 19, reved_redorudar_12_model, L"RedoRudar12"}),
    [](const ::testing::TestParamInfo<OutsideFile>& info) {
        std::string name =
            std::string(info.param.device) + "_" + platform::to_utf8(info.param.press_output);
        return name;
    });

} // namespace
