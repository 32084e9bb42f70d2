// The pipeline's own small parts: the state its job leaves with, and the
// puts it holds back while it holds its lock.
#include "engine/DeferredPuts.h"
#include "engine/PipelineExitState.h"
#include "foundation/HvObject.h"
#include "support/CollectingSink.h"

#include <gtest/gtest.h>

using test_support::CollectingSink;

TEST(PipelineExitStateTest, AHaltChoosesForGoodAndKeepsTheStateItMet) {
    PipelineExitState state;
    state.choose(job_state::ripping);
    state.choose(job_state::waiting_to_print);
    EXPECT_FALSE(state.choice().halted);
    EXPECT_EQ(state.choice().state, job_state::waiting_to_print);

    state.halt(true);
    // A stage's end racing the hold.
    state.choose(job_state::done);
    const PipelineExitState::Choice choice = state.choice();
    EXPECT_TRUE(choice.halted);
    EXPECT_TRUE(choice.hold);
    EXPECT_EQ(choice.state, job_state::waiting_to_print);
}

TEST(DeferredPutsTest, NothingGoesOutBeforeTheFlushThenAllInOrder) {
    InterfacePtr<HvObject<CollectingSink>> sink{new HvObject<CollectingSink>(), false};
    InterfacePtr<IMessageDest> destination(static_cast<IMessageDest*>(sink.get()));
    DeferredPuts puts;
    auto* first = new Message();
    auto* second = new Message();
    puts.add(destination, first);
    // Dropped, and freed: there is nowhere to put it.
    puts.add(InterfacePtr<IMessageDest>(), new Message());
    puts.add(destination, second);
    EXPECT_EQ(sink->count<Message>(), 0);

    puts.flush();
    const auto messages = sink->take_all();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].get(), first);
    EXPECT_EQ(messages[1].get(), second);

    puts.flush();
    EXPECT_EQ(sink->count<Message>(), 0);
}
