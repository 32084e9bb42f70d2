// The job pipeline: the state its job leaves with (the reports' choices, the
// halts', and the maps of the RIP's end and a given-up manual feed), the
// reports it turns into job changes, its failure reports, and its lock.

#include "engine/StdRIPPipeLine.h"
#include "engine/RIPPipeLineMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/NewPageMessage.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "support/EngineTestBed.h"
#include "support/Eventually.h"
#include "support/ProofInputType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace job_state;
using test_support::EngineFixture;
using test_support::Gate;
using test_support::PipelineRun;
using test_support::scripted_stage;
using test_support::ScriptedRIPType;
using test_support::ScriptedStage;
namespace scripts = test_support::scripts;

// The pipeline with its protected parts opened for the tests.
class OpenRIPPipeLine : public StdRIPPipeLine {
public:
    using StdPipeLine::add_stage;
    using StdRIPPipeLine::job;
    using StdRIPPipeLine::rip_finished;
    using StdRIPPipeLine::set_job;

    // Hands a control message to the pipeline's handling, on the test's thread.
    bool handle(Message& message) { return handle_done_message(message); }
    // Stands in for a stage's report that chooses the job's next state. The test calls
    // set_next_state directly, so the lock is taken here.
    void choose(JobState next) {
        MessageLock lock(*this);
        set_next_state(next);
    }
    // Runs the mapping at the RIP's end without a running chain; it works on the state set by
    // choose, so choose has to be called before it.
    void finish_rip() {
        MessageLock lock(*this);
        rip_finished();
    }
};

using Pipeline = InterfacePtr<HvObject<OpenRIPPipeLine>>;

Pipeline new_pipeline() {
    return Pipeline(new HvObject<OpenRIPPipeLine>(), false);
}

// The expected log lines spell this id out as "job 5", so a change here has to be made there too.
constexpr int32_t job_id = 5;
// The link between a job and the fixture's scripted type: start_rip finds the input type by this
// name, and a job with another name fails to start.
const std::wstring type_name = L"Scripted Input";

class StdRIPPipeLineTest : public EngineFixture {
protected:
    // A job of the scripted input type, checked out.
    JobCheckout rip_job(JobState state = waiting_to_rip) {
        // The list keeps its own record of the job while it is checked out, so the tests can
        // compare the pipeline's job with queued(job_id).
        JobCheckout job = checked_out_job(job_id, state);
        job->rip_type_name = type_name;
        return job;
    }
    // A pipeline holding a job in state, with one stage that never runs.
    Pipeline holding(JobState state) {
        // The chain is not started, so the test's thread alone drives the pipeline. The stage is
        // there for its id: it is stage 1, and reports built with sender 1 count as coming from
        // it.
        Pipeline pipeline = new_pipeline();
        pipeline->add_stage(scripted_stage(ScriptedStage::pass_everything));
        pipeline->set_job(checked_out_job(job_id, state));
        return pipeline;
    }
    // Makes the job printable again: its one page file exists.
    void give_page_file(Job& job) {
        const auto file = temp.path() / "page1.hvf";
        std::ofstream(file) << "page";
        job.add_file(test_support::wide(file), {});
    }
    // The state the job left with; 0 when it left the queue.
    JobState left_with(OpenRIPPipeLine& pipeline) {
        // The check-in has to come before the look at the list, since it writes the final state or
        // removes the job. A pipeline can therefore be asked this once per job.
        pipeline.check_in_job();
        const auto job = queued(job_id);
        return job ? job->get_state() : 0;
    }

    test_support::TempFolder temp;
    // Tests replace this factory to script the source stage. By default the source sends no lines,
    // so the job has no pages.
    std::function<InterfacePtr<IPoG>()> make_source = [] {
        return scripted_stage(scripts::emit_lines(0));
    };
    // The type calls make_source anew for each source it is asked for, so a factory assigned later
    // in a test takes effect. It is declared after make_source and is therefore destroyed before
    // it.
    ScriptedRIPType type{type_name, [this] { return make_source(); }};
};

// The maps of a job's state at the RIP's end and when the printer stage gives
// up a manual-feed job, as one table.
TEST_F(StdRIPPipeLineTest, StateMapsOfTheRIPEndAndTheManualFeed) {
    enum class Map { rip_end, manual_feed };
    struct Case {
        const char* name;
        Map map;
        JobState state;
        JobState next_state; // rip_end: the pipeline's choice
        bool printable;      // manual_feed: the job's page files exist
        JobState expected;
        // Whether the pipeline is stopping afterwards. The rows expect it where giving up the feed
        // breaks off spooling or RIP'ing, or leaves a job that cannot be printed.
        bool halted;
    };
    // At the RIP's end the choice waiting_to_print takes the RIP part out of the job's state:
    // ripping_printing becomes printing, ripping_wants_printer becomes ripped_wants_printer. The
    // choice done leaves ripping as it is, and failed, deleted and waiting_to_rip replace the
    // state whatever it was. For the manual feed, spooling goes on as spooling, a job in its RIP
    // is held, and a printing job becomes printable_again if its page files exist and held if not.
    // The alignment job has a state of its own, and a job still waiting is untouched.
    const Case cases[] = {
        {"RIP of a job printed later", Map::rip_end, ripping_wants_printer, waiting_to_print, false,
         ripped_wants_printer, false},
        {"RIP while printing", Map::rip_end, ripping_printing, waiting_to_print, false, printing,
         false},
        {"RIP while the printer prints", Map::rip_end, ripping_printer_started, waiting_to_print,
         false, printer_started, false},
        {"RIP of a job kept", Map::rip_end, ripping, done, false, ripping, false},
        {"spooling and RIP", Map::rip_end, spooling_ripping_wants_printer, waiting_to_print, false,
         ripped_wants_printer, false},
        {"a failed RIP", Map::rip_end, ripping_wants_printer, failed, false, failed, false},
        {"a cancel", Map::rip_end, spooling_ripping_wants_printer, deleted, false, deleted, false},
        {"a RIP ending in the queue", Map::rip_end, spooling_ripping, waiting_to_rip, false,
         waiting_to_rip, false},
        {"manual feed while spooling", Map::manual_feed, spooling_ripping_printer_started, none,
         false, spooling, true},
        {"manual feed while RIP'ing", Map::manual_feed, ripping_printing, none, false, held, true},
        {"manual feed of a printable job", Map::manual_feed, printing, none, true, printable_again,
         false},
        {"manual feed of a job not printable", Map::manual_feed, printer_started, none, false, held,
         true},
        {"manual feed of an alignment job", Map::manual_feed, manual_feed_processing, none, false,
         manual_feed_cancelled, false},
        {"manual feed of a waiting job", Map::manual_feed, waiting_to_rip, none, false,
         waiting_to_rip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new pipeline, since a halt and a chosen state stay with the old one.
        Pipeline pipeline = holding(c.state);
        Job* job = pipeline->job();
        if (c.printable)
            give_page_file(*job);
        if (c.map == Map::rip_end) {
            pipeline->choose(c.next_state);
            pipeline->finish_rip();
        } else {
            // Sender 1 is the one stage that holding() added; a sender beyond the stages would be
            // ignored.
            CancelManualFeedJobMessage feed(1);
            pipeline->handle(feed);
        }
        EXPECT_EQ(job->get_state(), c.expected);
        EXPECT_EQ(pipeline->is_stopping(), c.halted);
        // Looked up before the check-in, so this shows that the change of state itself was written
        // to the list and did not wait for the job's return.
        ASSERT_NE(queued(job_id), nullptr);
        EXPECT_EQ(queued(job_id)->get_state(), c.expected) << "written back";
        pipeline->check_in_job();
        // The next row checks out a job with the same id, so the list has to be empty again.
        list.clear();
    }
}

TEST_F(StdRIPPipeLineTest, AHaltChoosesTheStateForGood) {
    struct Case {
        const char* name;
        JobState next_state;
        bool hold;
        JobState expected;
    };
    // A hold keeps a failure or an error that was already chosen, because held would hide it, and
    // turns other work such as waiting_to_print into held. A cancel replaces even a failure with
    // deleted.
    const Case cases[] = {
        {"hold after a failed RIP", failed, true, failed},
        {"hold after a failed print", failed_printable_again, true, failed_printable_again},
        {"hold after an error", error, true, error},
        {"hold of a job to print", waiting_to_print, true, held},
        {"cancel after a failed RIP", failed, false, deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline pipeline = holding(waiting_to_rip);
        pipeline->choose(c.next_state);
        pipeline->halt(c.hold);
        EXPECT_EQ(pipeline->get_next_state(), c.expected);
        // The second halt asks for the opposite of the first. In the fourth row the first gives
        // held, this one would give deleted and the report after it waiting_to_print, yet held
        // stays.
        pipeline->halt(!c.hold);
        pipeline->choose(waiting_to_print);
        EXPECT_EQ(pipeline->get_next_state(), c.expected)
            << "a second halt and a later report change nothing";
        pipeline->check_in_job();
        list.clear();
    }
}

TEST_F(StdRIPPipeLineTest, AJobWithoutPipelineStartHasNoIdAndAHaltBeforeStartCancelsIt) {
    Pipeline pipeline = new_pipeline();
    EXPECT_EQ(pipeline->get_job_id(), 0);
    // A job set without a start is enough for the pipeline to know its id, and for a cancel to
    // decide how the job leaves.
    pipeline = holding(waiting_to_rip);
    EXPECT_EQ(pipeline->get_job_id(), job_id);
    pipeline->cancel();
    EXPECT_EQ(left_with(*pipeline.get()), 0) << "cancelled: the job leaves the queue";
}

// Halted while its source blocks: the source ends on the stop once it goes
// on, is given back to its input type, and the job leaves cancelled; a stage
// end racing the cancel does not change that.
TEST_F(StdRIPPipeLineTest, ACancelWhileAStageBlocksWinsOverTheStageEnd) {
    Gate gate;
    make_source = [&gate] {
        // The script waits at the gate, then reports the job as pending, and then reads on until
        // the stop reaches it. The report is thus sent after the cancel and tries to overrule it.
        return scripted_stage([&gate](ScriptedStage& stage) {
            gate.pass();
            stage.send_on(new JobPendingMessage(
                stage.get_id())); // would leave the job pending at the printer
            ScriptedStage::pass_everything(stage);
        });
    };
    Pipeline pipeline = new_pipeline();
    PipelineRun run;
    JobCheckout job = rip_job();
    ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
    // The start moves the job from waiting_to_rip to ripping_wants_printer and writes state and
    // start time to the list, before any stage has reported.
    EXPECT_EQ(queued(job_id)->get_state(), ripping_wants_printer);
    EXPECT_EQ(queued(job_id)->rip_started, test_support::engine_fixed_now);
    ASSERT_TRUE(gate.wait_entered());
    // The cancel has to come before the release; the other way round the pending report could be
    // handled first and the test would no longer fix the order.
    pipeline->cancel();
    gate.release();
    ASSERT_TRUE(run.wait_for_end());
    // The source goes back to its type once, also after a cancel; 0 would mean it was kept, 2 that
    // both the stop and the stage's end gave it back.
    EXPECT_EQ(type.sources_given_back, 1);
    EXPECT_EQ(left_with(*pipeline.get()), 0);
}

TEST_F(StdRIPPipeLineTest, CancelsRacingTheEndOfAPipelineAlwaysCancel) {
    make_source = [] {
        return scripted_stage(
            [](ScriptedStage& stage) { stage.send_on(new JobPendingMessage(stage.get_id())); });
    };
    // Nothing holds the source here, so its report, its end and the cancel meet in a different
    // order from round to round. Whichever comes first, the result must be deleted. The deleted
    // job leaves the list at its check-in, which frees the id for the next round without a clear.
    for (int round = 0; round < 20; ++round) {
        Pipeline pipeline = new_pipeline();
        PipelineRun run;
        JobCheckout job = rip_job();
        ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
        pipeline->cancel();
        ASSERT_TRUE(run.wait_for_end());
        EXPECT_EQ(pipeline->get_next_state(), deleted) << "round " << round;
        pipeline->check_in_job();
    }
}

TEST_F(StdRIPPipeLineTest, AJobWithoutPagesLeavesFinishedAndAHoldAfterTheEndHoldsIt) {
    for (const bool hold_after_end : {false, true}) {
        SCOPED_TRACE(hold_after_end ? "held after its end" : "left alone");
        Pipeline pipeline = new_pipeline();
        PipelineRun run;
        JobCheckout job = rip_job();
        ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
        ASSERT_TRUE(run.wait_for_end());
        if (hold_after_end) {
            // The chain has ended but the pipeline still has the job, so a hold can change how it
            // leaves. After the check-in in left_with it would come too late.
            pipeline->hold();
            EXPECT_EQ(left_with(*pipeline.get()), held);
        } else {
            EXPECT_EQ(left_with(*pipeline.get()), 0)
                << "23 with no page begun becomes 1, and the job leaves";
        }
        list.clear();
    }
}

// A failing stage, and one whose thread never starts: a RIP error line names
// the stage's class, the job takes the text and leaves as a failed RIP.
TEST_F(StdRIPPipeLineTest, AStageFailureIsAReportedRIPError) {
    struct Case {
        const char* name;
        bool refuse_start;
        const wchar_t* text;
    };
    // The second row's text is the one the pipeline supplies for a thread that did not start,
    // since the script there is not run. The third row has no text, and the log line and the job's
    // message then show a substitute.
    const Case cases[] = {
        {"a stage that throws", false, L"bad data at byte 12"},
        {"a stage that cannot start", true, L"the stage's thread could not be started"},
        {"a stage that throws without a text", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_source = [&c] {
            // Built by hand and not with scripted_stage, because refuse_start is called on the
            // ScriptedStage itself before it is handed out as an IPoG. The script keeps a
            // reference to the row, which outlives the run because the loop waits for the end.
            auto stage = InterfacePtr<HvObject<ScriptedStage>>(
                new HvObject<ScriptedStage>(
                    [&c](ScriptedStage&) { throw osl_runtime_error(c.text); }),
                false);
            if (c.refuse_start)
                stage->refuse_start();
            return InterfacePtr<IPoG>(stage.get());
        };
        Pipeline pipeline = new_pipeline();
        PipelineRun run;
        JobCheckout job = rip_job();
        ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
        ASSERT_TRUE(run.wait_for_end());
        // An empty text is replaced by the fixed wording; otherwise the exception's own text is
        // shown unchanged.
        const std::wstring shown =
            *c.text != L'\0' ? c.text : L"unhandled exception : no error string";
        EXPECT_EQ(new_log_lines().back(),
                  L"RIP pipeline error : job 5 : in test_support::ScriptedStage : " + shown +
                      L"\t1");
        // A failed job stays in the list, which is what lets the next line read its message there.
        EXPECT_EQ(left_with(*pipeline.get()), failed);
        EXPECT_EQ(queued(job_id)->message, shown);
        list.clear();
        // Moves the mark from which new_log_lines counts, so the next row does not see this row's
        // lines.
        log_lines_at_start = log.lines().size();
    }
}

TEST_F(StdRIPPipeLineTest, AnUnknownInputTypeFailsTheStartAndLeavesTheJobWithTheCaller) {
    Pipeline pipeline = new_pipeline();
    JobCheckout job = checked_out_job(job_id, waiting_to_rip);
    job->rip_type_name = L"Not Installed";
    // The destination may be empty here, as the start fails before a chain runs that would report
    // to it.
    EXPECT_FALSE(pipeline->start_rip(job, {}));
    ASSERT_NE(job, nullptr) << "the caller's again";
    EXPECT_EQ(job->get_state(), failed);
    // The pipeline must give up the job when the start fails, or two owners would check in the
    // same job.
    EXPECT_EQ(pipeline->get_job_id(), 0) << "the pipeline let go of it";
    EXPECT_EQ(new_log_lines(),
              (std::vector<std::wstring>{
                  L"Error starting RIP processing : job 5 : "
                  L"StdRIPPipeLine::start_job: the job's input type is not installed.\t1"}));
    // Ownership is back with the test, so the test checks the job in, not the pipeline.
    list.checkin(std::move(job));
}

// Warnings and errors for the pipeline's job change it at once; others go to
// the system log.
TEST_F(StdRIPPipeLineTest, NotesReachThePipelinesJobOrTheSystemLog) {
    Pipeline pipeline = holding(ripping_wants_printer);
    // Sent twice on purpose: the same warning enters the notes once. The error goes to the job's
    // message instead, and the warning for job 0 matches no job of this pipeline and ends in the
    // system log.
    pipeline->post_control(new AddJobWarningMessage(L"Font substituted", job_id, 0));
    pipeline->post_control(new AddJobWarningMessage(L"Font substituted", job_id, 0));
    pipeline->post_control(new AddJobErrorMessage(L"Press offline", job_id, 0));
    pipeline->post_control(new AddJobWarningMessage(L"For nobody", 0, 0));
    EXPECT_EQ(pipeline->job()->notes, std::vector<std::wstring>{L"Font substituted"});
    EXPECT_EQ(pipeline->job()->message, L"Press offline");
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{format_text2(880, L"0", L"For nobody") + L"\t1"});
    pipeline->check_in_job();
}

TEST_F(StdRIPPipeLineTest, ReportsOfStagesChangeTheJob) {
    struct Case {
        const char* name;
        std::wstring name_before;
        std::wstring name_after;
    };
    // The user's name serves as a job name where there is none or where the name is a placeholder
    // in [] or <>; a real name is kept.
    const Case cases[] = {
        {"no name yet", L"", L"alice"},
        {"a placeholder in brackets", L"[untitled]", L"alice"},
        {"a placeholder in angle brackets", L"<none>", L"alice"},
        {"an ordinary name", L"Quarterly", L"Quarterly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline pipeline = holding(ripping_wants_printer);
        Job& job = *pipeline->job();
        job.job_name = c.name_before;
        job.source_name.clear();
        JobUserMessage user(1, L"alice");
        pipeline->handle(user);
        EXPECT_EQ(job.job_name, c.name_after);
        pipeline->check_in_job();
        list.clear();
    }

    Pipeline pipeline = holding(ripping_wants_printer);
    Job& job = *pipeline->job();
    // The larger count comes first, so the second pass shows that the page count does not go down.
    for (const int32_t count : {3, 2}) {
        PageCountMessage pages(1, count);
        pipeline->handle(pages);
    }
    EXPECT_EQ(job.page_count, 3) << "a smaller count changes nothing";
    JobDataSizeMessage size(1, 2'500'000);
    pipeline->handle(size);
    EXPECT_EQ(job.data_size, 2'500'000);
    EXPECT_EQ(queued(job_id)->data_size, 2'500'000) << "the size text changed: written back";
    JobNameMessage spool_name(1, L"/spool/Quarterly.ps", true);
    pipeline->handle(spool_name);
    EXPECT_EQ(job.spool_path, L"/spool/Quarterly.ps");
    // Checked before the plates message, so the true below can come from that message alone and
    // not from the job name.
    EXPECT_FALSE(job.converter_flag);
    JobIsSeparatedMessage plates(1);
    pipeline->handle(plates);
    EXPECT_TRUE(job.converter_flag) << "the job's separated flag";
    // The chain has one stage, so 9 belongs to none. The count 40 is above 3 and would be taken
    // from a known sender, which leaves the sender as the reason that it is ignored.
    PageCountMessage from_nowhere(9, 40);
    pipeline->handle(from_nowhere);
    EXPECT_EQ(job.page_count, 3) << "a sender beyond the stages is ignored";
    pipeline->check_in_job();
}

// The printer request goes once, and the pipeline stays open until the
// Scheduler's answer, then ends.
TEST_F(StdRIPPipeLineTest, TheFirstPageAsksForThePrinterOnceAndTheAnswerEndsThePipeline) {
    make_source = [] {
        return scripted_stage([](ScriptedStage& stage) {
            // Two pages, so that a request made per page instead of per job would show as a count
            // of 2.
            for (int page = 0; page < 2; ++page) {
                auto* news = new NewPageMessage(7000, 2000);
                // NewPageMessage does not take a sender in its constructor here, so the id is set
                // by hand before the message goes to the pipeline.
                news->set_sender_id(stage.get_id());
                stage.send_on(news);
            }
        });
    };
    Pipeline pipeline = new_pipeline();
    PipelineRun run;
    JobCheckout job = rip_job();
    ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
    ASSERT_NE(run.reports().wait_for<PipeLineNeedsPrinter>(), nullptr);
    // The source has no more to send, so without the open request the pipeline would end in this
    // time. The wait also leaves room for a second request to arrive before they are counted.
    EXPECT_FALSE(run.wait_for_end(200))
        << "kept open while the printer request waits for its answer";
    EXPECT_EQ(run.reports().count<PipeLineNeedsPrinter>(), 1);
    EXPECT_EQ(run.reports().wait_for<PipeLineNeedsPrinter>()->get_sender_id(), pipeline->get_id());
    // The answer closes the request, and with the stage done nothing else keeps the pipeline open.
    pipeline->start_printing(true);
    EXPECT_TRUE(run.wait_for_end());
    EXPECT_EQ(pipeline->get_next_state(), waiting_to_print);
    pipeline->check_in_job();
    EXPECT_EQ(queued(job_id)->page_count, 2);
}

// The pipeline's request waits for room in a full Scheduler queue; the
// Scheduler must still get the pipeline's lock meanwhile.
TEST_F(StdRIPPipeLineTest, AFullSchedulerQueueNeverHoldsThePipelinesLock) {
    Gate gate;
    make_source = [&gate] {
        return scripted_stage([&gate](ScriptedStage& stage) {
            stage.send_on(new JobDataAvailableMessage(stage.get_id(), 100));
            gate.pass();
            ScriptedStage::pass_everything(stage);
        });
    };
    Pipeline pipeline = new_pipeline();
    PipelineRun run;
    // Blocked before the start, so the pipeline's first request already finds no room.
    run.reports().block_puts(true);
    JobCheckout job = rip_job();
    ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
    // From here the request is known to be waiting; asking for the status earlier could succeed
    // without testing the lock.
    ASSERT_TRUE(run.reports().wait_for_blocked_put());

    // Asked on a second thread, so a pipeline that kept its lock shows as a timeout and does not
    // hang the test's own thread.
    auto status = std::async(std::launch::async, [&] {
        SchedulerJobStatsEntry entry;
        pipeline->get_status(entry);
        return entry.job_id;
    });
    const bool answered = status.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Has to come before the assertion. A failed ASSERT leaves the function, and the future from
    // std::async waits in its destructor for the task, which could not finish while the put is
    // still blocked.
    run.reports().block_puts(false);
    ASSERT_TRUE(answered) << "the status query waited for the pipeline's lock";
    EXPECT_EQ(status.get(), job_id);

    ASSERT_NE(run.reports().wait_for<PipeLineNeedsRIP>(), nullptr);
    ASSERT_TRUE(gate.wait_entered());
    // The cancel comes before the Scheduler's answer, so the answer meets a pipeline whose outcome
    // is already chosen and must not change it.
    pipeline->cancel();
    gate.release();
    pipeline->finish_spooling(false); // the Scheduler's answer
    EXPECT_TRUE(run.wait_for_end());
    EXPECT_EQ(left_with(*pipeline.get()), 0) << "the cancel holds";
}

TEST_F(StdRIPPipeLineTest, StatusOfARippingJob) {
    Gate gate;
    make_source = [&gate] {
        return scripted_stage([&gate](ScriptedStage& stage) {
            // Progress and status get different numbers, so the check of entry.read can tell that
            // it comes from set_status (3000) and not from the progress (30 of 120).
            stage.set_progress(30, 120);
            stage.set_status(3000);
            scripts::block_until_released(gate)(stage);
        });
    };
    Pipeline pipeline = new_pipeline();
    PipelineRun run;
    JobCheckout job = rip_job();
    job->page_count = 4;
    // This is 4294967303, above the int32_t maximum of 2147483647. Merely cut to 32 bits it would
    // show as 7, so the value has to be capped.
    job->data_size = (int64_t{1} << 32) + 7;
    ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
    // Once the gate is entered, the script has set its numbers and the stage is still running, so
    // the status is read from a live RIP.
    ASSERT_TRUE(gate.wait_entered());
    SchedulerJobStatsEntry entry;
    pipeline->get_status(entry);
    EXPECT_EQ(entry.job_id, job_id);
    EXPECT_TRUE(entry.reading) << "state 14";
    EXPECT_EQ(entry.read_total, INT32_MAX)
        << "a data size past the record's int shows as its largest";
    EXPECT_EQ(entry.read, 3000) << "the bytes the source stage read";
    EXPECT_TRUE(entry.rip);
    EXPECT_EQ(entry.page_count, 4);
    EXPECT_FALSE(entry.spooling);
    EXPECT_FALSE(entry.printing);
    EXPECT_FALSE(entry.linking);
    pipeline->cancel();
    gate.release();
    EXPECT_TRUE(run.wait_for_end());
    pipeline->check_in_job();
}

TEST_F(StdRIPPipeLineTest, FinishingSpoolingOnAPipelineThatDoesNotSpoolFailsTheJob) {
    Pipeline pipeline = holding(ripping_wants_printer);
    // The chain has no spooling stage, so the call is refused and the error becomes the job's next
    // state. No stage is to blame, which is why the log names <unknown> where a stage's class
    // would stand.
    EXPECT_FALSE(pipeline->finish_spooling(false));
    EXPECT_EQ(pipeline->get_next_state(), error);
    EXPECT_EQ(new_log_lines().back(),
              L"RIP pipeline error : job 5 : in <unknown> : " + get_text(471) + L"\t1");
    pipeline->check_in_job();
}

// The scripted input type with settings data of its own, as a real type has,
// so that its jobs read back from the list file.
class StoredScriptedType : public ScriptedRIPType {
public:
    using ScriptedRIPType::ScriptedRIPType;
    // Makes a new data object for each call, bound to this type.
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<test_support::ProofData>(this), false);
    }
};

// Whichever way a run ends, the list and its file hold the job as the run
// left it, and nothing of the pipeline writes it again afterwards: a change
// made to the job once it is back stays.
TEST_F(StdRIPPipeLineTest, ARunsChangesReachTheListAndItsFileOnceWhicheverWayTheRunEnds) {
    // Selects the way the source stage behaves and what the test does to the pipeline while it
    // runs.
    enum class End { finished, failed, held, cancelled, start_failed };
    struct Case {
        const char* name;
        End end;
        bool on_release; // checked in as the pipeline goes, not by the Scheduler
        JobState state;  // 0: the job left the queue
        const wchar_t* message;
        int64_t data_size;
    };
    // The stage reports its size before it finishes, throws or waits, so the started runs share
    // 2'500'000. The failed start has 0 because no stage ran. The two rows that check in on
    // release expect the same record as their counterparts.
    const Case cases[] = {
        {"finished", End::finished, false, held_for_preview, L"", 2'500'000},
        {"finished, checked in as the pipeline goes", End::finished, true, held_for_preview, L"",
         2'500'000},
        {"a failed RIP", End::failed, false, failed, L"bad data at byte 12", 2'500'000},
        {"held", End::held, false, held, L"", 2'500'000},
        {"held, checked in as the pipeline goes", End::held, true, held, L"", 2'500'000},
        {"cancelled", End::cancelled, false, 0, L"", 2'500'000},
        {"a start that failed", End::start_failed, false, failed, L"no source to read", 0},
    };
    // Lives outside the loop, since the list file is read back in each row and the job's settings
    // data belongs to this type. It calls make_source when a source is needed, so it follows the
    // factory set per row.
    StoredScriptedType stored(L"Stored Input", [this] { return make_source(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gate gate;
        make_source = [&] {
            // Thrown while the source is being made, so start_rip itself fails and returns false,
            // and no stage has run.
            if (c.end == End::start_failed)
                throw osl_runtime_error(L"no source to read");
            return scripted_stage([&](ScriptedStage& stage) {
                stage.send_on(new JobDataSizeMessage(stage.get_id(), 2'500'000));
                if (c.end == End::failed)
                    throw osl_runtime_error(L"bad data at byte 12");
                if (c.end == End::finished) {
                    scripts::emit_lines(0)(stage);
                    return;
                }
                // Goes on once halted.
                gate.pass();
                ScriptedStage::pass_everything(stage);
            });
        };
        // The job log grows over the rows; the check below looks at the ids added from this point
        // on.
        const size_t logged_before = job_log.ids().size();
        Pipeline pipeline = new_pipeline();
        PipelineRun run;
        JobCheckout job = checked_out_job(job_id, waiting_to_rip);
        job->rip_type_name = L"Stored Input";
        // Without this a finished job would leave the list; held_for_preview keeps it there, where
        // its record can be compared.
        job->settings.hold_for_preview = true;
        if (c.end == End::start_failed) {
            EXPECT_FALSE(pipeline->start_rip(job, run.destination()));
            log.expect_error_line(L"Error starting RIP processing : job 5 : no source to read");
            // The Scheduler's pass writes back what the failed start left.
            list.checkin(std::move(job));
        } else {
            ASSERT_TRUE(pipeline->start_rip(job, run.destination()));
            if (c.end == End::held || c.end == End::cancelled) {
                ASSERT_TRUE(gate.wait_entered());
                // Waits until the size report has reached the list. A halt before that would make
                // the expected data size a matter of timing.
                ASSERT_TRUE(test_support::eventually([&] { return queued(job_id)->data_size != 0; },
                                                     std::chrono::seconds(10)));
                pipeline->halt(c.end == End::held);
                gate.release();
            }
            ASSERT_TRUE(run.wait_for_end());
            if (c.end == End::failed)
                log.expect_error_line(
                    L"RIP pipeline error : job 5 : in test_support::ScriptedStage : "
                    L"bad data at byte 12");
            if (c.on_release) {
                // A count of 1 means that the test's pointer is the last one. Dropped earlier, it
                // would leave the pipeline alive with another holder, and the job might not be
                // back when the next step checks it out.
                ASSERT_TRUE(test_support::eventually(
                    [&] { return pipeline->reference_count() == 1; }, std::chrono::seconds(60)));
                pipeline = {};
            } else {
                pipeline->check_in_job();
            }
        }
        if (c.state != 0) {
            // The checkout succeeds only if the run has given the job back. The new name then
            // marks the record, so a later write by the pipeline would show.
            JobCheckout back = list.checkout(job_id);
            ASSERT_NE(back, nullptr) << "checked in";
            back->job_name = L"renamed";
            list.checkin(std::move(back));
        }
        // Lets the explicitly checked-in pipelines go after the rename. If their release wrote the
        // job once more, the old name would return. In the rows that check in on release the
        // pointer is empty by now.
        pipeline = {};

        const std::unique_ptr<Job> listed = queued(job_id);
        // A second list loaded from the same file shows what was really stored, apart from what
        // the first list has in memory.
        JobList reloaded;
        reloaded.load(list.get_path());
        const std::unique_ptr<Job> filed(reloaded.get(job_id));
        // A job that leaves with data goes to the job log.
        const std::vector<int32_t> logged = job_log.ids();
        // The cancelled job is the one that leaves the list, so its id is the one new entry; in
        // the other rows the job stays and nothing is logged.
        EXPECT_EQ(
            std::vector<int32_t>(logged.begin() + static_cast<long>(logged_before), logged.end()),
            c.state == 0 ? std::vector<int32_t>{job_id} : std::vector<int32_t>{});
        // List and file must agree: for a cancelled job neither has a record, otherwise both have
        // the run's state, message and size together with the name given afterwards.
        for (const Job* record : {listed.get(), filed.get()}) {
            if (c.state == 0) {
                EXPECT_EQ(record, nullptr);
                continue;
            }
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->get_state(), c.state);
            EXPECT_EQ(record->message, c.message);
            EXPECT_EQ(record->data_size, c.data_size);
            EXPECT_EQ(record->job_name, L"renamed");
        }
        list.clear();
    }
}

} // namespace
