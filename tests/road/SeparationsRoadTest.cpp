// Separated jobs on the road of a print shop, in the server's own start-up
// with the product's plug-ins: a pre-separated job (a page per plate) and a
// composite job with spot colours, each dropped into a hot folder, come out
// of the virtual press as one composite proof per page, the plates
// recombined and every spot printed as the spot-colour library's colour.

#include "PreSeparatedJob.h"
#include "RoadFixture.h"

#include "colour/ColorLibrary.h"
#include "colour/ColorLibraryFolder.h"
#include "colour/CustomColor.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"
#include "support/FileContents.h"
#include "support/RunProgram.h"
#include "support/TiffImage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

namespace {

using namespace road_test;

constexpr int road_limit_seconds = 120;

using Ink = std::array<int, 4>;

// The C, M, Y and K of the proof at a point given in PostScript's points
// from the page's bottom left.
Ink ink_at(const test_support::TiffImage& image, double x_points, double y_points) {
    const double dpi = image.x_dpi > 0 ? image.x_dpi : 600;
    const auto x = uint32_t(x_points / 72 * dpi);
    const uint32_t from_bottom = uint32_t(y_points / 72 * dpi);
    const uint32_t y = image.height - 1 - std::min(from_bottom, image.height - 1);
    const size_t at = (size_t(y) * image.width + std::min(x, image.width - 1)) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

std::string text_of(const Ink& ink) {
    return "C " + std::to_string(ink[0]) + " M " + std::to_string(ink[1]) + " Y " +
           std::to_string(ink[2]) + " K " + std::to_string(ink[3]);
}

class SeparationsRoadTest : public RoadFixture {
protected:
    // The proofs the press filed, read back, after the job printed.
    std::vector<test_support::TiffImage> print(const std::string& name,
                                               const std::string& postscript, size_t pages) {
        drop(name, postscript);
        const fs::path output = press_output(L"DUD11x0");
        wait_until_printed(output, pages, std::chrono::seconds(road_limit_seconds));
        std::vector<fs::path> files = pages_in(output);
        EXPECT_EQ(files.size(), pages)
            << system_log_text() << testing::PrintToString(queued_jobs());
        std::sort(files.begin(), files.end());
        std::vector<test_support::TiffImage> images;
        for (const fs::path& file : files)
            images.push_back(test_support::read_tiff(file));
        EXPECT_EQ(queued_jobs(), std::vector<std::string>{});
        return images;
    }
    // The queued job of the document, 0 when there is none.
    int32_t job_of(const std::string& document) {
        for (const int32_t id : get_the_job_list()->get_order()) {
            std::unique_ptr<Job> job(get_the_job_list()->get(id));
            if (job != nullptr && platform::to_utf8(job->source_name) == document)
                return id;
        }
        return 0;
    }
};

TEST_F(SeparationsRoadTest, APreSeparatedJobComesOutAsItsCompositePages) {
    ASSERT_EQ(start(), L"");
    add_hot_folder_and_press(L"Didav DUD 11x0");
    PreSeparatedJob job;
    job.pages = {{{72, 72, 144, 144, {1, 0, 0, 0}, {}}, {300, 72, 144, 144, {0, 1, 1, 0}, {}}},
                 {{72, 400, 144, 144, {0, 0, 0, 1}, {}}}};
    const std::vector<test_support::TiffImage> proofs =
        print("plates.ps", pre_separated_postscript(job), 2);
    ASSERT_EQ(proofs.size(), 2u);

    // The press prints in reverse order: the second page first.
    const test_support::TiffImage* first = &proofs[0];
    const test_support::TiffImage* second = &proofs[1];
    if (ink_at(*first, 144, 472)[3] > ink_at(*second, 144, 472)[3])
        std::swap(first, second);
    const Ink cyan = ink_at(*first, 144, 144), red = ink_at(*first, 372, 144),
              black = ink_at(*second, 144, 472);
    const Ink paper = ink_at(*first, 500, 600);
    EXPECT_TRUE(cyan[0] > 150 && cyan[1] < 100 && cyan[2] < 100 && cyan[3] < 100) << text_of(cyan);
    EXPECT_TRUE(red[0] < 100 && red[1] > 150 && red[2] > 150 && red[3] < 100) << text_of(red);
    EXPECT_GT(black[3], 150) << text_of(black);
    EXPECT_TRUE(*std::max_element(paper.begin(), paper.end()) < 20) << text_of(paper);
    EXPECT_LT(ink_at(*second, 144, 144)[0], 20) << "the first page's plates stay on the first page";
}

// A spot colour whose alternate says cyan but whose library colour is a warm
// red prints red, over the process cyan it overprints; one whose alternate
// is black but whose library colour is a blue prints blue, knocking out.
// The same of the job as a PDF, which the interpreter's PDF reader draws.
TEST_F(SeparationsRoadTest, SpotColoursPrintAsTheirLibraryColours) {
    ASSERT_EQ(start(), L"");
    add_hot_folder_and_press(L"Didav DUD 11x0");
    {
        // The operator's library, made as the separation management dialog
        // makes one.
        fs::create_directories(program.path().parent_path() / "Color" / "Libraries");
        std::vector<std::wstring> listed;
        list_color_libraries(listed);
        ColorLibrary library;
        CustomColor red, blue;
        red.set_name("Road Warm Red");
        red.lab[0] = {5000, 6500, 5000};
        blue.set_name("Road Reflex Blue");
        blue.lab[0] = {3000, 2000, -6000};
        library.AddColor(red);
        library.AddColor(blue);
        ASSERT_TRUE(library.SaveAs(L"Road Spots"));
    }
    const std::string job =
        "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
        "0.4 0 0 0 setcmykcolor 0 0 612 792 rectfill\n"
        "[/Separation (Road Warm Red) /DeviceCMYK { 0 0 0 }] setcolorspace\n"
        "true setoverprint 1 setcolor 72 72 144 144 rectfill false setoverprint\n"
        "[/Separation (Road Reflex Blue) /DeviceCMYK { 0 0 0 4 -1 roll }] setcolorspace\n"
        "1 setcolor 300 72 144 144 rectfill\n"
        "showpage\n%%EOF\n";
    const fs::path work = program.path().parent_path();
    test_support::write_file(work / "spots.ps", job);
    ASSERT_EQ(test_support::run_program(
                  {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                   "-sOutputFile=" + (work / "spots.pdf").string(), (work / "spots.ps").string()}),
              0);
    const std::pair<std::string, std::string> documents[] = {
        {"spots.ps", job}, {"spots.pdf", test_support::read_file(work / "spots.pdf")}};
    for (const auto& [name, contents] : documents) {
        SCOPED_TRACE(name);
        const std::vector<test_support::TiffImage> proofs = print(name, contents, 1);
        ASSERT_EQ(proofs.size(), 1u);
        const Ink background = ink_at(proofs[0], 500, 600), red = ink_at(proofs[0], 144, 144),
                  blue = ink_at(proofs[0], 372, 144);
        EXPECT_TRUE(background[0] > 50 && background[1] < 60 && background[3] < 60)
            << text_of(background);
        EXPECT_TRUE(red[1] > 150 && red[2] > 100)
            << "red, not the alternate's cyan: " << text_of(red);
        EXPECT_GE(red[0], background[0] - 10) << "over the cyan it overprints: " << text_of(red);
        EXPECT_TRUE(blue[0] > 150 && blue[2] < 100 && blue[3] < 200)
            << "blue, not the alternate's black: " << text_of(blue);
        for (const fs::path& proof : pages_in(press_output(L"DUD11x0")))
            fs::remove(proof);
    }
}

// A job whose header declares a spot colour no library holds fails on its
// first page while most of it is still being read in, so the pipeline stops
// it under its converter; the job queued behind it then prints whole.
TEST_F(SeparationsRoadTest, AJobWithASpotNoLibraryHoldsFailsAndTheJobBehindItPrints) {
    ASSERT_EQ(start(), L"");
    add_hot_folder_and_press(L"Didav DUD 11x0");
    constexpr int failing_pages = 40;
    std::string failing = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(failing_pages) +
                          "\n%%DocumentCustomColors: (Road Unknown Spot)\n%%EndComments\n";
    // Comments that make every page a few converter blocks long.
    const std::string filler = "%" + std::string(99, 'x') + "\n";
    for (int page = 1; page <= failing_pages; ++page) {
        failing += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n";
        for (int line = 0; line < 2000; ++line)
            failing += filler;
        failing += "[/Separation (Road Unknown Spot) /DeviceCMYK { 0 0 0 4 -1 roll }] "
                   "setcolorspace 1 setcolor 72 72 144 144 rectfill showpage\n";
    }
    failing += "%%EOF\n";
    std::string behind = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n";
    for (int page = 1; page <= 3; ++page)
        behind += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
                  "\n0 0 0 1 setcmykcolor 72 72 144 144 rectfill showpage\n";
    behind += "%%EOF\n";

    drop("unknown-spot.ps", failing);
    drop("behind.ps", behind);
    const fs::path output = press_output(L"DUD11x0");
    int32_t failed = 0;
    EXPECT_TRUE(tickle_until(
        [&] {
            failed = job_of("unknown-spot.ps");
            return failed != 0 && is_flagged_state(state_of(failed)) && job_of("behind.ps") == 0 &&
                   pages_in(output).size() >= 3;
        },
        std::chrono::seconds(road_limit_seconds)))
        << system_log_text() << testing::PrintToString(queued_jobs());
    ASSERT_NE(failed, 0);
    std::unique_ptr<Job> job(get_the_job_list()->get(failed));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_state(), job_state::failed);
    EXPECT_NE(platform::to_utf8(job->get_summary_text()).find("Road Unknown Spot"),
              std::string::npos)
        << platform::to_utf8(job->get_summary_text());
    // The one error of the two jobs.
    expect_error_lines({L"RIP pipeline error : job " + std::to_wstring(failed) +
                        L" : in FrameModeSepsProcessor : The spot colour \"Road Unknown Spot\" "
                        L"is not in any spot-colour library."});

    std::vector<fs::path> files = pages_in(output);
    ASSERT_EQ(files.size(), 3u) << "only the job behind prints, each of its pages";
    for (const fs::path& file : files) {
        const test_support::TiffImage proof = test_support::read_tiff(file);
        EXPECT_GT(ink_at(proof, 144, 144)[3], 150)
            << file << ": " << text_of(ink_at(proof, 144, 144));
        EXPECT_LT(ink_at(proof, 400, 500)[3], 20) << file << ": the paper stays white";
    }
}

} // namespace
