// The server program started by hand on a new program folder, as ./run.sh
// starts it without a display: its first start sets up a press and a hot
// folder, says where files go in and proofs come out, and prints what is
// dropped in. A program folder with a list of its own is left as it is.

#include "RoadFixture.h"
#include "ServerProcess.h"

#include "jobinput/InputList.h"
#include "platform/Unicode.h"
#include "printers/PrinterList.h"
#include "support/TiffImage.h"

#include <sys/wait.h>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr const char* page_job = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n"
                                 "0 0 0 1 setcmykcolor 72 72 200 100 rectfill showpage\n%%EOF\n";
constexpr const char* set_up_if_new = "--set-up-if-new";

class FirstStartRoadTest : public RoadFixture {
protected:
    FirstStartRoadTest() {
        fs::copy_file(fs::path(VARONYX_PROGRAM_DIR) / "Strings.ENGLISH",
                      program / "Strings.ENGLISH");
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    // The TIFF proofs filed under the program folder's "Press Output".
    std::vector<fs::path> proofs() {
        std::vector<fs::path> found;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(program / "Press Output", error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().extension() == ".tif")
                found.push_back(it->path());
        return found;
    }
    // Loads the list files the server left, as its next start reads them.
    std::pair<size_t, size_t> printers_and_inputs() {
        EXPECT_EQ(start(), L"");
        const std::pair counts{get_the_printer_list()->get_order().size(),
                               get_the_input_list()->get_order().size()};
        core_shut_down();
        return counts;
    }

    const fs::path runtime = program.path().parent_path() / "runtime";
    const fs::path said = program.path().parent_path() / "said.txt";
};

TEST_F(FirstStartRoadTest, ANewProgramFolderGetsAPressAndAHotFolderThatPrintADroppedFile) {
    const pid_t server = spawn_server(runtime, said, {set_up_if_new});
    ASSERT_NE(server, 0);
    const std::string folder = platform::to_utf8(program.path().wstring()) + "/Hot Folder";
    ASSERT_TRUE(
        wait_for_text(said, "Hot folder \"Hot Folder\" takes files from " + folder + ".", 180s))
        << test_support::read_file(said);
    EXPECT_NE(test_support::read_file(said).find("its proofs go to " +
                                                 platform::to_utf8(program.path().wstring()) +
                                                 "/Press Output/"),
              std::string::npos)
        << test_support::read_file(said);

    drop("page.ps", page_job);
    const auto until = std::chrono::steady_clock::now() + 300s;
    while (proofs().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(200ms);
    const int status = stop_server(server);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;

    const std::vector<fs::path> pages = proofs();
    ASSERT_EQ(pages.size(), 1u) << test_support::read_file(said);
    const test_support::TiffImage proof = test_support::read_tiff(pages.front());
    EXPECT_EQ(proof.samples, 4) << "a CMYK proof";
    EXPECT_FALSE(fs::exists(hot_folder() / "page.ps")) << "taken in";
    // What the window's menus would have made, in the lists' own files.
    EXPECT_EQ(printers_and_inputs(), (std::pair<size_t, size_t>{1, 1}));
}

TEST_F(FirstStartRoadTest, AProgramFolderWithAListOfItsOwnIsLeftAsItIs) {
    // A folder that was started once and has an input list, but no printer list.
    ASSERT_EQ(start(), L"");
    core_shut_down();
    ASSERT_TRUE(fs::remove(platform::to_utf8(prefs.get_printer_list_file())));

    const pid_t server = spawn_server(runtime, said, {set_up_if_new});
    ASSERT_NE(server, 0);
    ASSERT_TRUE(wait_for_text(said, "Startup complete", 180s)) << test_support::read_file(said);
    stop_server(server);

    EXPECT_EQ(test_support::read_file(said).find("takes files from"), std::string::npos);
    EXPECT_FALSE(fs::exists(hot_folder()));
    EXPECT_EQ(printers_and_inputs(), (std::pair<size_t, size_t>{0, 0}));
}

} // namespace
