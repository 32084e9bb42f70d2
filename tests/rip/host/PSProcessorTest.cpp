// The PostScript processor driving a scripted interpreter over one job: what
// the interpreter is given (the job echo, the job's lines without the
// withheld features, its byte sections), the job mode, the output chosen,
// the page and page-device reports, and the failures by step.

#include "rip/PSProcessor.h"
#include "core/ScopedSystemLog.h"
#include "core/contract/PSFatalError.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/NewPageMessage.h"
#include "foundation/RawDataMessage.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "rip/PSInterpreterLock.h"
#include "rip/PostScriptPageDeviceMessage.h"
#include "rip/marks/MarkFakes.h"
#include "support/CollectingSink.h"
#include "support/Eventually.h"
#include "support/FakeJobInfo.h"
#include "support/LogFixture.h"
#include "support/StageReports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using marks_test::FakePageDevice;
using test_support::CollectingSink;
using test_support::FakeJobInfo;

// A separations queue that the output stands in with.
class OutputQueue : public StdSeparationsQueue {
public:
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name))
            return static_cast<ISeparationsQueue*>(this);
        return queue_interface(name);
    }
    using StdSeparationsQueue::PopFront;
};

// The interpreter's environment as the processor asks it.
class FakeHost : public PSJobHost {
public:
    FakeHost() { set_ps_job_host(this); }
    ~FakeHost() { set_ps_job_host(nullptr); }

    InterfacePtr<IHvPSPageDevice> make_page_device(IHvPostScriptRIP&, IHvJobInfo&,
                                                   ControlScalePageSetup*) override {
        return InterfacePtr<IHvPSPageDevice>(page_device.get());
    }
    bool whole_page_fits() override { return frame_fits; }
    Output make_output(bool frame, IHvPSPageDevice&, uint32_t, InterfacePtr<IMessageDest>,
                       InterfacePtr<IMessageDest>, IHvUnknown& given) override {
        frame_output = frame;
        progress = &given;
        return {InterfacePtr<IHvUnknown>(static_cast<ISeparationsQueue*>(queue.get())),
                InterfacePtr<ISeparationsQueue>(queue.get())};
    }
    InterfacePtr<IHvPSColor> make_colour(IHvJobInfo&, IHvPSPageDevice&) override { return {}; }
    void attach_job(IPSErrorHandler* given, int32_t id) override {
        handler = given;
        job_id = id;
    }

    InterfacePtr<HvObject<FakePageDevice>> page_device{new HvObject<FakePageDevice>(), false};
    InterfacePtr<HvObject<OutputQueue>> queue{new HvObject<OutputQueue>(), false};
    bool frame_fits = false;
    bool frame_output = false;
    IHvUnknown* progress = nullptr;
    IPSErrorHandler* handler = nullptr;
    int32_t job_id = 0;
};

// Obeys the comments "%%%page", "%%%error" and "%%%fatal" in what it is
// given: a page (with the page device reported before the first), an
// interpreter error on the text output, a fatal error.
class ScriptedInterpreter : public IHvPostScriptRIP {
public:
    explicit ScriptedInterpreter(FakeHost& host) : host_(host) {}

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPostScriptRIP::interface_name))
            return static_cast<IHvPostScriptRIP*>(this);
        return nullptr;
    }
    bool Initialize(int32_t, IHvPSMemory*, IHvPSPrinterList*, IHvPSTextOut*,
                    IHvPSCommand*) override {
        return true;
    }
    IHvPSPageDevice* GetPageDevice() override { return nullptr; }
    bool StartJob(IHvUnknown* page_device, int32_t job_mode, IHvUnknown* output, IHvUnknown* setup,
                  IHvPSColor*, IHvUnknown*) override {
        mode = job_mode;
        ++starts;
        held_at_start = held_flag != nullptr && *held_flag;
        pages_ = 0;
        started_with_objects = page_device != nullptr && output != nullptr && setup != nullptr;
        return start_result;
    }
    bool Execute(const char* text, int32_t length) override {
        const std::string piece(text, static_cast<size_t>(length));
        given += piece;
        ++executes;
        if (piece.find("%%%fatal") != std::string::npos)
            throw PSFatalError("the interpreter died");
        if (piece.find("%%%error") != std::string::npos)
            host_.handler->OnError("undefined in foo");
        if (piece.find("%%%page") != std::string::npos)
            page();
        return true;
    }
    void EndInput() override {}
    void Interrupt() override { ++interrupts; }
    bool EndJob() override {
        ++ends;
        return end_result;
    }
    void Shutdown() override {}

    std::string given;

    int executes = 0;
    int32_t mode = 0;
    int32_t starts = 0;
    int32_t interrupts = 0;
    int32_t ends = 0;
    bool start_result = true;
    bool end_result = true;
    bool started_with_objects = false;
    // The processor's held flag, as StartJob saw it.
    std::shared_ptr<std::atomic<bool>> held_flag;
    bool held_at_start = false;

private:
    void page() {
        IHvPSPageDevice* device = host_.page_device.get();
        if (host_.frame_output) {
            InterfacePtr<IHvFrameProgress> frame(
                static_cast<IHvFrameProgress*>(
                    host_.progress->QueryInterface(IHvFrameProgress::interface_name)),
                false);
            if (pages_++ == 0)
                frame->SetPageDevice(device);
            frame->BeginPage(0);
            frame->EndPage();
        } else {
            InterfacePtr<IHvBandProgress> band(
                static_cast<IHvBandProgress*>(
                    host_.progress->QueryInterface(IHvBandProgress::interface_name)),
                false);
            if (pages_++ == 0)
                band->SetPageDevice(device);
            band->BeginPage(0, 8);
            band->SetProgress(8);
        }
    }

    FakeHost& host_;
    int pages_ = 0;
};

RawDataMessage* raw_data(const std::string& bytes) {
    RawDataMessage::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return new RawDataMessage(std::move(block), int32_t(bytes.size()));
}

constexpr int32_t job_id = 12;

class PSProcessorTest : public ::testing::Test {
protected:
    PSProcessorTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        job->job_id = job_id;
        job->document_path = L"/jobs/a (b)\\c.ps";
    }

    // Runs the job's text through a new processor to its DoneMessage: the
    // text of its exception message, empty when none came.
    // With stop set, a StopMessage follows the job's first block.
    std::wstring run(const std::string& text, bool stop = false) {
        InterfacePtr<MessageQueue> source(new HvObject<MessageQueue>(8), false);
        InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(64), false);
        InterfacePtr<HvObject<PSProcessor>> processor(new HvObject<PSProcessor>(), false);
        processor->set_id(3);
        processor->init(interpreter.get(), job.get());
        processor->set_held_flag(held);
        last_processor = processor;
        EXPECT_TRUE(processor->start(out.get(), source.get(), out.get()).started);
        if (stop_before_begin)
            source->put(new StopMessage());
        source->put(new JobBeginMessage(0, job_id, L"/spool/job.ps"));
        for (size_t at = 0; at < text.size(); at += 100) {
            source->put(raw_data(text.substr(at, 100)));
            if (stop && at == 0)
                source->put(new StopMessage());
        }
        source->put(new JobEndMessage());
        if (while_running)
            while_running(*processor.get());
        job_ends = 0;
        const std::wstring error =
            test_support::drain_processor_output(*out.get(), *reports.get(), [&](Message& message) {
                if (dynamic_cast<JobEndMessage*>(&message) != nullptr)
                    ++job_ends;
            });
        source->close();
        bytes_passed = processor->get_status();
        pages = processor->get_pages_begun();
        return error;
    }

    ScopedSystemLog log;
    FakeHost host;
    InterfacePtr<HvObject<ScriptedInterpreter>> interpreter{new HvObject<ScriptedInterpreter>(host),
                                                            false};
    InterfacePtr<HvObject<FakeJobInfo>> job{new HvObject<FakeJobInfo>(), false};
    InterfacePtr<HvObject<CollectingSink>> reports{new HvObject<CollectingSink>(), false};
    int32_t job_ends = 0;
    int32_t bytes_passed = 0;
    int32_t pages = 0;
    // What the pipeline reads to know whether the job holds the interpreter.
    std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>>(false);
    // Runs once the job is given, while the processor works on it.
    std::function<void(PSProcessor&)> while_running;
    // A StopMessage comes before the job's JobBeginMessage.
    bool stop_before_begin = false;
    // The last processor run, kept alive past its thread's end.
    InterfacePtr<HvObject<PSProcessor>> last_processor;
};

TEST_F(PSProcessorTest, AJobReachesTheInterpreterBehindItsEcho) {
    const std::string text = "%!PS\n%%BeginFeature: *PageSize A4\nA4 code\n%%EndFeature\n"
                             "%%BeginFeature: *Duplex True\nduplex code\n%%EndFeature\n"
                             "%%BeginData: 4 Binary Bytes\nabcd\n%%%page\nshowpage\n";
    EXPECT_EQ(run(text), L"");
    // Prints "%%[ 12 path ]%%" and CR LF; the path as a string literal.
    const std::string echo = "(%%[ 12 /jobs/a \\(b\\)\\\\c.ps ]%%\\r\\n) print flush ";
    EXPECT_EQ(PSProcessor::job_echo(job_id, "/jobs/a (b)\\c.ps"), echo);
    EXPECT_EQ(interpreter->given,
              echo + "%!PS\n%%EndFeature\n%%BeginFeature: *Duplex True\nduplex code\n"
                     "%%EndFeature\n%%BeginData: 4 Binary Bytes\nabcd\n%%%page\nshowpage\n");
    EXPECT_EQ(bytes_passed, int32_t(text.size()));
    EXPECT_TRUE(interpreter->started_with_objects);
    EXPECT_EQ(interpreter->ends, 1);
    EXPECT_EQ(interpreter->interrupts, 0);
    EXPECT_EQ(job_ends, 1);
    EXPECT_EQ(pages, 1);
    // The job is the environment's only while it runs.
    EXPECT_EQ(host.job_id, 0);
    EXPECT_EQ(host.handler, nullptr);
    // The job begins on the reports, then the page device and the page.
    EXPECT_EQ(reports->count<JobBeginMessage>(), 1);
    auto* device = reports->wait_for<PostScriptPageDeviceMessage>();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->is_frame_output());
    EXPECT_TRUE(device->wants_frame_buffer());
    EXPECT_EQ(device->get_sender_id(), 3u);
    EXPECT_EQ(reports->count<NewPageMessage>(), 1);
}

TEST_F(PSProcessorTest, LinesReachTheInterpreterInPiecesNotOneCallEach) {
    std::string text;
    for (int line = 0; line < 2000; ++line)
        text += "0 0 moveto " + std::to_string(line) + " 0 lineto stroke\n";
    text += "%%PlateColor: Cyan\n";
    EXPECT_EQ(run(text), L"");
    EXPECT_LE(interpreter->executes, 6) << "the echo, the pieces of the lines, the comment line";
    EXPECT_EQ(interpreter->given.substr(interpreter->given.size() - text.size()), text);
}

TEST_F(PSProcessorTest, TheJobModeAndTheOutputFollowTheJob) {
    struct Case {
        const char* name;
        bool hold_for_preview, rip_only;
        const wchar_t* slot;
        int32_t mode;
    };
    const Case cases[] = {
        {"held for preview with a slot", true, false, L"Tray1", 3},
        {"RIP only", false, true, L"", 3},
        {"a slot", false, false, L"Tray1", 1},
        {"neither", false, false, L"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->hold_for_preview = c.hold_for_preview;
        job->rip_only = c.rip_only;
        job->input_slot = c.slot;
        EXPECT_EQ(PSProcessor::job_mode(*job.get(), false), c.mode);
    }
    job->input_slot = L"";
    EXPECT_EQ(PSProcessor::job_mode(*job.get(), true), 1) << "the best-media preference";

    // A whole page fits: frames, unless the page device anti-aliases; a
    // recombined separated page wants the frame buffer.
    host.frame_fits = true;
    host.page_device->anti_alias_level = 1;
    EXPECT_EQ(run("%%%page\n"), L"");
    EXPECT_FALSE(host.frame_output);
    host.page_device->anti_alias_level = 0;
    host.page_device->pre_separated = true;
    host.page_device->recombine = true;
    reports->take_all();
    EXPECT_EQ(run("%%%page\n"), L"");
    EXPECT_TRUE(host.frame_output);
    auto* device = reports->wait_for<PostScriptPageDeviceMessage>();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->is_frame_output());
    EXPECT_TRUE(device->wants_frame_buffer());
}

TEST_F(PSProcessorTest, PlatesQueueIntoTheOutputAndLatePlatesWarnOnce) {
    EXPECT_EQ(run("%%PlateColor: Cyan\n%%PlateColor: Cyan\n"), L"");
    EXPECT_EQ(host.queue->PopFront(), "\f");
    EXPECT_EQ(host.queue->PopFront(), "Cyan");
    EXPECT_EQ(host.queue->PopFront(), "\f");
    EXPECT_EQ(host.queue->PopFront(), "Cyan");

    host.queue->Clear();
    reports->take_all();
    EXPECT_EQ(run("%%%page\n%%PlateColor: Cyan\n%%PlateColor: Magenta\n"), L"");
    EXPECT_EQ(reports->count<AddJobWarningMessage>(), 1);
    EXPECT_EQ(reports->wait_for<AddJobWarningMessage>()->get_text(), get_text(577));
    EXPECT_FALSE(host.queue->HasSeparations());
}

TEST_F(PSProcessorTest, FailuresByStep) {
    struct Case {
        const char* name;
        std::string text;
        bool start_result, end_result;
        std::wstring error;
        int32_t interrupts, ends;
        bool fatal;
        std::wstring document_path = L"/jobs/job.ps";
    };
    const Case cases[] = {
        {"StartJob refused", "x\n", false, true, L"PostScript RIP error: StartJob error", 0, 0,
         false},
        {"EndJob refused", "x\n", true, false, L"PostScript RIP error: EndJob error", 0, 1, false},
        {"an interpreter error", "%%%error\nmore\n", true, true,
         format_text1(644, L"undefined in foo"), 0, 1, false},
        {"a fatal error while scanning", "%%%fatal\n", true, true, L"Fatal PostScript error - 3", 0,
         0, true},
        {"a fatal error in the job echo", "x\n", true, true, L"Fatal PostScript error - 2", 0, 0,
         true, L"/jobs/%%%fatal.ps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interpreter->start_result = c.start_result;
        interpreter->end_result = c.end_result;
        interpreter->interrupts = interpreter->ends = 0;
        job->document_path = c.document_path;
        EXPECT_EQ(run(c.text), c.error);
        EXPECT_EQ(interpreter->interrupts, c.interrupts);
        EXPECT_EQ(interpreter->ends, c.ends);
        EXPECT_EQ(job_ends, 0);
        EXPECT_EQ(host.handler, nullptr);
        if (c.fatal)
            log.expect_error_line(L"Initializer Error: \"Scheduler\" pointer is NULL.");
    }
}

// A stop while the job is fed interrupts the interpreter and ends the job as
// usual, with a job end of its own.
TEST_F(PSProcessorTest, AStopWhileFeedingEndsTheJobNormally) {
    const std::string text = "%!PS\n" + std::string(300, 'x') + "\nshowpage\n";
    EXPECT_EQ(run(text, true), L"");
    EXPECT_EQ(interpreter->interrupts, 1);
    EXPECT_EQ(interpreter->ends, 1);
    EXPECT_EQ(job_ends, 1);
    EXPECT_LT(bytes_passed, int32_t(text.size()));
}

// A stop before the job begins ends it untouched, and the processor lets go
// of the host and the output at once: they hold it in turn, so otherwise
// neither would ever be freed.
TEST_F(PSProcessorTest, AStopBeforeTheJobBeginsLetsGoOfTheHostAndTheOutput) {
    stop_before_begin = true;
    const int32_t queue_holders = host.queue->reference_count();
    EXPECT_EQ(run("%!PS\nshowpage\n"), L"");
    EXPECT_EQ(interpreter->starts, 0);
    EXPECT_EQ(host.handler, nullptr);
    EXPECT_EQ(host.queue->reference_count(), queue_holders);
}

// A CID-font download (or another job) holds the interpreter: the job waits
// before StartJob, without hearing the interpreter's errors, and runs once
// the download lets go.
TEST_F(PSProcessorTest, AJobWaitsWhileACidFontDownloadHoldsTheInterpreter) {
    const std::atomic<bool> never{false};
    std::wstring error = L"not run";
    std::thread job;
    {
        PSInterpreterLock::ReceiverHold download(ps_interpreter_lock(), never);
        ASSERT_TRUE(download.held());
        job = std::thread([&] { error = run("%!PS\nshowpage\n"); });
        test_support::eventually([] { return ps_interpreter_lock().jobs_waiting() != 0; },
                                 std::chrono::seconds(60));
        EXPECT_EQ(ps_interpreter_lock().jobs_waiting(), 1);
        EXPECT_EQ(interpreter->starts, 0);
        EXPECT_EQ(host.handler, nullptr) << "the interpreter's errors are not yet the job's";
    }
    job.join();
    EXPECT_EQ(error, L"");
    EXPECT_EQ(interpreter->starts, 1);
    EXPECT_EQ(interpreter->ends, 1);
}

// The job is the interpreter's only once it holds it: the held flag that the
// pipeline's halt reads is set from then until the job ends. A stop while
// the job waits behind a CID-font download ends the wait and the job without
// touching the interpreter, which the download goes on using.
TEST_F(PSProcessorTest, TheHeldFlagFollowsTheInterpreterHoldAndAStopEndsTheWaitForIt) {
    interpreter->held_flag = held;
    EXPECT_EQ(run("%!PS\nshowpage\n"), L"");
    EXPECT_TRUE(interpreter->held_at_start);
    EXPECT_FALSE(*held);
    EXPECT_EQ(interpreter->starts, 1);

    const std::atomic<bool> never{false};
    PSInterpreterLock::ReceiverHold download(ps_interpreter_lock(), never);
    ASSERT_TRUE(download.held());
    while_running = [](PSProcessor& processor) {
        test_support::eventually([] { return ps_interpreter_lock().jobs_waiting() != 0; },
                                 std::chrono::seconds(60));
        ASSERT_EQ(ps_interpreter_lock().jobs_waiting(), 1);
        processor.on_stop(); // as the pipeline's halt stops its stages
    };
    EXPECT_EQ(run("%!PS\nshowpage\n"), L"");
    EXPECT_EQ(interpreter->starts, 1);
    EXPECT_EQ(interpreter->interrupts, 0);
    EXPECT_EQ(interpreter->ends, 1);
    EXPECT_EQ(job_ends, 0);
    EXPECT_FALSE(*held);
    EXPECT_EQ(ps_interpreter_lock().jobs_waiting(), 0);
    EXPECT_TRUE(ps_interpreter_lock().is_ripping_paused())
        << "the download still holds the interpreter";
}

} // namespace
