// The road a print shop uses, in the server's own start-up with the product's
// plug-ins: a PostScript file dropped into a hot folder is spooled, RIP'ed by
// the Ghostscript plug-in, stored as HVF pages and printed by the virtual
// press into TIFF pages.

#include "RoadFixture.h"

#include "support/TiffImage.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace road_test;
using namespace std::chrono_literals;
// A two-page proof in CMYK.
constexpr const char* two_page_proof = "%!PS-Adobe-3.0\n"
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

    const fs::path output = program / "Press Output" / "DUD11x0";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(road_limit_seconds);
    while ((pages_in(output).size() < 2 || !get_the_job_list()->get_order().empty()) &&
           std::chrono::steady_clock::now() < limit) {
        tickle();
        std::this_thread::sleep_for(200ms);
    }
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
        EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(), [](uint8_t ink) { return ink != 0; }));
    }
    // The printed job leaves the queue, its spool file with it.
    for (const int32_t id : get_the_job_list()->get_order())
        ADD_FAILURE() << "job " << id << " is still queued, in state " << std::unique_ptr<Job>(get_the_job_list()->get(id))->get_state();
    EXPECT_FALSE(fs::exists(program / "Temp Files" / "road.ps"));
}

} // namespace
