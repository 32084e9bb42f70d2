// The pipeline base: how a chain is linked, what it refuses, how it stops,
// and how it ends, also when a stage never runs.

#include "engine/StdPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/StageMessages.h"
#include "foundation/osl_exception.h"
#include "support/CollectingSink.h"
#include "support/EngineTestBed.h"
#include "support/ScriptedStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using test_support::Gate;
using test_support::PipelineRun;
using test_support::ScriptedStage;
namespace scripts = test_support::scripts;

// The base with its protected parts opened, recording the start failures
// and the classes of the control messages it handles.
class OpenPipeLine : public StdPipeLine {
public:
    using StdPipeLine::get_queue;
    using StdPipeLine::stop_stages;

    // Hands out a copy made under the lock. The text stays empty until start_failed_osl runs, so
    // the queue-choice test can compare it with L"" for a chain that started.
    std::wstring start_failure() {
        std::lock_guard lock(mutex_);
        return start_failure_;
    }
    // "X2" for an exception message from stage 2, ".2" for its DoneMessage.
    std::vector<std::string> handled() {
        std::lock_guard lock(mutex_);
        return handled_;
    }

protected:
    // Records the message first and passes it to the base afterwards, so whatever the base does in
    // answer, up to reporting the pipeline's end, comes after the entry in handled_.
    bool handle_done_message(Message& message) override {
        {
            // The lock ends with this block, before the base is called. std::mutex is not
            // recursive, so a base call that led back into start_failed_osl or this method on the
            // same thread would otherwise block on itself.
            std::lock_guard lock(mutex_);
            const std::string id = std::to_string(message.get_sender_id());
            // Tested in this order, a message that is both kinds is recorded as an exception.
            // Other control messages leave no entry but still reach the base.
            if (dynamic_cast<ExceptionMessage*>(&message) != nullptr)
                handled_.push_back("X" + id);
            else if (dynamic_cast<DoneMessage*>(&message) != nullptr)
                handled_.push_back("." + id);
        }
        return StdPipeLine::handle_done_message(message);
    }
    // Takes the place of the base's handling and keeps the text alone; a later failure would
    // replace an earlier one.
    void start_failed_osl(const osl_exception& e) override {
        std::lock_guard lock(mutex_);
        start_failure_ = e.what();
    }

private:
    // Guards both records below, because stage threads report while the test's thread reads.
    std::mutex mutex_;
    std::wstring start_failure_;
    std::vector<std::string> handled_;
};

using Pipeline = InterfacePtr<HvObject<OpenPipeLine>>;

// A fresh object is wrapped with false, as in new_stage and new_queue, while as_stage wraps an
// object that another pointer holds already and leaves the flag out. New helpers have to keep the
// two apart.
Pipeline new_pipeline() {
    return Pipeline(new HvObject<OpenPipeLine>(), false);
}

using Stage = InterfacePtr<HvObject<ScriptedStage>>;

Stage new_stage(ScriptedStage::Script script = ScriptedStage::pass_everything) {
    return Stage(new HvObject<ScriptedStage>(std::move(script)), false);
}

InterfacePtr<IPoG> as_stage(const Stage& stage) {
    return InterfacePtr<IPoG>(stage.get());
}

// The default of 8 differs from the capacities the tests give to start (20, 35, 50), so a stage's
// own queue cannot be mistaken for one the pipeline made.
InterfacePtr<HvObject<MessageQueue>> new_queue(int32_t capacity = 8) {
    return InterfacePtr<HvObject<MessageQueue>>(new HvObject<MessageQueue>(capacity), false);
}

// Gives -1 both for an empty pointer and for a destination that is not a MessageQueue, which is
// how the tests see that an end of the chain has no queue.
int32_t capacity_of(const InterfacePtr<IMessageDest>& queue) {
    auto* as_queue = dynamic_cast<MessageQueue*>(queue.get());
    return as_queue != nullptr ? as_queue->get_capacity() : -1;
}

// Ends a running chain whose stages pass everything on.
void stop_and_wait(OpenPipeLine& pipeline, const PipelineRun& run) {
    // The stop has to come first: stages that pass everything on have no end of their own, and the
    // wait would run out.
    pipeline.stop();
    EXPECT_TRUE(run.wait_for_end());
}

TEST(StdPipeLineTest, DefaultQueuesHaveTheInputAndLinkCapacities) {
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "open");
        auto pipeline = new_pipeline();
        for (int i = 0; i < 3; ++i)
            pipeline->add_stage(as_stage(new_stage()));
        PipelineRun run;
        ASSERT_TRUE(pipeline->start(run.destination(), 20, 35, {}, complete));
        // Three stages have four places for a queue: 0 is the input, 1 and 2 are the links, 3 lies
        // behind the last stage. The input capacity 20 goes to place 0, the link capacity 35 to
        // the others, and place 3 is filled in a complete chain but not in an open one.
        EXPECT_EQ(capacity_of(pipeline->get_queue(0)), 20);
        EXPECT_EQ(capacity_of(pipeline->get_queue(1)), 35);
        EXPECT_EQ(capacity_of(pipeline->get_queue(2)), 35);
        EXPECT_EQ(capacity_of(pipeline->get_queue(3)), complete ? 35 : -1);
        EXPECT_EQ(pipeline->has_pending_stages(), !complete);
        stop_and_wait(*pipeline.get(), run);
    }
}

// The ends a stage brings with it, and what start makes of them.
TEST(StdPipeLineTest, QueueChoiceTakesTheEndsStagesBring) {
    struct Case {
        const char* name;
        bool first_brings_source;
        bool first_brings_output;
        bool second_brings_source;
        int32_t input_capacity;
        bool started;
        const wchar_t* failure;
    };
    // In the third row the first stage's destination and the second's source both claim the joint
    // between them, which makes one queue too many. In the last row nobody brings an input and
    // capacity 0 lets the pipeline make none.
    const Case cases[] = {
        {"own source, no input capacity", true, false, false, 0, true, L""},
        {"own source, an input capacity", true, false, false, 20, true, L""},
        {"both neighbours bring the joint", false, true, true, 20, false,
         L"StdPipeLine::get_message_queue: too many message queues."},
        {"no queue and no capacity", false, false, false, 0, false,
         L"StdPipeLine::get_message_queue: missing message queue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pipeline = new_pipeline();
        auto first = new_stage();
        auto second = new_stage();
        auto own_source = new_queue();
        auto own_output = new_queue();
        auto own_input = new_queue();
        if (c.first_brings_source)
            first->set_source(
                InterfacePtr<IMessageSource>(static_cast<IMessageSource*>(own_source.get())));
        if (c.first_brings_output)
            first->set_aux_destination(
                InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(own_output.get())));
        if (c.second_brings_source)
            second->set_source(
                InterfacePtr<IMessageSource>(static_cast<IMessageSource*>(own_input.get())));
        pipeline->add_stage(as_stage(first));
        pipeline->add_stage(as_stage(second));
        PipelineRun run;
        EXPECT_EQ(pipeline->start(run.destination(), c.input_capacity, 50, {}, true), c.started);
        EXPECT_EQ(pipeline->start_failure(), c.failure);
        // A refused chain has nothing running, so there is no end to wait for.
        if (!c.started)
            continue;
        // A stage's own source serves as the input when the input capacity is 0, as in the first
        // row. With 20, as in the second, the pipeline is expected to put another queue at place 0
        // although the stage brought one.
        const bool own = c.first_brings_source && c.input_capacity == 0;
        // Both sides are compared as IMessageDest pointers, since the stage got the queue by its
        // IMessageSource base and that address may differ.
        EXPECT_EQ(pipeline->get_queue(0).get() == static_cast<IMessageDest*>(own_source.get()),
                  own);
        stop_and_wait(*pipeline.get(), run);
    }
}

TEST(StdPipeLineTest, ASixtyFifthStageAndAPutBeforeStartAreRefused) {
    auto pipeline = new_pipeline();
    for (int i = 0; i < StdPipeLine::max_stages; ++i)
        EXPECT_EQ(pipeline->add_stage(as_stage(new_stage())), i + 1)
            << "a stage's id is its index + 1";
    // The loop above has filled the chain to max_stages, so this is the first stage over the
    // limit.
    EXPECT_THROW(pipeline->add_stage(as_stage(new_stage())), osl_logic_error);
    EXPECT_THROW(pipeline->put(new JobEndMessage()), osl_logic_error);
    EXPECT_THROW(pipeline->put_flush(new JobEndMessage()), osl_logic_error);
}

// Of a chain whose first two stages run, those two get a StopMessage, the
// later one first; the input of the stage that never ran is closed.
TEST(StdPipeLineTest, StopTellsTheRunningStagesLastFirstAndClosesTheRest) {
    auto pipeline = new_pipeline();
    std::mutex mutex;
    std::vector<uint32_t> stopped;
    Gate gates[2];
    for (Gate& gate : gates) {
        auto stage = new_stage(scripts::block_until_released(gate));
        ScriptedStage* raw = stage.get();
        // The callback is set before add_stage but reads the id when the stop arrives, by which
        // time the stage has it. It holds a raw pointer because a counted one would keep the stage
        // alive from within its own callback.
        stage->set_on_stop([&, raw] {
            std::lock_guard lock(mutex);
            stopped.push_back(raw->get_id());
        });
        pipeline->add_stage(as_stage(stage));
    }
    PipelineRun run;
    ASSERT_TRUE(run.start(*pipeline.get()));
    // Both scripts must be inside their gates before the chain grows, so that the stop finds two
    // stages running and two not started.
    for (Gate& gate : gates)
        ASSERT_TRUE(gate.wait_entered());
    pipeline->add_stage(as_stage(new_stage()));
    pipeline->add_stage(as_stage(new_stage()));

    pipeline->stop();
    EXPECT_EQ(stopped, (std::vector<uint32_t>{2, 1}));
    // Queue 2 is the input of stage 3, the first that never ran: a stage's input has the index id
    // - 1.
    auto* third_input = dynamic_cast<MessageQueue*>(pipeline->get_queue(2).get());
    ASSERT_NE(third_input, nullptr);
    EXPECT_TRUE(third_input->is_closed());

    for (Gate& gate : gates)
        gate.release();
    // The stages added later never run: they count as done at once.
    EXPECT_TRUE(pipeline->start_pending_stages(true));
    EXPECT_TRUE(run.wait_for_end());
}

TEST(StdPipeLineTest, ThePipelineReportsItsEndAfterItsLastStageWithItsOwnId) {
    auto pipeline = new_pipeline();
    pipeline->add_stage(as_stage(new_stage(scripts::emit_lines(5))));
    pipeline->add_stage(as_stage(new_stage()));
    // 0x81 + 12 is 141, far from the stage ids 1 and 2, so a stage's report passed on by mistake
    // would show in the sender id.
    pipeline->set_id(0x81 + 12);
    PipelineRun run;
    ASSERT_TRUE(run.run_to_end(*pipeline.get()));
    const auto reports = run.reports().take_all();
    // The two stages' own reports end in the pipeline's handling; what comes out to the
    // destination is the pipeline's single end.
    ASSERT_EQ(reports.size(), 1u);
    const auto* done = dynamic_cast<DoneMessage*>(reports[0].get());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->get_sender_id(), 0x81u + 12);
    EXPECT_EQ(done->get_stage(), static_cast<IRunnable*>(pipeline.get()));
    // Each stage reports from its own thread, so their order is free.
    EXPECT_THAT(pipeline->handled(), ::testing::UnorderedElementsAre(".1", ".2"));
}

// A stage whose thread does not start is counted done at once, after an
// exception message, and its neighbours end instead of waiting for it.
TEST(StdPipeLineTest, AStageThatCannotStartIsCountedDoneAndItsNeighboursEnd) {
    auto pipeline = new_pipeline();
    pipeline->add_stage(as_stage(new_stage(scripts::emit_lines(100))));
    auto refusing = new_stage();
    // The middle stage refuses, so one neighbour is left without a reader and the other without a
    // writer, and both cases of ending are covered.
    refusing->refuse_start();
    pipeline->add_stage(as_stage(refusing));
    pipeline->add_stage(as_stage(new_stage()));
    PipelineRun run;
    ASSERT_TRUE(run.run_to_end(*pipeline.get()));
    const auto handled = pipeline->handled();
    // At least the two entries for stage 2 and one end from each neighbour. The assertion also
    // guards the indexing below; where the neighbours' entries fall is left open.
    ASSERT_GE(handled.size(), 4u);
    EXPECT_EQ(handled[0], "X2");
    EXPECT_EQ(handled[1], ".2");
}

// With no stage there is no DoneMessage that could trigger the end, so the start itself has to
// bring it about.
TEST(StdPipeLineTest, APipelineWithoutStagesEndsAtOnce) {
    auto pipeline = new_pipeline();
    PipelineRun run;
    EXPECT_TRUE(run.run_to_end(*pipeline.get()));
}

} // namespace
