// The spool pipeline on its own: a hold before or after the Scheduler's
// answer (finish_spooling) lets the stream finish its spool file, the writer
// never waits on its output, and the job leaves held.
#include "engine/SpoolPipeLine.h"

#include "engine/RIPPipeLineMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/RawDataMessage.h"
#include "support/EngineTestBed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using test_support::Gate;
using test_support::PipelineRun;
using test_support::ScriptedStage;

constexpr int32_t job_id = 51;
// Past the 3 MiB announcement before the gate, and more than the writer's
// output queue holds in per-block announcements after it.
constexpr int32_t blocks_before = 50;
constexpr int32_t blocks_after = 20;
constexpr size_t block_size = 65536;

RawDataMessage* block_of_lines() {
    RawDataMessage::Block block(new uint8_t[block_size]);
    std::memset(block.get(), 'x', block_size);
    for (size_t at = 99; at < block_size; at += 100)
        block[at] = '\n';
    return new RawDataMessage(std::move(block), int32_t(block_size));
}

class SpoolPipeLineTest : public test_support::EngineFixture {};

TEST_F(SpoolPipeLineTest, AHoldBeforeOrAfterTheAnswerFinishesTheFileAndHoldsTheJob) {
    for (const bool hold_first : {true, false}) {
        SCOPED_TRACE(hold_first ? "held before finish_spooling" : "held after finish_spooling");
        Gate gate;
        auto source = test_support::scripted_stage([&gate](ScriptedStage& stage) {
            stage.send_down(new JobBeginMessage(0, job_id, L"held big"));
            for (int32_t i = 0; i < blocks_before; ++i)
                stage.send_down(block_of_lines());
            gate.pass();
            for (int32_t i = 0; i < blocks_after; ++i)
                stage.send_down(block_of_lines());
            // Its job sent, the stream ends, as a stream does.
            stage.send_down(new JobEndMessage());
        });
        InterfacePtr<HvObject<SpoolPipeLine>> pipeline(new HvObject<SpoolPipeLine>(), false);
        pipeline->set_id(job_id + 129);
        PipelineRun run;
        ASSERT_TRUE(
            pipeline->build_spool_chain(checked_out_job(job_id), run.destination(), source));
        ASSERT_TRUE(gate.wait_entered());
        ASSERT_NE(run.reports().wait_for<PipeLineNeedsRIP>(), nullptr);
        // The Scheduler's thread makes both calls; here the test's does.
        if (hold_first) {
            pipeline->hold();
            EXPECT_FALSE(pipeline->finish_spooling(false));
        } else {
            EXPECT_FALSE(pipeline->finish_spooling(false));
            pipeline->hold();
        }
        gate.release();
        ASSERT_TRUE(run.wait_for_end()) << "the writer never waits on its output";
        pipeline->check_in_job();
        const auto job = queued(job_id);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->get_state(), job_state::held) << "the hold's state, not finish_spooling's";
        EXPECT_EQ(std::filesystem::file_size(platform_path(job->spool_path)),
                  block_size * (blocks_before + blocks_after));
        EXPECT_EQ(std::filesystem::path(platform_path(job->spool_path)).filename(), "held big.ps");
        std::filesystem::remove(platform_path(job->spool_path));
        list.clear();
    }
}

} // namespace
