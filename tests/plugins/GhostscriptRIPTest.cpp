// The PostScript interpreter plug-in over Ghostscript, loaded through the
// real loader from a test's "Plugins" folder and driven with host objects of
// the test's own: pages in band and frame form, grey and CMYK, page marks,
// the host's colour set-up, PostScript errors, a job that never ends, and
// jobs that reach for files they must not touch.

#include "InstalledInterpreter.h"
#include "InterpreterFakes.h"

#include "GhostscriptRIP.h"

#include "core/ScopedSystemLog.h"
#include "core/contract/PSFatalError.h"
#include "support/ChildProcesses.h"
#include "support/FileContents.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace interpreter_test;

class GhostscriptRIPTest : public ::testing::Test {
protected:
    bool initialize() {
        return rip && rip->Initialize(1, memory.get(), nullptr, text.get(), command.get());
    }
    bool start_job() {
        return rip->StartJob(page_device.get(), 2, output.get(), page_setup.get(), colour.get(),
                             nullptr);
    }
    // One whole job: started, fed, ended.
    void run_job(const std::string& postscript) {
        ASSERT_TRUE(start_job());
        EXPECT_TRUE(rip->Execute(postscript.data(), int32_t(postscript.size())));
        EXPECT_TRUE(rip->EndJob());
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

// Cyan on the left half, black on the right, of a 100 by 50 point page.
constexpr char two_halves[] = "0 1 0 0 setcmykcolor 0 0 50 50 rectfill\n"
                              "0 0 0 1 setcmykcolor 50 0 50 50 rectfill showpage\n";

struct LayoutCase {
    const char* name;
    const char* colour_model;
    bool frame_memory;
    int32_t anti_aliasing;
    int32_t expected_model;
    bool expected_frame;
    int32_t expected_arrangement;
};

class GhostscriptLayoutTest : public GhostscriptRIPTest,
                              public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GhostscriptLayoutTest, PageArrivesInTheLayoutTheHostChoseWithItsColours) {
    const LayoutCase& c = GetParam();
    memory->frame_answer = c.frame_memory;
    ASSERT_TRUE(initialize());
    page_device->width = 100;
    page_device->height = 50;
    page_device->resolution = 144;
    page_device->anti_aliasing = c.anti_aliasing;
    page_device->colour_model = c.colour_model;
    run_job(two_halves);

    ASSERT_EQ(output->pages.size(), 1u);
    const ReceivedPage& page = output->pages[0];
    EXPECT_EQ(page.colour_model, c.expected_model);
    EXPECT_EQ(page.frame_mode, c.expected_frame);
    EXPECT_EQ(page.arrangement, c.expected_arrangement);
    ASSERT_EQ(page.width, 200);
    ASSERT_EQ(page.height, 100);
    EXPECT_GE(page.stride, page.width * (page.frame_mode ? 1 : page.channels()))
        << "a frame's stride is a plane's";
    EXPECT_EQ(output->ended, 1);
    const uint8_t* left = page.at(20, 50);
    const uint8_t* right = page.at(180, 50);
    if (c.expected_model == 0) {
        EXPECT_EQ(std::vector<uint8_t>(left, left + 4), (std::vector<uint8_t>{0, 255, 0, 0}));
        EXPECT_EQ(std::vector<uint8_t>(right, right + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
    } else {
        // Grey is ink: magenta is lighter than black, and both are ink.
        EXPECT_GT(*right, 200);
        EXPECT_GT(*left, 0);
        EXPECT_LT(*left, *right);
    }
    EXPECT_EQ(text->text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GhostscriptLayoutTest,
    ::testing::Values(LayoutCase{"cmyk_bands", "DeviceCMYK", false, 0, 0, false, 1},
                      LayoutCase{"cmyk_frame", "DeviceCMYK", true, 0, 0, true, 0},
                      LayoutCase{"cmyk_anti_aliased_gets_bands", "DeviceCMYK", true, 2, 0, false,
                                 1},
                      LayoutCase{"grey_bands", "DeviceGray", false, 0, 1, false, 1},
                      LayoutCase{"grey_frame", "DeviceGray", true, 0, 1, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GhostscriptRIPTest, LetterAtTheJobsResolutionInBands) {
    ASSERT_TRUE(initialize());
    page_device->resolution = 150;
    run_job("0 0 0 1 setcmykcolor 0 0 612 792 rectfill showpage\n");
    ASSERT_EQ(output->pages.size(), 1u);
    const ReceivedPage& page = output->pages[0];
    ASSERT_EQ(page.width, 1275);
    ASSERT_EQ(page.height, 1650);
    EXPECT_GT(page.calls, 1) << "a tall page comes in several bands";
    EXPECT_EQ(page.at(1274, 1649)[3], 255);
}

TEST_F(GhostscriptRIPTest, EveryPageIsMarkedOnceByTheHostsPageSetup) {
    ASSERT_TRUE(initialize());
    page_device->width = 100;
    page_device->height = 100;
    page_setup->marks = "0 0 0 1 setcmykcolor 0 0 10 10 rectfill\n";
    run_job("showpage showpage 1 0 0 0 setcmykcolor 50 50 10 10 rectfill showpage\n");

    ASSERT_EQ(output->pages.size(), 3u);
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(page_setup->resets, 1);
    EXPECT_EQ(page_setup->pages, 3);
    for (const ReceivedPage& page : output->pages)
        EXPECT_EQ(page.at(2, 97)[3], 255) << "the mark at the bottom left is on every page";
    EXPECT_EQ(output->pages[2].at(55, 45)[0], 255);
    EXPECT_EQ(output->pages[0].at(55, 45)[0], 0);
}

// The page's marks go on the sheet at their own size, wherever the job's
// placement turned or scaled the document's page: a control scale must
// measure the same on every proof.
TEST_F(GhostscriptRIPTest, MarksStayOnTheSheetWhateverThePagesPlacement) {
    ASSERT_TRUE(initialize());
    page_device->width = 100;
    page_device->height = 100;
    page_device->placement.scale = 0.5;
    page_setup->marks = "0 0 0 1 setcmykcolor 0 0 10 10 rectfill\n";
    run_job("1 0 0 0 setcmykcolor 0 0 10 10 rectfill showpage\n"
            "<< /PageSize [200 100] >> setpagedevice 1 0 0 0 setcmykcolor 0 0 10 10 rectfill "
            "showpage\n");

    ASSERT_EQ(output->pages.size(), 2u);
    for (const ReceivedPage& page : output->pages) {
        EXPECT_EQ(page.at(2, 97)[3], 255) << "the mark at the sheet's bottom left";
        EXPECT_EQ(page.at(8, 92)[3], 255) << "the mark at its own size";
        EXPECT_EQ(page.at(2, 97)[0], 0) << "the document's corner is not at the sheet's";
    }
    EXPECT_EQ(output->pages[0].at(27, 72)[0], 255)
        << "the document's page at half size in the middle";
    EXPECT_EQ(output->pages[1].at(2, 72)[0], 255)
        << "a page the document sized itself, placed at half";
}

// The tray a page's PostScript chose (a PPD's InputSlot code sets
// /MediaPosition) comes with the page's page device; a page without one
// says none.
TEST_F(GhostscriptRIPTest, EachPageTellsTheMediaPositionItsPostScriptSet) {
    ASSERT_TRUE(initialize());
    page_device->width = 100;
    page_device->height = 100;
    run_job("showpage <</ManualFeed false /MediaPosition 2>> setpagedevice showpage"
            " <</MediaPosition 0>> setpagedevice showpage\n");
    ASSERT_EQ(output->pages.size(), 3u) << text->text();
    EXPECT_EQ(output->pages[0].media_position, -1);
    EXPECT_EQ(output->pages[1].media_position, 2);
    EXPECT_EQ(output->pages[2].media_position, 0);
    EXPECT_EQ(text->text(), "") << "the request carrying it is not the job's output";
}

TEST_F(GhostscriptRIPTest, HostColourSetUpConvertsEveryPixelWhenItSaysSo) {
    colour->changes = true;
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "bands");
        memory->frame_answer = frame;
        ASSERT_TRUE(initialize());
        page_device->width = 10;
        page_device->height = 10;
        output->pages.clear();
        colour->pixels = 0;
        run_job("showpage\n");
        ASSERT_EQ(output->pages.size(), 1u);
        // Frames go to the host as whole planes, each row with its padding
        // to 16 bytes, so that the host may convert parts of a page at once.
        EXPECT_EQ(colour->pixels, frame ? 160 : 100);
        EXPECT_EQ(output->pages[0].at(5, 5)[3], 255) << "white became black";
        rip->Shutdown();
    }
    colour->changes = false;
    ASSERT_TRUE(initialize());
    output->pages.clear();
    colour->pixels = 0;
    run_job("showpage\n");
    EXPECT_EQ(colour->pixels, 0);
    EXPECT_TRUE(output->pages.at(0).blank());
}

TEST_F(GhostscriptRIPTest, StartUpFileDefinesTheProceduresOfThePlacedMarks) {
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    run_job("Tz_BeginEPSF 1 0 0 0 Tzsetcmykcolor 0 0 20 20 rectfill showpage Tz_EndEPSF\n"
            "(after) print flush showpage\n");
    EXPECT_EQ(text->text(), "after");
    ASSERT_EQ(output->pages.size(), 1u) << "the placed file's showpage does nothing";
    EXPECT_EQ(output->pages[0].at(10, 10)[0], 255);
}

TEST_F(GhostscriptRIPTest, InitialisationDefinesTheRGBSpaceGhostscriptTakesRGBDataIn) {
    ASSERT_TRUE(initialize());
    EXPECT_NE(std::find(command->given.begin(), command->given.end(), "TzDefineRGBSpace sRGB sRGB"),
              command->given.end());
}

TEST_F(GhostscriptRIPTest, PostScriptErrorIsReportedAndTheRestOfTheJobFlushed) {
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    run_job("(before) print flush\nnosuchoperator\n(after) print flush showpage\n");
    EXPECT_EQ(text->text(), "before%%[ Error: undefined; OffendingCommand: nosuchoperator ]%%\n");
    EXPECT_TRUE(output->pages.empty());

    text->clear();
    run_job("(next job) print flush showpage\n");
    EXPECT_EQ(text->text(), "next job");
    EXPECT_EQ(output->pages.size(), 1u);
}

TEST_F(GhostscriptRIPTest, JobThatNeverEndsIsHaltedAndTheNextJobRuns) {
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    ASSERT_TRUE(start_job());
    auto running = std::async(std::launch::async, [&] {
        const std::string forever = "{} loop\n";
        return rip->Execute(forever.data(), int32_t(forever.size()));
    });
    EXPECT_EQ(running.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    rip->Interrupt();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_TRUE(running.get());
    EXPECT_TRUE(rip->EndJob());
    EXPECT_NE(text->text().find("%%[ Error: interrupt"), std::string::npos) << text->text();

    text->clear();
    run_job("(next job) print flush showpage\n");
    EXPECT_EQ(text->text(), "next job");
    EXPECT_EQ(output->pages.size(), 1u);
}

// The interpreter's worker, the one child of this process running it; a
// pid of 0 when there is none.
test_support::ChildProcess worker_of_this_process() {
    const std::vector<test_support::ChildProcess> workers =
        test_support::children_running("PostScriptWorker");
    return workers.size() == 1 ? workers.front() : test_support::ChildProcess{};
}

// A worker killed in the middle of a job fails that job with a text that
// says so, and the system log says how it ended; the next job runs on a new
// worker. So does a job after a worker that was killed between jobs.
TEST_F(GhostscriptRIPTest, KilledWorkerFailsItsJobAndTheNextJobRunsOnANewOne) {
    ScopedSystemLog log;
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    ASSERT_TRUE(start_job());
    auto running = std::async(std::launch::async, [&] {
        const std::string job = "showpage (drawing) print flush {} loop\n";
        return rip->Execute(job.data(), int32_t(job.size()));
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text->text().find("drawing") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const pid_t killed = worker_of_this_process().pid;
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_EQ(running.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(running.get());
    EXPECT_TRUE(rip->EndJob());
    EXPECT_EQ(text->text(),
              "drawing%%[ Error: The PostScript interpreter stopped unexpectedly ]%%\n");
    log.expect_error_line(L"The PostScript interpreter stopped unexpectedly: its worker was ended "
                          L"by signal 9 (Killed). "
                          L"The job fails; a new worker takes the next job.");

    output->pages.clear();
    text->clear();
    run_job("(next job) print flush showpage\n");
    EXPECT_EQ(text->text(), "next job");
    EXPECT_EQ(output->pages.size(), 1u);

    const pid_t idle = worker_of_this_process().pid;
    ASSERT_GT(idle, 0);
    EXPECT_NE(idle, killed);
    ASSERT_EQ(::kill(idle, SIGKILL), 0);
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (worker_of_this_process().state != 'Z' && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(worker_of_this_process().state, 'Z') << "ended, not yet reaped by the interpreter";
    output->pages.clear();
    text->clear();
    run_job("(after an idle death) print flush showpage\n");
    EXPECT_EQ(text->text(), "after an idle death");
    EXPECT_EQ(output->pages.size(), 1u);
    log.expect_error_line(
        L"The PostScript interpreter stopped unexpectedly between jobs: its worker was ended by "
        L"signal 9 (Killed). A new worker is started.");
}

cpu_set_t processors_of_this_thread() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// A job in bands keeps its caller on one processor with the worker until it
// ends; a job in frames leaves it its processors, as its pages are converted
// while the worker draws on.
TEST_F(GhostscriptRIPTest, AJobInBandsKeepsItsCallerOnOneProcessorOnlyUntilItEnds) {
    const cpu_set_t before = processors_of_this_thread();
    ASSERT_TRUE(initialize());
    for (const bool halted : {false, true}) {
        SCOPED_TRACE(halted ? "halted" : "ended");
        ASSERT_TRUE(start_job());
        cpu_set_t during = processors_of_this_thread();
        if (CPU_COUNT(&before) > 1) {
            EXPECT_EQ(CPU_COUNT(&during), 1);
        }
        if (halted)
            rip->Interrupt();
        const std::string page = "showpage\n";
        EXPECT_TRUE(rip->Execute(page.data(), int32_t(page.size())));
        EXPECT_TRUE(rip->EndJob());
        cpu_set_t after = processors_of_this_thread();
        EXPECT_TRUE(CPU_EQUAL(&after, &before));
    }

    memory->frame_answer = true;
    run_job("showpage\n"); // the host's answer is asked at a job's start
    ASSERT_TRUE(start_job());
    cpu_set_t during = processors_of_this_thread();
    EXPECT_TRUE(CPU_EQUAL(&during, &before)) << "a job in frames";
    EXPECT_TRUE(rip->EndJob());
}

// A frame page goes to the host while the worker draws the next one: each
// page must come whole, as drawn, and in order, whether pages come in small
// pieces of the job, several in one piece, or the last only at the job's end;
// and so in the next job too, whose pages are larger or smaller than the
// memory the last job's copies were made in.
TEST_F(GhostscriptRIPTest, FramePagesComeAsDrawnAndInOrderWhileTheWorkerDrawsOn) {
    memory->frame_answer = true;
    ASSERT_TRUE(initialize());
    page_device->resolution = 72;
    // Page n has a cyan bar of its own, 10 points wide at x = 20 n.
    const auto page = [](int n) {
        return "0 0 0 0 setcmykcolor 1 0 0 0 setcmykcolor " + std::to_string(20 * n) +
               " 0 10 50 rectfill showpage\n";
    };
    const std::string padding = "%" + std::string(8000, '-') + "\n";
    const std::vector<std::string> pieces = {page(0), page(1) + page(2) + padding, "%%Page: 4 4\n",
                                             page(3), page(4)};
    for (const auto& [width, height] :
         {std::pair{100, 50}, std::pair{300, 200}, std::pair{100, 60}}) {
        SCOPED_TRACE("a page of " + std::to_string(width) + " by " + std::to_string(height));
        page_device->width = width;
        page_device->height = height;
        output->pages.clear();
        const int marked_before = page_setup->pages;
        ASSERT_TRUE(start_job());
        for (const std::string& piece : pieces)
            EXPECT_TRUE(rip->Execute(piece.data(), int32_t(piece.size())));
        EXPECT_TRUE(rip->EndJob());

        ASSERT_EQ(output->pages.size(), 5u) << text->text();
        EXPECT_EQ(page_setup->pages - marked_before, 5);
        for (int n = 0; n < 5; ++n) {
            ASSERT_EQ(output->pages[size_t(n)].width, width);
            for (int bar = 0; bar < 5; ++bar)
                EXPECT_EQ(output->pages[size_t(n)].at(20 * bar + 5, height - 25)[0],
                          bar == n ? 255 : 0)
                    << "page " << n << ", the bar of page " << bar;
            EXPECT_EQ(output->pages[size_t(n)].at(width - 1, height - 1)[0], 0)
                << "page " << n << " is blank there";
        }
    }
    EXPECT_EQ(text->text(), "");
}

TEST_F(GhostscriptRIPTest, JobThatQuitsLeavesTheInterpreterForTheNextJob) {
    ASSERT_TRUE(initialize());
    run_job("quit\n");
    text->clear();
    run_job("(next job) print flush\n");
    EXPECT_EQ(text->text(), "next job");
}

TEST_F(GhostscriptRIPTest, JobCannotTouchFilesOutsideTheFontFolders) {
    ASSERT_TRUE(initialize());
    const fs::path own = program / "settings.txt";
    test_support::write_file(own, "the server's own");
    const fs::path outside = program / "outside.txt";
    const fs::path fonts = program / "psfs" / "fonts";
    fs::create_directories(fonts);
    const fs::path cid_fonts = program / "psfs" / "resource" / "CIDFont";
    fs::create_directories(cid_fonts);
    fs::create_directories(program / "psfs" / "resource" / "Font");
    struct Case {
        const char* name;
        std::string postscript;
        bool allowed;
    } cases[] = {
        {"read the server's file",
         "(" + own.string() + ") (r) file 100 string readstring pop print", false},
        {"write outside", "(" + outside.string() + ") (w) file (x) writestring", false},
        {"delete the server's file", "(" + own.string() + ") deletefile", false},
        {"rename the server's file", "(" + own.string() + ") (" + outside.string() + ") renamefile",
         false},
        {"write into the font folder",
         "(" + (fonts / "f.pfa").string() + ") (w) file dup (x) writestring closefile", true},
        {"write a CID font where the download dialog lists them",
         "(" + (cid_fonts / "Ryumin-Light").string() + ") (w) file dup (x) writestring closefile",
         true},
        {"write a CID font by the interpreter's own path",
         "(resource/CIDFont/GothicBBB-Medium) (w) file dup (x) writestring closefile", true},
        {"write elsewhere among the resources", "(resource/Font/Other) (w) file (x) writestring",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->clear();
        run_job(c.postscript + "\n(done) print flush\n");
        const std::string said = text->text();
        if (c.allowed)
            EXPECT_EQ(said, "done");
        else
            EXPECT_EQ(said.rfind("%%[ Error: ", 0), 0u) << said;
    }
    EXPECT_EQ(test_support::read_file(own), "the server's own");
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(fonts / "f.pfa"));
    EXPECT_TRUE(fs::exists(cid_fonts / "Ryumin-Light"));
    EXPECT_TRUE(fs::exists(cid_fonts / "GothicBBB-Medium"));
    EXPECT_FALSE(fs::exists(program / "psfs" / "resource" / "Font" / "Other"));
}

TEST_F(GhostscriptRIPTest, InputWithoutAJobIsRunAndAnswersOnTheTextOutput) {
    ASSERT_TRUE(initialize());
    const std::string query = "(language level ) print languagelevel = flush ";
    EXPECT_TRUE(rip->Execute(query.data(), int32_t(query.size())));
    EXPECT_TRUE(rip->EndJob());
    EXPECT_EQ(text->text(), "language level 3\n");
}

// A font download's conversation: its own text output, no raster, the
// interpreter's own page device, pieces of input each ended by the host.
class DownloadJob {
public:
    explicit DownloadJob(IHvPostScriptRIP& rip) : rip_(rip) {
        InterfacePtr<IHvPSPageDevice> defaults(rip_.GetPageDevice(), false);
        started = rip_.StartJob(defaults.get(), 3, nullptr, nullptr, nullptr, replies.get());
    }
    void piece(const std::string& postscript) {
        EXPECT_TRUE(rip_.Execute(postscript.data(), int32_t(postscript.size())));
        rip_.EndInput();
    }

    InterfacePtr<HvObject<CollectingTextOut>> replies = make<CollectingTextOut>();
    bool started = false;

private:
    IHvPostScriptRIP& rip_;
};

TEST_F(GhostscriptRIPTest, JobsOwnTextOutputTakesItsTextInPlaceOfTheSharedOne) {
    ASSERT_TRUE(initialize());
    {
        DownloadJob download(*rip.get());
        ASSERT_TRUE(download.started);
        download.piece(
            "(reply) print flush\n(%stderr) (w) file dup (to the log) writestring flushfile\n");
        download.piece("nosuchoperator\n");
        EXPECT_TRUE(rip->EndJob());
        EXPECT_EQ(download.replies->text(),
                  "reply%%[ Error: undefined; OffendingCommand: nosuchoperator ]%%\n");
        EXPECT_EQ(download.replies->log(), "to the log");
    }
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->log(), "");

    run_job("(shared again) print flush\n");
    EXPECT_EQ(text->text(), "shared again");
}

TEST_F(GhostscriptRIPTest, EndOfInputEndsOnePieceAsAtEndOfFileAndTheJobGoesOn) {
    ASSERT_TRUE(initialize());
    DownloadJob download(*rip.get());
    ASSERT_TRUE(download.started);
    const std::string unended = "(last token) print";
    ASSERT_TRUE(rip->Execute(unended.data(), int32_t(unended.size())));
    EXPECT_EQ(download.replies->text(), "") << "the last token may go on in the next data";
    rip->EndInput();
    EXPECT_EQ(download.replies->text(), "last token")
        << "the end of the piece runs it and sends its output";

    download.replies->clear();
    download.piece("/kept 42 def nosuchoperator (rest of the piece) print\n");
    download.piece("kept =only (; next piece) print");
    download.piece("{ (unclosed) print");
    download.piece("(after) print");
    const std::string said = download.replies->text();
    const std::string first_two =
        "%%[ Error: undefined; OffendingCommand: nosuchoperator ]%%\n42; next piece";
    EXPECT_EQ(said.substr(0, first_two.size()), first_two);
    EXPECT_EQ(said.find("%%[ Error: syntaxerror; ", first_two.size()), first_two.size()) << said;
    EXPECT_TRUE(said.ends_with(" ]%%\nafter")) << said;
    rip->EndInput();
    EXPECT_TRUE(rip->EndJob());

    text->clear();
    run_job("/kept where { pop (kept) } { (gone) } ifelse print flush\n");
    EXPECT_EQ(text->text(), "gone") << "what the job defined ends with it";
}

TEST_F(GhostscriptRIPTest, UnusablePageDeviceRefusesTheJob) {
    ASSERT_TRUE(initialize());
    struct Case {
        const char* name;
        double width, height, resolution;
    } cases[] = {{"no width", 0, 792, 300},
                 {"negative height", 612, -1, 300},
                 {"no resolution", 612, 792, 0},
                 {"a page of terabytes", 14000, 14000, 9000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_device->width = c.width;
        page_device->height = c.height;
        page_device->resolution = c.resolution;
        EXPECT_FALSE(start_job());
    }
    page_device->width = 20;
    page_device->height = 20;
    page_device->resolution = 72;
    run_job("showpage\n");
    EXPECT_EQ(output->pages.size(), 1u);
}

// What the job's own page device asks for is bounded as the host's is; a
// page the host would print at the wrong size is refused. Each fails the job
// with its reason, and the next job prints.
TEST_F(GhostscriptRIPTest, JobsOwnPageDeviceIsBoundLikeTheHosts) {
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    page_device->resolution = 72;
    struct Case {
        const char* name;
        const char* postscript;
        const char* reason;
    } cases[] = {
        {"100 000 dpi", "<< /HWResolution [100000 100000] >> setpagedevice showpage",
         "limitcheck: the resolution of 100000 x 100000 dpi is higher than 10000 dpi"},
        // Its page size is placed on the host's media; its resolution is its own.
        {"a raster of terabytes within the sides and resolution",
         "<< /PageSize [14000 14000] /HWResolution [9000 9000] >> setpagedevice showpage",
         "the job set a resolution of 9000 x 9000 dpi"},
        {"its own resolution", "<< /HWResolution [144 144] >> setpagedevice showpage",
         "the page is refused: the job set a resolution of 144 x 144 dpi; this printer's pages are "
         "RIP'ed at "
         "72 x 72 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->clear();
        output->pages.clear();
        run_job(std::string(c.postscript) + "\n");
        EXPECT_EQ(text->text().rfind("%%[ Error: ", 0), 0u) << text->text();
        EXPECT_NE(text->text().find(c.reason), std::string::npos) << text->text();
        EXPECT_TRUE(output->pages.empty());

        text->clear();
        run_job("(next job) print flush showpage\n");
        EXPECT_EQ(text->text(), "next job");
        ASSERT_EQ(output->pages.size(), 1u);
        EXPECT_EQ(output->pages[0].width, 20);
    }
    // A page size of the job's own, however large, is placed on the host's
    // media: the page prints at the host's size.
    text->clear();
    output->pages.clear();
    run_job("<< /PageSize [100000 100000] >> setpagedevice showpage\n");
    ASSERT_EQ(output->pages.size(), 1u) << text->text();
    EXPECT_EQ(output->pages[0].width, 20);
    EXPECT_EQ(text->text(), "");
}

// The interpreter built here with a small memory ceiling: whatever a job
// allocates, the worker cannot take more, and the job fails with a text.
TEST_F(GhostscriptRIPTest, WorkerCannotTakeMoreThanItsMemoryCeiling) {
    rip = InterfacePtr<IHvPostScriptRIP>(
        new gs_rip::GhostscriptRIP(program.path().string(),
                                   (program / "Plugins" / "PostScriptWorker").string(), 512u << 20),
        false);
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    run_job(
        "/kept 100 array def 0 1 99 { kept exch 10000000 string put } for (kept) print flush\n");
    EXPECT_EQ(text->text().rfind("%%[ Error: VMerror", 0), 0u) << text->text();

    // A page device within the page limits whose raster is past the ceiling:
    // the worker goes, the job says why, a new worker takes the next job.
    text->clear();
    page_device->width = 3600;
    page_device->height = 3600;
    page_device->resolution = 300;
    run_job("showpage\n");
    EXPECT_NE(text->text().find("does not fit in the interpreter's memory"), std::string::npos)
        << text->text();
    EXPECT_TRUE(output->pages.empty());

    text->clear();
    page_device->width = 20;
    page_device->height = 20;
    page_device->resolution = 72;
    run_job("(next job) print flush showpage\n");
    EXPECT_EQ(text->text(), "next job");
    EXPECT_EQ(output->pages.size(), 1u);
}

// A job that asks for memory without end fails with VMerror once it holds
// what the interpreter allows one job, well below the machine's memory; the
// host's setting moves that bound; the next job runs.
TEST_F(GhostscriptRIPTest, AJobThatAsksForMemoryWithoutEndFailsAtItsBound) {
    struct Case {
        const char* name;
        std::string setting;
        uint64_t bound;
    } cases[] = {
        {"the interpreter's own bound", "", gs_rip::default_job_memory},
        {"the shop's setting", std::to_string(uint64_t(300) << 20), uint64_t(300) << 20},
    };
    constexpr uint64_t piece = 10000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rip = InterfacePtr<IHvPostScriptRIP>(
            new gs_rip::GhostscriptRIP(program.path().string(),
                                       (program / "Plugins" / "PostScriptWorker").string()),
            false);
        command->job_memory = c.setting;
        ASSERT_TRUE(initialize());
        page_device->width = 20;
        page_device->height = 20;
        text->clear();
        run_job(
            "/n 0 def /a [] def { { /a [ a " + std::to_string(piece) +
            " string ] def /n n 1 add def } loop }"
            " stopped pop /a [] def $error /errorname get =only ( after ) print n =only flush\n");
        const std::string said = text->text();
        ASSERT_EQ(said.rfind("VMerror after ", 0), 0u) << said;
        const uint64_t held = std::strtoull(said.c_str() + 14, nullptr, 10) * piece;
        EXPECT_LE(held, c.bound);
        EXPECT_GE(held, c.bound / 2) << "the job's bound, not another, stopped it";

        text->clear();
        run_job("(next job) print flush showpage\n");
        EXPECT_EQ(text->text(), "next job");
    }
}

// The marks request is the worker's secret: a job printing a marker, running
// the marks procedure or reading it cannot make the host mark a page twice
// or hand it marks out of turn.
TEST_F(GhostscriptRIPTest, JobCannotAskForTheHostsPageMarksItself) {
    ASSERT_TRUE(initialize());
    page_device->width = 20;
    page_device->height = 20;
    page_setup->marks = "0 0 0 1 setcmykcolor 0 0 5 5 rectfill\n";
    run_job("(%%[Tz_PageMarks]%%) print flush Tz_PageMarks Tz_PageMarks showpage\n"
            "{ /Tz_PageMarks load 0 get } stopped { (hidden) } { (seen) } ifelse print flush "
            "showpage\n");
    EXPECT_EQ(text->text(), "%%[Tz_PageMarks]%%hidden");
    EXPECT_EQ(page_setup->pages, 2) << "one request of the host per page";
    ASSERT_EQ(output->pages.size(), 2u);
    EXPECT_EQ(output->pages[1].at(2, 17)[3], 255) << "the second page has its own marks";
}

// The worker's marks file cannot be written: the page is not delivered and
// the job says why; once it can be written again pages print.
TEST_F(GhostscriptRIPTest, PageWhoseMarksCannotBeWrittenFailsTheJob) {
    const fs::path temporary = program / "tmp";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    ASSERT_TRUE(initialize());
    ::unsetenv("TMPDIR");
    fs::path marks;
    for (const auto& entry : fs::recursive_directory_iterator(temporary))
        if (entry.path().filename() == "marks.ps")
            marks = entry.path();
    ASSERT_FALSE(marks.empty());
    fs::remove(marks);
    fs::create_directory(marks);
    page_device->width = 20;
    page_device->height = 20;
    page_setup->marks = "0 0 0 1 setcmykcolor 0 0 5 5 rectfill\n";
    run_job("showpage\n");
    EXPECT_NE(text->text().find("%%[ Error: ioerror: the page's proof marks could not be written"),
              std::string::npos)
        << text->text();
    EXPECT_TRUE(output->pages.empty());

    fs::remove(marks);
    text->clear();
    run_job("showpage\n");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(output->pages.size(), 1u);
}

// Without its "psfs" folder the interpreter grants no relative path: they
// would otherwise name files of the server's own working folder.
TEST_F(GhostscriptRIPTest, MissingInterpreterFolderGrantsNoRelativePath) {
    fs::remove_all(program / "psfs");
    fs::create_directories(program / "CMYKControlScales");
    fs::create_directories(program / "fonts");
    test_support::write_file(program / "CMYKControlScales" / "probe.ps",
                             "(probe ran) print flush\n");
    const fs::path before = fs::current_path();
    fs::current_path(program.path());
    const bool started = initialize();
    fs::current_path(before);
    ASSERT_TRUE(started);
    for (const char* job :
         {"(CMYKControlScales/probe.ps) run\n", "(fonts/new.pfa) (w) file (x) writestring\n"}) {
        SCOPED_TRACE(job);
        text->clear();
        run_job(job);
        EXPECT_EQ(text->text().rfind("%%[ Error: ", 0), 0u) << text->text();
    }
    EXPECT_FALSE(fs::exists(program / "fonts" / "new.pfa"));
}

TEST_F(GhostscriptRIPTest, MissingWorkerFailsInitialisation) {
    fs::remove(program / "Plugins" / "PostScriptWorker");
    EXPECT_FALSE(initialize());
}

} // namespace
