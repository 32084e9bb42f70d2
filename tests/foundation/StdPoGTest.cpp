/*
 * Runs scripted stages on threads of their own between message queues and checks what comes out at
 * the far end. A test puts messages into a stage's source; the stage handles them, stamps its id
 * on what it sends, and the test takes the results from the destination. A stage ends through a
 * stop, a job end, a closed source, an exception or a script that returns, and its DoneMessage is
 * the last thing it sends. Ownership travels with the message pointer: whoever takes a message
 * from a queue destroys it or passes it on, and the live count of MessageCounter shows what was
 * left over.
 */
#include "foundation/StdPoG.h"

#include "foundation/EventGroup.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/SE_Exception.h"
#include "foundation/StageMessages.h"
#include "foundation/osl_exception.h"
#include "support/CountedMessage.h"
#include "support/ScriptedStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test_support::CountedMessage;
using test_support::MessageCounter;
using test_support::ScriptedStage;

InterfacePtr<MessageQueue> new_queue(int32_t capacity = 40) {
    return InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(capacity), false);
}

// The id is set before the stage can be started, so its thread finds it in place for the first
// message it stamps.
InterfacePtr<ScriptedStage> new_stage(ScriptedStage::Script script, uint32_t id) {
    InterfacePtr<ScriptedStage> stage(new HvObject<ScriptedStage>(std::move(script)), false);
    stage->set_id(id);
    return stage;
}

Thread::StartResult start(ScriptedStage* stage, MessageQueue* destination, MessageQueue* source,
                          MessageQueue* aux = nullptr) {
    return stage->start(destination, source, aux);
}

// What a stage's output queue delivers next; the test owns it.
std::unique_ptr<Message> take(MessageQueue* queue) {
    // Waits until the stage has delivered something, so the tests need no other signal from its
    // thread. A message too few makes a test hang here.
    return std::unique_ptr<Message>(queue->get());
}

// Gives null for a message of another type. Ownership stays with m, so the result is valid only as
// long as m keeps that message.
template <class T>
T* as(const std::unique_ptr<Message>& m) {
    return dynamic_cast<T*>(m.get());
}

TEST(StdPoG, AChainOfThreeStagesPassesMessagesInOrderAndEnds) {
    constexpr int count = 200;
    MessageCounter counter;
    // Four queues join three stages: stage id reads queue id - 1 and writes queue id, so the test
    // feeds queue 0 and reads queue 3.
    std::vector<InterfacePtr<MessageQueue>> queues;
    for (int i = 0; i < 4; ++i)
        queues.push_back(new_queue(4)); // small, so the stages really wait on each other
    std::vector<InterfacePtr<ScriptedStage>> stages;
    for (uint32_t id = 1; id <= 3; ++id) {
        stages.push_back(new_stage(ScriptedStage::pass_everything, id));
        ASSERT_TRUE(start(stages.back().get(), queues[id].get(), queues[id - 1].get()).started);
    }

    // Feeding needs a thread of its own. The four queues hold 16 messages together, far fewer than
    // 200, so a put soon has to wait until the loop below empties queue 3; on one thread both
    // would wait for ever.
    std::thread feeder([&] {
        for (int i = 0; i < count; ++i)
            queues[0]->put(new CountedMessage(counter, i, true));
        queues[0]->put(new JobEndMessage(0, true));
    });
    for (int i = 0; i < count; ++i) {
        auto m = take(queues[3].get());
        auto* counted = as<CountedMessage>(m);
        ASSERT_NE(counted, nullptr);
        EXPECT_EQ(counted->tag(), i);
        EXPECT_EQ(counted->get_sender_id(), 3u) << "the last stage stamps what it forwards";
    }
    feeder.join();
    auto end = take(queues[3].get());
    ASSERT_NE(as<JobEndMessage>(end), nullptr);
    EXPECT_EQ(end->get_sender_id(), 3u);
    // Only the last stage's DoneMessage gets here. Those of stages 1 and 2 go into queues whose
    // reader has already ended at the job end that went before them.
    auto done = take(queues[3].get());
    ASSERT_NE(as<DoneMessage>(done), nullptr);
    EXPECT_EQ(done->get_sender_id(), 3u);
    EXPECT_EQ(as<DoneMessage>(done)->get_stage(), stages[2].get());
    EXPECT_EQ(counter.live(), 0);
}

// Each way the work can fail, and what the next stage receives for it.
TEST(StdPoG, AFailureBecomesOneExceptionMessageFollowedByOneDoneMessage) {
    FaultRecord fault;
    fault.code = 0xC0000005;
    fault.address = 0x401000;
    const std::wstring fault_text = describe_se_exception(SE_Exception(fault));

    struct Case {
        const char* what;
        std::function<void()> fail;
        // none means that just the DoneMessage comes, plain an ExceptionMessage with empty text,
        // and with_text the RTLExceptionMessage kind that carries one.
        enum { none, plain, with_text } expected;
        std::wstring text;
    };
    // The presence of a text decides the kind of message: a std::runtime_error with an empty text
    // comes out as plain, like a thrown int or string. ExitThread is an exception too, but counts
    // as a normal end and sends no error.
    const Case cases[] = {
        {"runtime error", [] { throw osl_runtime_error(L"the disk is full"); }, Case::with_text,
         L"the disk is full"},
        {"logic error", [] { throw osl_logic_error(L"bad index"); }, Case::with_text, L"bad index"},
        {"system error", [] { throw osl_sys_error(2, L"FS-5"); }, Case::with_text,
         osl_sys_error(2, L"FS-5").what()},
        {"processor fault", [&] { throw SE_Exception(fault); }, Case::with_text, fault_text},
        {"standard exception", [] { throw std::runtime_error("no more room"); }, Case::with_text,
         L"no more room"},
        {"standard exception without text", [] { throw std::runtime_error(""); }, Case::plain, L""},
        {"out of memory", [] { throw std::bad_alloc(); }, Case::with_text, L"std::bad_alloc"},
        {"an int", [] { throw 42; }, Case::plain, L""},
        {"a string", [] { throw std::string("text"); }, Case::plain, L""},
        {"a quiet end", [] { throw Thread::ExitThread(); }, Case::none, L""},
        {"work that returns", [] {}, Case::none, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = new_queue();
        auto out = new_queue();
        auto stage = new_stage([&](ScriptedStage&) { c.fail(); }, 7);
        const auto thread = start(stage.get(), out.get(), source.get());

        auto first = take(out.get());
        if (c.expected != Case::none) {
            auto* error = as<ExceptionMessage>(first);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->get_sender_id(), 7u);
            EXPECT_EQ(error->get_stage(), stage.get());
            // The thread id in the message is the one start() returned, which lets a receiver tell
            // which run of a stage failed.
            EXPECT_EQ(error->get_thread().id, thread.id);
            EXPECT_EQ(as<RTLExceptionMessage>(first) != nullptr, c.expected == Case::with_text);
            EXPECT_EQ(error->get_text(), c.text);
            // Replacing first destroys the error message, so error must not be used from here on.
            // In both branches first now holds what should be the DoneMessage.
            first = take(out.get());
        }
        auto* done = as<DoneMessage>(first);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->get_sender_id(), 7u);
        EXPECT_EQ(done->get_thread().id, thread.id);
        EXPECT_TRUE(done->get_thread().started);
        EXPECT_EQ(done->get_stage(), stage.get());
        EXPECT_FALSE(out->has_messages()) << "nothing follows the DoneMessage";
        // The source is closed before the DoneMessage is sent, so once that message has arrived
        // this check needs no waiting.
        EXPECT_TRUE(source->is_closed()) << "the stage closes its source as it ends";
    }
}

TEST(StdPoG, AStopEndsTheStageAndWhatFollowsItInTheSourceIsDestroyed) {
    MessageCounter counter;
    auto source = new_queue();
    auto out = new_queue();
    auto stage = new_stage(ScriptedStage::pass_everything, 2);
    // Both messages are queued before the stage starts, so the counted one is sure to lie behind
    // the stop when the stage meets it.
    source->put(new StopMessage());
    source->put(new CountedMessage(counter, 1, true));
    start(stage.get(), out.get(), source.get());

    auto done = take(out.get());
    EXPECT_NE(as<DoneMessage>(done), nullptr) << "the stop is destroyed, not forwarded";
    EXPECT_FALSE(out->has_messages());
    // The counted message was never taken out; closing the source destroyed it, and that happened
    // before the DoneMessage taken above was sent.
    EXPECT_EQ(counter.live(), 0);

    source->put(new CountedMessage(counter, 2, true));
    EXPECT_EQ(counter.live(), 0) << "the former source destroys what is put into it";
}

TEST(StdPoG, AJobEndGoesToTheAuxiliaryDestinationAndTheDoneMessageToTheDestination) {
    auto source = new_queue();
    auto out = new_queue();
    auto aux = new_queue();
    auto stage = new_stage(ScriptedStage::pass_everything, 5);
    source->put(new JobEndMessage(0, true));
    start(stage.get(), out.get(), source.get(), aux.get());

    auto done = take(out.get());
    EXPECT_NE(as<DoneMessage>(done), nullptr);
    auto end = take(aux.get());
    ASSERT_NE(as<JobEndMessage>(end), nullptr);
    EXPECT_EQ(end->get_sender_id(), 5u);
    EXPECT_FALSE(out->has_messages());
    EXPECT_FALSE(aux->has_messages());

    IMessageDest* got = stage->get_aux_destination();
    EXPECT_EQ(got, static_cast<IMessageDest*>(aux.get()));
    // get_aux_destination returns a counted reference that belongs to the caller, so it has to be
    // given back.
    got->Release();
}

TEST(StdPoG, APageBeginSetsTheCountersAndPassesThrough) {
    auto source = new_queue();
    auto out = new_queue();
    auto stage = new_stage(ScriptedStage::pass_everything, 4);
    // Before the first page the total is 1, not 0.
    EXPECT_EQ(stage->get_progress_total(), 1);
    EXPECT_EQ(stage->get_pages_begun(), 0);
    start(stage.get(), out.get(), source.get());

    PageGeometry geometry;
    geometry.pixels_per_line = 7000;
    geometry.lines = 2000;
    source->put(new PageBeginMessage(geometry, 1, L"page", 0, page_colour_cmyk));
    // The counters may be read only after the page has arrived: the stage sets them before it
    // forwards the message, so taking it orders the two threads. The total becomes the geometry's
    // 2000 lines; the 7000 pixels per line play no part.
    auto page = take(out.get());
    ASSERT_NE(as<PageBeginMessage>(page), nullptr);
    EXPECT_EQ(page->get_sender_id(), 4u);
    EXPECT_EQ(stage->get_progress_total(), 2000);
    EXPECT_EQ(stage->get_progress_done(), 0);
    EXPECT_EQ(stage->get_pages_begun(), 1);

    // A page does not end the stage, which is waiting for more input; without the stop no
    // DoneMessage would come.
    source->put(new StopMessage());
    EXPECT_NE(as<DoneMessage>(take(out.get())), nullptr);
}

TEST(StdPoG, AMessageThatIsNotPassThroughArrivesWrapped) {
    MessageCounter counter;
    auto source = new_queue();
    auto out = new_queue();
    auto aux = new_queue();
    auto stage = new_stage(ScriptedStage::pass_everything, 9);
    const auto thread = start(stage.get(), out.get(), source.get(), aux.get());
    // The last argument false makes the message one that is not passed through. The same kind of
    // message with true is forwarded as it is in the tests above.
    source->put(new CountedMessage(counter, 33, false));

    auto wrapped = take(out.get()); // the destination, not the auxiliary one
    auto* unknown = as<UnknownMessageMessage>(wrapped);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->get_sender_id(), 9u);
    EXPECT_EQ(unknown->get_stage(), stage.get());
    EXPECT_EQ(unknown->get_thread().id, thread.id);
    // take_message gives up ownership, so the test has to destroy the inner message itself.
    std::unique_ptr<Message> inner(unknown->take_message());
    ASSERT_NE(dynamic_cast<CountedMessage*>(inner.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CountedMessage&>(*inner).tag(), 33);
    // The wrapper goes first on purpose: a count still at 1 shows that it let go of its message,
    // and the count falls to 0 only with inner.
    wrapped.reset();
    EXPECT_EQ(counter.live(), 1) << "the emptied wrapper destroys nothing else";
    inner.reset();
    EXPECT_EQ(counter.live(), 0);

    // A wrapper that still holds its message destroys it.
    source->put(new CountedMessage(counter, 34, false));
    // Here nobody calls take_message, so destroying the wrapper has to bring the count back to 0.
    take(out.get()).reset();
    EXPECT_EQ(counter.live(), 0);
    source->put(new StopMessage());
    EXPECT_NE(as<DoneMessage>(take(out.get())), nullptr);
}

// The block gets exactly the characters of text and no terminator; its length has to be handed on
// separately, as the 4 for "%!PS".
RawDataMessage::Block block_of(const char* text) {
    RawDataMessage::Block block(new uint8_t[std::strlen(text)]);
    std::memcpy(block.get(), text, std::strlen(text));
    return block;
}

// Goes by the message's length, because the data has no terminator to stop at.
std::string text_of(RawDataMessage& m) {
    return std::string(reinterpret_cast<const char*>(m.get_data()),
                       static_cast<size_t>(m.get_length()));
}

// A stage that copies raw data on; control messages between the blocks get
// the default handling, and the emptied message carries the next block.
TEST(StdPoG, RawDataIsReadAndSentOnInTheKeptMessage) {
    auto source = new_queue();
    auto out = new_queue();
    auto stage = new_stage(
        [](ScriptedStage& s) {
            // The loop has no exit of its own. It is left by an exception out of one of the two
            // calls, as happens when the source is closed at the end of the test.
            for (;;) {
                int32_t length = 0;
                auto data = s.read_raw_data(s.source(), length);
                s.send_raw_data(s.destination(), std::move(data), length);
            }
        },
        3);
    // Kept only to compare addresses later. After the put the queue owns the message, so it must
    // not be used through this pointer.
    auto* first = new RawDataMessage(block_of("%!PS"), 4);
    // The job begin lies in front of the data, so the first read_raw_data meets it, forwards it
    // and goes on to the block behind it. That is why it arrives first although the script never
    // mentions it.
    source->put(new JobBeginMessage(0, 12, L"/spool/12.ps"));
    source->put(first);
    source->put(new RawDataMessage(block_of("showpage"), 8));
    start(stage.get(), out.get(), source.get());

    auto begin = take(out.get());
    ASSERT_NE(as<JobBeginMessage>(begin), nullptr);
    EXPECT_EQ(as<JobBeginMessage>(begin)->get_job_id(), 12);
    auto one = take(out.get());
    ASSERT_NE(as<RawDataMessage>(one), nullptr);
    EXPECT_EQ(one.get(), first) << "the kept message is reused";
    EXPECT_EQ(text_of(*as<RawDataMessage>(one)), "%!PS");
    auto two = take(out.get());
    ASSERT_NE(as<RawDataMessage>(two), nullptr);
    EXPECT_EQ(text_of(*as<RawDataMessage>(two)), "showpage");

    // Closing the stage's source from outside ends it quietly.
    source->close();
    EXPECT_NE(as<DoneMessage>(take(out.get())), nullptr);
}

TEST(StdPoG, HandlePendingMessagesNeverWaits) {
    MessageCounter counter;
    auto source = new_queue();
    auto out = new_queue();
    EventGroup go(1);
    auto stage = new_stage(
        [&](ScriptedStage& s) {
            // Holds the stage back until both messages are queued. Without it
            // handle_pending_messages could find the source empty and return at once, and 99 would
            // arrive first.
            go.wait(INFINITE);
            s.handle_pending_messages(); // forwards the two, then returns
            s.send_on(new CountedMessage(counter, 99, true));
        },
        6);
    start(stage.get(), out.get(), source.get());
    source->put(new CountedMessage(counter, 1, true));
    source->put(new CountedMessage(counter, 2, true));
    go.set(0);

    // That 99 arrives third shows both halves: the pending messages went first, and the call
    // returned on an empty source that was still open.
    for (int expected : {1, 2, 99}) {
        auto m = take(out.get());
        ASSERT_NE(as<CountedMessage>(m), nullptr);
        EXPECT_EQ(as<CountedMessage>(m)->tag(), expected);
    }
    EXPECT_NE(as<DoneMessage>(take(out.get())), nullptr);
}

TEST(StdPoG, AStageWithoutDestinationDestroysItsLastMessages) {
    auto source = new_queue();
    // With a null destination both the exception message and the DoneMessage have nowhere to go,
    // so the test has no message to wait for and watches the source instead.
    auto stage = new_stage([](ScriptedStage&) { throw osl_runtime_error(L"lost"); }, 1);
    start(stage.get(), nullptr, source.get());
    // The stage's thread closes its source last but one; once closed, the
    // DoneMessage follows at once and is destroyed (LeakSanitizer checks).
    while (!source->is_closed())
        std::this_thread::yield();
}

} // namespace
