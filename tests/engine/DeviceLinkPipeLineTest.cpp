// The device-link pipeline over the fake engine: the chain it asks for, and
// how it ends each way (link made, engine missing, no chain to start with,
// cancelled), every way with the device-link slot free.
#include "engine/DeviceLinkPipeLine.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "colour/DeviceLinkSlot.h"
#include "colour/VEKEngineFactory.h"
#include "support/EngineTestBed.h"
#include "support/engines/VekEngines.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace job_state;
using test_support::EngineFixture;
using test_support::FakeVekJournal;
using test_support::PipelineRun;
using test_support::VekEngine;

using Pipeline = InterfacePtr<HvObject<DeviceLinkPipeLine>>;

constexpr int32_t job_id = 5;

class DeviceLinkPipeLineTest : public EngineFixture {
protected:
    DeviceLinkPipeLineTest() { install_vek_engine(); }
    ~DeviceLinkPipeLineTest() override {
        set_vek_engine_factory({});
        rip_busy_flag = 0;
    }

    // A CMYK job of advanced colour in computing_link, holding the slot, as
    // the Scheduler hands it over.
    JobCheckout link_job(int32_t colour_mode = 3) {
        JobCheckout job = checked_out_job(job_id, computing_link);
        job->settings.colour_mode = colour_mode;
        job->settings.cmyk_source = L"Short Run Color";
        job->settings.destination_profile = L"Bond Paper";
        job->settings.rendering_intent = 1;
        rip_busy_flag = job_id;
        return job;
    }
    static Pipeline new_pipeline() {
        Pipeline pipeline(new HvObject<DeviceLinkPipeLine>(), false);
        pipeline->set_id(job_id + 129);
        return pipeline;
    }
    // The state the job left with; 0 when it left the queue.
    JobState left_with(DeviceLinkPipeLine& pipeline) {
        pipeline.check_in_job();
        const auto job = queued(job_id);
        return job ? job->get_state() : 0;
    }
};

TEST_F(DeviceLinkPipeLineTest, TheJobsChainIsLinkedAndTheJobGoesOnToItsRIP) {
    FakeVekJournal journal(test_support::install_vek_engine(folders.program(), VekEngine::fake));
    const Pipeline pipeline = new_pipeline();
    const PipelineRun run;
    JobCheckout job = link_job();
    ASSERT_TRUE(pipeline->start(job, run.destination()));
    ASSERT_TRUE(run.wait_for_end());
    EXPECT_EQ(rip_busy_flag.load(), 0);
    EXPECT_NE(
        journal.text().find("vekLinkCreate Short Run Color|Bond Paper count=2 intents=1 intent=1"),
        std::string::npos)
        << journal.text();
    EXPECT_EQ(left_with(*pipeline.get()), waiting_to_rip);
    EXPECT_EQ(queued(job_id)->rip_ended, test_support::engine_fixed_now);
}

TEST_F(DeviceLinkPipeLineTest, AMissingEngineFailsTheStageAndFreesTheSlot) {
    const Pipeline pipeline = new_pipeline();
    const PipelineRun run;
    JobCheckout job = link_job();
    ASSERT_TRUE(pipeline->start(job, run.destination()));
    ASSERT_TRUE(run.wait_for_end());
    EXPECT_EQ(rip_busy_flag.load(), 0);
    EXPECT_EQ(left_with(*pipeline.get()), failed);
    EXPECT_EQ(queued(job_id)->message, get_text(vek_not_loaded_text));
    log.expect_error_line(L"RIP pipeline error : job 5 : in DeviceLinkCalculator : " +
                          get_text(vek_not_loaded_text));
}

// A job whose settings call for no device link yields no chain: the start
// fails, reported as the device-link start's failure, in state 26.
TEST_F(DeviceLinkPipeLineTest, AStartWithoutAChainFailsTheJobAndLetsGoOfIt) {
    const Pipeline pipeline = new_pipeline();
    const PipelineRun run;
    JobCheckout job = link_job(2);
    EXPECT_FALSE(pipeline->start(job, run.destination()));
    EXPECT_EQ(pipeline->get_job_id(), 0) << "the job is the caller's again";
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_state(), failed);
    EXPECT_EQ(job->message, L"DeviceLinkCalculator initialized with no profiles");
    EXPECT_EQ(rip_busy_flag.load(), 0);
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{L"Error starting device link calculation : job 5 : "
                                        L"DeviceLinkCalculator initialized with no profiles\t1"});
    list.checkin(std::move(job));
}

TEST_F(DeviceLinkPipeLineTest, ACancelWhileTheLinkIsMadeDeletesTheJobAndFreesTheSlot) {
    FakeVekJournal journal(test_support::install_vek_engine(folders.program(), VekEngine::fake));
    // The engine computes until it is told to stop.
    journal.script(true, -1);
    const Pipeline pipeline = new_pipeline();
    const PipelineRun run;
    JobCheckout job = link_job();
    ASSERT_TRUE(pipeline->start(job, run.destination()));
    ASSERT_TRUE(journal.wait_until_computing());
    pipeline->cancel();
    ASSERT_TRUE(run.wait_for_end());
    EXPECT_NE(journal.text().find("stopped\nnone\n"), std::string::npos) << journal.text();
    EXPECT_EQ(rip_busy_flag.load(), 0);
    EXPECT_EQ(left_with(*pipeline.get()), 0) << "deleted";
}

} // namespace
