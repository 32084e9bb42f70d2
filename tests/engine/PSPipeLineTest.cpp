// The PostScript pipeline: the back end built once from the page device the
// interpreter reports, what the report puts into the job, the job states and
// build failures that refuse a back end, the interrupt on halt, the status it
// gives; and the Scheduler's RIP start, which chooses it for the input types
// that go through the interpreter.
//
// A scripted stage stands in for the PostScript processor and posts the page
// device report an interpreter would make it send.

#include "engine/PSPipeLine.h"
#include "core/SchedulerLink.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "engine/Scheduler.h"
#include "foundation/HvObject.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "rip/PSEnvironment.h"
#include "rip/PostScriptPageDeviceMessage.h"
#include "rip/env/FakeMemorySystem.h"
#include "rip/marks/MarkFakes.h"
#include "rip/raster/FrameBuffer.h"
#include "support/EngineTestBed.h"
#include "support/FakePrinterList.h"
#include "support/FakePrinterType.h"
#include "support/JobChangeHook.h"
#include "support/TickleScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <vector>

namespace {

using marks_test::FakePageDevice;
using test_support::Gate;
using test_support::scripted_stage;
using test_support::ScriptedStage;
namespace scripts = test_support::scripts;

// An input type that goes through the interpreter, unless answer says
// otherwise (or throws).
class ScriptedPostScriptType : public test_support::ScriptedRIPType {
public:
    using ScriptedRIPType::ScriptedRIPType;
    bool uses_ps_pipeline() override { return answer(); }
    std::function<bool()> answer = [] { return true; };
};

// The interpreter as the halt sees it.
class CountingInterpreter : public marks_test::RecordingInterpreter {
public:
    void Interrupt() override { ++interrupts; }
    std::atomic<int32_t> interrupts{0};
};

// What the pipeline asked of its back end.
struct BackEndCall {
    bool separations = false;
    bool frame_output = false;
    bool buffer = false;
};

// The PostScript pipeline with a scripted processor and a back end of one
// pass-through stage.
class ScriptedPSPipeLine : public PSPipeLine {
public:
    ScriptedStage::Script processor = ScriptedStage::pass_everything;
    // Runs on the pipeline's thread, under its lock, before each page device
    // report is handled.
    std::function<void(Job&)> before_report;
    // Set: the back end's building fails with it after adding its stage.
    std::wstring back_end_failure;
    // Signalled when the processor has been released.
    EventGroup processor_released{1};
    // The frame area the back end was given, held as a chain stage would.
    std::shared_ptr<FrameBuffer> kept_buffer;

    std::vector<BackEndCall> back_ends() {
        MessageLock lock(*this);
        return back_ends_;
    }
    int32_t stage_count() { return get_stage_count(); }
    using PSPipeLine::processor_held;
    void postscript_status(SchedulerJobStatsEntry& entry) {
        MessageLock lock(*this);
        get_postscript_status(entry);
    }

protected:
    InterfacePtr<IPoG> make_processor(InterfacePtr<IHvJobInfo>) override {
        return scripted_stage(processor);
    }
    bool handle_done_message(Message& message) override {
        if (before_report && dynamic_cast<PostScriptPageDeviceMessage*>(&message) != nullptr) {
            MessageLock lock(*this);
            if (job() != nullptr)
                before_report(*job());
        }
        return PSPipeLine::handle_done_message(message);
    }
    void add_back_end_stages(bool separations, bool frame_output,
                             std::shared_ptr<FrameBuffer> buffer) override {
        back_ends_.push_back({separations, frame_output, buffer != nullptr});
        kept_buffer = buffer;
        add_stage(scripted_stage(ScriptedStage::pass_everything));
        if (!back_end_failure.empty())
            throw osl_runtime_error(back_end_failure);
    }
    void release_stage(int32_t index) override {
        const bool processor_index = index == source_index_;
        PSPipeLine::release_stage(index);
        if (processor_index)
            processor_released.set(0);
    }

private:
    std::vector<BackEndCall> back_ends_;
};

// The processor's part: reports the page device reports times, then passes
// the job on.
ScriptedStage::Script reporting(InterfacePtr<IHvPSPageDevice> device, int32_t reports = 1,
                                bool frame_output = false) {
    return [device, reports, frame_output](ScriptedStage& stage) {
        for (int32_t i = 0; i < reports; ++i)
            stage.send_on(
                new PostScriptPageDeviceMessage(stage.get_id(), device.get(), frame_output, true));
        ScriptedStage::pass_everything(stage);
    };
}

bool contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const std::wstring type_name = L"Scripted PostScript";

class PSPipeLineTest : public test_support::EngineFixture {
protected:
    PSPipeLineTest() {
        types.add(test_support::make_proof_press());
        types.add(test_support::make_simple_press());
        device->device_name = "Proof Press 1";
    }
    ~PSPipeLineTest() override { core_state().interpreter = nullptr; }

    // A job of id ready for RIP through the PostScript type, held for preview
    // when it leaves so that it stays in the list.
    JobCheckout ready_job(int32_t id, const std::function<void(Job&)>& set_up = {}) {
        JobCheckout job = checked_out_job(id, job_state::waiting_to_rip);
        job->rip_type_name = type_name;
        job->settings.set_printer_type_name(L"Proof Press 1");
        job->settings.set_page_size(L"Letter");
        job->settings.hold_for_preview = true;
        if (set_up)
            set_up(*job);
        return job;
    }
    InterfacePtr<HvObject<ScriptedPSPipeLine>> new_pipeline(int32_t job_id) {
        InterfacePtr<HvObject<ScriptedPSPipeLine>> pipeline(new HvObject<ScriptedPSPipeLine>(),
                                                            false);
        pipeline->set_id(static_cast<uint32_t>(job_id) + Scheduler::pipeline_id_offset);
        return pipeline;
    }
    bool start(HvObject<ScriptedPSPipeLine>& pipeline, JobCheckout& job) {
        return pipeline.start_rip(job, run.destination());
    }
    // Starts the job and waits for the pipeline's end; the job is still the
    // pipeline's, written back to the list.
    void run_to_end(HvObject<ScriptedPSPipeLine>& pipeline, JobCheckout& job) {
        ASSERT_TRUE(start(pipeline, job));
        ASSERT_TRUE(run.wait_for_end());
    }

    test_support::FakePrinterTypes types;
    ScriptedPostScriptType type{type_name, [] { return scripted_stage(scripts::emit_lines(2)); }};
    InterfacePtr<HvObject<FakePageDevice>> device{new HvObject<FakePageDevice>(), false};
    test_support::PipelineRun run;
};

TEST_F(PSPipeLineTest, TheFirstPageDeviceReportBuildsTheBackEndFromWhatThePostScriptAsked) {
    struct Case {
        const char* name;
        std::function<void(FakePageDevice&, Job&)> arrange;
        std::function<void(const Job&)> check;
        bool separations;
        std::wstring error_line;
    };
    const Case cases[] = {
        {"grey on a separated document",
         [](FakePageDevice& d, Job&) {
             d.colour_model = "DeviceGray";
             d.pre_separated = true;
         },
         [](const Job& job) {
             EXPECT_EQ(job.rip_kind, 4);
             EXPECT_TRUE(job.converter_flag) << "the job's separated flag";
         },
         true, L""},
        {"grey on a composite document",
         [](FakePageDevice& d, Job&) { d.colour_model = "DeviceGray"; },
         [](const Job& job) {
             EXPECT_EQ(job.rip_kind, 1);
             EXPECT_FALSE(job.converter_flag);
         },
         false, L""},
        {"high anti-aliasing at 1800 dpi",
         [](FakePageDevice& d, Job&) {
             d.anti_alias_level = 2;
             d.resolution_x = d.resolution_y = 1800;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.anti_aliasing, 3);
             EXPECT_EQ(job.settings.resolution_x, 600);
             EXPECT_EQ(job.settings.resolution_y, 600);
         },
         false, L""},
        {"a printer type that does not exist",
         [](FakePageDevice& d, Job&) {
             d.device_name = "No Such Press";
             d.width = 595;
             d.height = 842;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.printer_type_name, L"Proof Press 1");
             EXPECT_EQ(job.settings.page_size, L"A4");
             EXPECT_TRUE(contains(job.notes, format_text2(885, L"A4", L"Letter")));
         },
         false, L"PostScript code requested invalid printer type"},
        {"a separated document on both sides",
         [](FakePageDevice& d, Job& job) {
             d.pre_separated = true;
             d.duplex = true;
             job.settings.duplexing = 1;
         },
         [](const Job& job) {
             EXPECT_EQ(job.settings.duplexing, 0);
             EXPECT_TRUE(
                 std::any_of(job.notes.begin(), job.notes.end(), [](const std::wstring& note) {
                     return note.starts_with(L"A separated document");
                 }));
         },
         true, L""},
        {"staples dual landscape",
         [](FakePageDevice& d, Job&) {
             d.staple = 2;
             d.staple_position = "DualLandscape";
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 3); }, false, L""},
        {"staples at an unknown position",
         [](FakePageDevice& d, Job& job) {
             d.staple = 2;
             d.staple_position = "Centre";
             job.settings.stapling = 1;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.stapling, 0); }, false, L""},
        {"the settings' tray without a media position",
         [](FakePageDevice&, Job& job) { job.settings.set_input_slot(L"Tray2"); },
         [](const Job& job) { EXPECT_EQ(job.output_index, 1) << "the PPD index of Tray2"; }, false,
         L""},
        {"a manual slot",
         [](FakePageDevice&, Job& job) { job.settings.set_input_slot(L"ManualFeed"); },
         [](const Job& job) { EXPECT_EQ(job.output_index, -1); }, false, L""},
        {"copies of a user's job stay", [](FakePageDevice& d, Job&) { d.copies = 4; },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 1); }, false, L""},
        {"copies of an input method's job",
         [](FakePageDevice& d, Job& job) {
             d.copies = 4;
             job.input_id = 3;
         },
         [](const Job& job) { EXPECT_EQ(job.settings.copies, 4); }, false, L""},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        InterfacePtr<HvObject<FakePageDevice>> page_device(new HvObject<FakePageDevice>(), false);
        page_device->device_name = "Proof Press 1";
        JobCheckout job = ready_job(id, [&](Job& j) { c.arrange(*page_device.get(), j); });
        test_support::PipelineRun own_run;
        auto pipeline = new_pipeline(id);
        pipeline->processor = reporting(InterfacePtr<IHvPSPageDevice>(page_device.get()));
        ASSERT_TRUE(pipeline->start_rip(job, own_run.destination()));
        ASSERT_TRUE(own_run.wait_for_end());

        const std::vector<BackEndCall> back_ends = pipeline->back_ends();
        ASSERT_EQ(back_ends.size(), 1u);
        EXPECT_EQ(back_ends[0].separations, c.separations);
        EXPECT_FALSE(back_ends[0].frame_output);
        EXPECT_FALSE(back_ends[0].buffer)
            << "there is no interpreter environment with a frame area";
        // What the report took is in the list's record before the job leaves.
        c.check(*queued(id));
        if (!c.error_line.empty())
            log.expect_error_line(c.error_line);
        pipeline->check_in_job();
        EXPECT_EQ(queued(id)->get_state(), job_state::held_for_preview);
    }
}

TEST_F(PSPipeLineTest, ASecondPageDeviceReportIsIgnoredOnceTheBackEndStarted) {
    JobCheckout job = ready_job(1);
    auto pipeline = new_pipeline(1);
    pipeline->processor = reporting(InterfacePtr<IHvPSPageDevice>(device.get()), 2);
    run_to_end(*pipeline.get(), job);

    EXPECT_EQ(pipeline->back_ends().size(), 1u);
    EXPECT_EQ(pipeline->stage_count(), 3) << "source, processor and one back end";
    EXPECT_TRUE(contains(new_log_lines(), L"PostScript pipeline : job 1 : the page device was "
                                          L"reported again; the report is ignored\t0"));
    pipeline->check_in_job();
}

TEST_F(PSPipeLineTest, AJobThatCannotTakeABackEndFailsWithTheBackEndStartError) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPSPipeLine&)> arrange;
        std::wstring text;
        int32_t stages; // in the table once the pipeline ended
    };
    const Case cases[] = {
        {"a job in state 8",
         [](ScriptedPSPipeLine& p) {
             p.before_report = [](Job& job) { job.set_state(job_state::spooling); };
         },
         L"Invalid job state for create PostScript back end.", 2},
        {"a back end that cannot be built",
         [](ScriptedPSPipeLine& p) { p.back_end_failure = L"no raster chain"; }, L"no raster chain",
         2},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        JobCheckout job = ready_job(id);
        test_support::PipelineRun own_run;
        auto pipeline = new_pipeline(id);
        InterfacePtr<HvObject<FakePageDevice>> page_device(new HvObject<FakePageDevice>(), false);
        page_device->device_name = "Proof Press 1";
        page_device->colour_model = "DeviceGray";
        pipeline->processor = reporting(InterfacePtr<IHvPSPageDevice>(page_device.get()));
        c.arrange(*pipeline.get());
        ASSERT_TRUE(pipeline->start_rip(job, own_run.destination()));
        ASSERT_TRUE(own_run.wait_for_end());

        EXPECT_EQ(pipeline->stage_count(), c.stages) << "no half-built back end is left";
        const std::wstring job_text = std::to_wstring(id);
        log.expect_error_line(L"Error starting backend RIP processing : job " + job_text + L" : " +
                              c.text);
        log.expect_error_line(L"RIP pipeline error : job " + job_text + L" : in <unknown> : " +
                              c.text);
        // The settings taken before the failure stay.
        EXPECT_EQ(queued(id)->rip_kind, 1);
        pipeline->check_in_job();
        const auto left = queued(id);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->get_state(), job_state::failed);
        EXPECT_EQ(left->message, c.text);
    }
}

TEST_F(PSPipeLineTest, AHaltInterruptsTheInterpreterOnlyWhileTheProcessorHoldsIt) {
    InterfacePtr<HvObject<CountingInterpreter>> interpreter(new HvObject<CountingInterpreter>(),
                                                            false);
    core_state().interpreter = interpreter.get();

    // The processor is busy inside the interpreter: the cancel interrupts it.
    {
        Gate gate;
        JobCheckout job = ready_job(1);
        auto pipeline = new_pipeline(1);
        pipeline->processor = [held = pipeline->processor_held(),
                               busy = scripts::block_until_released(gate)](ScriptedStage& stage) {
            *held = true; // as the processor does once it holds the interpreter
            busy(stage);
        };
        ASSERT_TRUE(start(*pipeline.get(), job));
        ASSERT_TRUE(gate.wait_entered());
        pipeline->cancel();
        EXPECT_EQ(interpreter->interrupts, 1);
        pipeline->cancel();
        EXPECT_EQ(interpreter->interrupts, 1) << "a pipeline already stopping is left alone";
        gate.release();
        ASSERT_TRUE(run.wait_for_end());
        EXPECT_EQ(pipeline->get_next_state(), job_state::deleted);
        pipeline->check_in_job();
    }

    // The processor waits for the interpreter, which a CID-font download
    // holds: the cancel leaves the download's interpreter alone.
    {
        test_support::PipelineRun own_run;
        Gate gate;
        JobCheckout job = ready_job(3);
        auto pipeline = new_pipeline(3);
        pipeline->processor = scripts::block_until_released(gate);
        ASSERT_TRUE(pipeline->start_rip(job, own_run.destination()));
        ASSERT_TRUE(gate.wait_entered());
        pipeline->cancel();
        EXPECT_EQ(interpreter->interrupts, 1);
        gate.release();
        ASSERT_TRUE(own_run.wait_for_end());
        pipeline->check_in_job();
    }

    // The processor is done: the interpreter may run another job by now and
    // is not interrupted.
    {
        test_support::PipelineRun own_run;
        JobCheckout job = ready_job(2);
        auto pipeline = new_pipeline(2);
        pipeline->processor = ScriptedStage::pass_everything;
        ASSERT_TRUE(pipeline->start_rip(job, own_run.destination()));
        ASSERT_EQ(pipeline->processor_released.wait(10000), 0);
        pipeline->hold();
        EXPECT_EQ(interpreter->interrupts, 1);
        ASSERT_TRUE(own_run.wait_for_end());
        pipeline->check_in_job();
    }
    core_state().interpreter = nullptr;
}

TEST_F(PSPipeLineTest, TheStatusFollowsTheProcessorAndIsCompleteOnceItIsReleased) {
    Gate gate;
    JobCheckout job = ready_job(1, [](Job& j) { j.page_count = 3; });
    auto pipeline = new_pipeline(1);
    pipeline->processor = [&gate](ScriptedStage& stage) {
        stage.set_progress(3, 4);
        gate.pass();
        ScriptedStage::pass_everything(stage);
    };
    ASSERT_TRUE(start(*pipeline.get(), job));
    ASSERT_TRUE(gate.wait_entered());

    SchedulerJobStatsEntry running;
    pipeline->get_status(running);
    EXPECT_TRUE(running.postscript);
    EXPECT_EQ(running.postscript_page, 0);
    EXPECT_DOUBLE_EQ(running.postscript_progress, 0.75);
    EXPECT_EQ(running.postscript_status, "")
        << "only the PostScript processor's status reads \"Unknown\"";

    gate.release();
    ASSERT_TRUE(run.wait_for_end());
    SchedulerJobStatsEntry ended;
    pipeline->get_status(ended);
    EXPECT_TRUE(ended.postscript);
    EXPECT_EQ(ended.postscript_page, 3);
    EXPECT_DOUBLE_EQ(ended.postscript_progress, 1.0);
    pipeline->check_in_job();

    // A pipeline that never had a PostScript stage says so.
    auto idle = new_pipeline(2);
    SchedulerJobStatsEntry none;
    idle->postscript_status(none);
    EXPECT_EQ(none.postscript_page, 0);
    EXPECT_DOUBLE_EQ(none.postscript_progress, 0.0);
    log.expect_error_line(
        L"Internal non-fatal error: attempt to get PostScript status on non-RIP'ing pipeline");
}

TEST_F(PSPipeLineTest, TheInterpretersFrameAreaIsBusyUntilItsLastHolderLetsGo) {
    auto system = std::make_shared<env_test::FakeMemorySystem>();
    system->offered = 100ull << 20;
    PSEnvironmentSources sources;
    sources.memory_system = system;
    ASSERT_TRUE(create_ps_environment(sources));
    StdPSMemory& memory = g_ps_environment->memory();
    ASSERT_TRUE(memory.AllocateRasterBuffer(16, 1, 4096)) << "the whole page fits: frame mode";

    JobCheckout job = ready_job(1);
    auto pipeline = new_pipeline(1);
    pipeline->processor = reporting(InterfacePtr<IHvPSPageDevice>(device.get()), 1, true);
    run_to_end(*pipeline.get(), job);

    const std::vector<BackEndCall> back_ends = pipeline->back_ends();
    ASSERT_EQ(back_ends.size(), 1u);
    EXPECT_TRUE(back_ends[0].frame_output);
    EXPECT_TRUE(back_ends[0].buffer);
    std::shared_ptr<FrameBuffer> area = std::exchange(pipeline->kept_buffer, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->data(), memory.get_frame_area()) << "the interpreter's own memory, not a copy";
    EXPECT_EQ(area->size(), 4096u);

    // The processor is done and the pipeline let go; a stage still reading a
    // frame of it keeps the area busy, so no next job renders into it.
    pipeline->check_in_job();
    auto loan = std::make_unique<FrameLoan>(area);
    area.reset();
    EXPECT_TRUE(memory.is_frame_area_busy());
    loan.reset();
    EXPECT_FALSE(memory.is_frame_area_busy());
    destroy_ps_environment();
}

// The Scheduler's RIP start, reached through the tickle pass for a job ready
// for RIP.
class RIPStartTest : public test_support::EngineFixture {
protected:
    RIPStartTest() {
        scheduler = new HvObject<Scheduler>();
        scheduler->create_queue({});
        EXPECT_TRUE(scheduler->start().started);
    }
    ~RIPStartTest() override {
        EXPECT_TRUE(scheduler->stop());
        scheduler->Release();
    }

    void queue(int32_t id, const std::wstring& rip_type) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_state(job_state::waiting_to_rip);
        job->rip_type_name = rip_type;
        list.add_and_save(std::move(job));
    }
    void tickle() { ASSERT_TRUE(test_support::tickle_scheduler()); }
    std::unique_ptr<SchedulerJobStatsMessage> job_stats() {
        auto replies = InterfacePtr<HvObject<test_support::CollectingSink>>(
            new HvObject<test_support::CollectingSink>(), false);
        post_to_scheduler(new GetSchedulerJobStatsMessage(
            InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(replies.get()))));
        if (replies->wait_for<SchedulerJobStatsMessage>() == nullptr)
            return nullptr;
        auto all = replies->take_all();
        return std::unique_ptr<SchedulerJobStatsMessage>(
            dynamic_cast<SchedulerJobStatsMessage*>(all[0].release()));
    }
    JobState state_of(int32_t id) {
        const std::unique_ptr<Job> job(list.get(id));
        return job ? job->get_state() : job_state::none; // none: left the list
    }
    // Tickles until the job is in state, at most a few hundred times.
    void tickle_until(int32_t id, JobState state) {
        for (int i = 0; i < 500 && state_of(id) != state; ++i)
            tickle();
    }

    FakePrinterList printers;
    HvObject<Scheduler>* scheduler = nullptr;
};

TEST_F(RIPStartTest, AnInputTypeThroughTheInterpreterGetsThePostScriptPipeline) {
    Gate source;
    ScriptedPostScriptType plain(
        L"Plain", [&source] { return scripted_stage(scripts::block_until_released(source)); });
    plain.answer = [] { return false; };
    ScriptedPostScriptType postscript(type_name,
                                      [] { return scripted_stage(scripts::emit_lines(1)); });

    // A plain pipeline has no PostScript stage to report on.
    queue(1, L"Plain");
    tickle();
    ASSERT_TRUE(source.wait_entered());
    auto stats = job_stats();
    ASSERT_NE(stats, nullptr);
    const SchedulerJobStatsEntry* entry = stats->find_entry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->rip);
    EXPECT_FALSE(entry->postscript);
    post_to_scheduler(new CancelJobMessage(1));
    source.release();
    tickle_until(1, job_state::none);
    EXPECT_EQ(state_of(1), job_state::none) << "cancelled and gone";

    // The PostScript pipeline runs a PostScript processor, which finds no
    // interpreter environment in the tests.
    queue(2, type_name);
    tickle();
    tickle_until(2, job_state::failed);
    EXPECT_EQ(state_of(2), job_state::failed);
    log.expect_error_line(L"RIP pipeline error : job 2 : in PSProcessor : PostScript RIP error: no "
                          L"PostScript environment");
}

TEST_F(RIPStartTest, AnExceptionOfTheStartFailsTheJobWithItsText) {
    ScriptedPostScriptType broken(type_name, [] { return scripted_stage(scripts::emit_lines(1)); });
    struct Case {
        const char* name;
        std::function<bool()> answer;
        std::wstring text;
    };
    const Case cases[] = {
        {"an osl_exception", []() -> bool { throw osl_runtime_error(L"the input type broke"); },
         L"the input type broke"},
        {"an exception of no known type", []() -> bool { throw 7; }, L"unhandled exception"},
    };
    int32_t id = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        broken.answer = c.answer;
        queue(id, type_name);
        tickle();
        const auto job = std::unique_ptr<Job>(list.get(id));
        EXPECT_EQ(job->get_state(), job_state::failed);
        EXPECT_EQ(job->message, c.text);
        log.expect_error_line(L"Error starting RIP processing : job " + std::to_wstring(id) +
                              L" : " + c.text);
    }
}

// The start fails after the pipeline took the job, and so does the failure's
// write-back: the job is the pass's again once the pipeline has gone, and the
// pass gives it the failed state and the text of what left the start (a write
// to the job inside the freed pipeline would abort the sanitised build).
TEST_F(RIPStartTest, AStartWhoseFailureCannotBeWrittenBackLeavesTheJobToThePass) {
    ScriptedPostScriptType refusing(
        L"Refusing", []() -> InterfacePtr<IPoG> { throw osl_runtime_error(L"no source to read"); });
    refusing.answer = [] { return false; };
    // A listener that cannot take the job's first change, as one out of memory
    // could not: the list's write-back of that change fails.
    using Hook = HvObject<test_support::JobChangeHook>;
    InterfacePtr<Hook> listener(new Hook(7, [] { throw std::bad_alloc(); }), false);
    list.add_listener(static_cast<IMessageDest*>(listener.get()));
    queue(7, L"Refusing");
    tickle();
    list.remove_listeners();
    const auto job = std::unique_ptr<Job>(list.get(7));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_state(), job_state::failed);
    EXPECT_EQ(job->message, L"std::bad_alloc");
    log.expect_error_line(L"Error starting RIP processing : job 7 : no source to read");
    log.expect_error_line(L"Error starting RIP processing : job 7 : std::bad_alloc");
}

} // namespace
