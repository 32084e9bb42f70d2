// The road a print shop uses, in the server's own start-up with the product's
// plug-ins: a PostScript file dropped into a hot folder is spooled, RIP'ed by
// the Ghostscript plug-in, stored as HVF pages and printed by the virtual
// press into TIFF pages.

#include "core/StartUpFixture.h"
#include "Win/platform/WinVEKLinkerImp.h"
#include "core/SchedulerLink.h"
#include "engine/Scheduler.h"
#include "foundation/SchedulerMessages.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterParts.h"
#include "printers/PrinterTypes.h"
#include "rip/PSEnvironmentParts.h"
#include "rip/hvf/BuiltinInputTypes.h"
#include "support/CollectingSink.h"
#include "support/FileContents.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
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

constexpr int road_limit_seconds = 20;

class JobRoadTest : public test_support::StartUpFixture {
protected:
    JobRoadTest() {
        install_converter_parts(core_parts());
        install_engine_parts(core_parts());
        install_job_input_parts(core_parts());
        install_builtin_input_types(core_parts());
        install_printer_parts(core_parts());
        install_ps_environment_parts(core_parts());
        install_vek_engine();
        // The program folder as the build lays it out.
        const fs::path built(VARONYX_PROGRAM_DIR);
        fs::copy(built / "Plugins", program / "Plugins", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(built / "psfs", program / "psfs", fs::copy_options::recursive);
        fs::copy(built / "VEK", program / "VEK", fs::copy_options::recursive);
        fs::copy_file(built / "stdcmd.ps", program / "stdcmd.ps");
        fs::copy(built.parent_path() / "Color", program.path().parent_path() / "Color", fs::copy_options::recursive);
    }
    ~JobRoadTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // What the queue view's timer does: a tickle, answered once the pass ran.
    void tickle() {
        auto replies = InterfacePtr<HvObject<test_support::CollectingSink>>(new HvObject<test_support::CollectingSink>(), false);
        post_to_scheduler(new TickleMessage(InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(replies.get()))));
        ASSERT_NE(replies->wait_for<TickleMessage>(), nullptr);
    }
    std::vector<fs::path> pages_in(const fs::path& folder) {
        std::vector<fs::path> pages;
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".tif")
                    pages.push_back(entry.path());
        return pages;
    }
};

TEST_F(JobRoadTest, APostScriptFileDroppedIntoAHotFolderComesOutAsTIFFPages) {
    ASSERT_EQ(start(), L"");
    // A first start: no list finds its file yet.
    const std::wstring job_log = prefs.get_job_log_file();
    expect_error_lines({format_text2(0x70001, prefs.get_printer_list_file(), L"2"),
                        format_text2(0x70001, job_log.substr(0, job_log.size() - 3) + L"dat", L"2"),
                        format_text2(0x70001, prefs.get_job_list_file(), L"2"),
                        format_text2(0x70001, prefs.get_input_list_file(), L"2")});
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    inputs->add_input_method(find_input_method_type(L"Hot Folder")->create_input_method());
    inputs->set_running(true);
    PrinterType* press_type = find_printer_type(L"Didav DUD 11x0");
    ASSERT_NE(press_type, nullptr);
    auto* press = new Printer(*press_type);
    get_the_printer_list()->add(press->get_id(), press);

    test_support::write_file(program / "road.ps.part", two_page_proof);
    fs::rename(program / "road.ps.part", program / "Hot Folder" / "road.ps");

    const fs::path output = program / "Press Output" / "Didav DUD 11x0";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(road_limit_seconds);
    while (pages_in(output).size() < 2 && std::chrono::steady_clock::now() < limit) {
        tickle();
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(pages_in(output).size(), 2u);
    for (const int32_t id : get_the_job_list()->get_order()) {
        std::unique_ptr<Job> job(get_the_job_list()->get(id));
        std::cerr << "job " << id << " state " << job->get_state() << " " << platform::to_utf8(job->message) << "\n";
    }
    for (const auto& line : logged_messages())
        std::cerr << platform::to_utf8(line) << "\n";
}

} // namespace
