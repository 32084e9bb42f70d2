// The streamed job's source stage: what the writing plug-in gets back from
// each operation and what the next stage receives, for every way a stream
// ends, and the waits for a pipeline that starts late or never.

#include "core/HvSendData.h"

#include "StreamQueue.h"

#include "foundation/HvObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using test_support::send_text;
using test_support::StreamQueue;

namespace {

constexpr int32_t job_id = 41;
constexpr int32_t input_id = 7;

HvObject<HvSendData>* make_stream(uint32_t start_timeout = HvSendData::default_start_timeout_ms) {
    auto* stream = new HvObject<HvSendData>(start_timeout);
    stream->set_id(3);
    stream->set_job(job_id, input_id, L"/spool/job.ps");
    return stream;
}

// A started stream between three queues.
struct StartedStream {
    StreamQueue source, destination, aux;
    HvObject<HvSendData>* stream = make_stream();

    StartedStream() {
        EXPECT_TRUE(stream->start(destination.dest(), source.source(), aux.dest()).started);
    }
    ~StartedStream() { stream->Release(); }

    // Waits for the stage thread's last message.
    void expect_done() {
        auto last = destination.next();
        EXPECT_EQ(test_support::letter(last.get()), '.');
    }
};

struct WriterCase {
    const char* name;
    // "s:<text>" sends the text, "end", "cancel", "abort:<text>".
    std::vector<std::string> steps;
    std::string results;   // one digit per send
    std::string next_gets; // letters of the auxiliary queue
    std::string bytes;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class HvSendDataWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(HvSendDataWriter, NextStageGetsTheStreamAsWritten) {
    const WriterCase& c = GetParam();
    StartedStream s;
    IHvSendData& data = *s.stream->send_face();
    std::string results;
    for (const std::string& step : c.steps) {
        if (step.rfind("s:", 0) == 0)
            results += std::to_string(send_text(data, step.substr(2)));
        else if (step == "end")
            data.EndData();
        else if (step == "cancel")
            data.Cancel();
        else if (step.rfind("abort:", 0) == 0)
            data.Abort(std::wstring(step.begin() + 6, step.end()).c_str());
    }
    s.expect_done();
    const auto got = s.aux.drain();
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(test_support::letters(got), c.next_gets);
    EXPECT_EQ(test_support::bytes_of(got), c.bytes);
    if (!got.empty() && test_support::letter(got[0].get()) == 'B') {
        const auto& begin = dynamic_cast<const JobBeginMessage&>(*got[0]);
        EXPECT_EQ(begin.get_sender_id(), static_cast<uint32_t>(input_id));
        EXPECT_EQ(begin.get_job_id(), job_id);
        EXPECT_EQ(begin.get_path(), L"/spool/job.ps");
    }
    EXPECT_TRUE(s.destination.drain().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HvSendDataWriter,
    testing::Values(
        WriterCase{"BlocksArriveWholeAndInOrder",
                   {"s:ab", "s:cde", "s:f", "end"},
                   "000",
                   "BDDDE",
                   "abcdef"},
        WriterCase{"EmptyBlockSendsNothing", {"s:ab", "s:", "end"}, "00", "BDE", "ab"},
        WriterCase{"EndBeforeAnyDataIsACancel", {"end"}, "", "CE", ""},
        WriterCase{"CancelMidStreamClosesIt", {"s:ab", "cancel", "s:x"}, "02", "BDCE", "ab"},
        WriterCase{"SecondEndSendsSecondEnd", {"s:a", "end", "end", "s:b"}, "02", "BDEE", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HvSendData, AbortReportsItsTextAndCancels) {
    StartedStream s;
    IHvSendData& data = *s.stream->send_face();
    ASSERT_EQ(send_text(data, "ab"), 0);
    data.Abort(L"printer went away");
    auto first = s.destination.next();
    const auto* error = dynamic_cast<const RTLExceptionMessage*>(first.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->get_text(), L"printer went away");
    EXPECT_EQ(error->get_stage(), static_cast<IRunnable*>(s.stream));
    s.expect_done();
    EXPECT_EQ(test_support::letters(s.aux.drain()), "BDCE");
    EXPECT_EQ(send_text(data, "c"), 2);
}

// The pipeline ends the stream while the writer is still sending.
TEST(HvSendData, PipelineStopAndCancelCloseTheStream) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "stop");
        StartedStream s;
        IHvSendData& data = *s.stream->send_face();
        ASSERT_EQ(send_text(data, "ab"), 0);
        s.source.put(cancel ? static_cast<Message*>(new CancelMessage(1)) : new StopMessage(1));
        s.expect_done();
        void* untouched = &data;
        EXPECT_EQ(data.AllocateBuffer(&untouched, 8), 2);
        EXPECT_EQ(untouched, static_cast<void*>(&data));
        EXPECT_EQ(send_text(data, "cd"), 2);
        EXPECT_TRUE(s.stream->is_cancelled());
        EXPECT_EQ(test_support::letters(s.aux.drain()), cancel ? "BDCE" : "BD");
    }
}

// A stream whose pipeline was never started gives up: at once when woken,
// after the time-out otherwise. Its blocks stay the writer's (freeing them
// here would be a double free if the stream had taken them), then and later.
TEST(HvSendData, UnstartedStreamRefusesData) {
    for (const bool woken : {true, false}) {
        SCOPED_TRACE(woken ? "woken" : "timed out");
        auto* stream = make_stream(woken ? HvSendData::default_start_timeout_ms : 1);
        if (woken)
            stream->wake();
        IHvSendData& data = *stream->send_face();
        EXPECT_EQ(send_text(data, "ab"), 2);
        EXPECT_EQ(send_text(data, "cd"), 2);
        data.EndData();
        EXPECT_TRUE(stream->is_ended());
        stream->Release();
    }
}

TEST(HvSendData, WriterWaitsForALateStart) {
    StreamQueue source, destination, aux;
    auto* stream = make_stream();
    IHvSendData& data = *stream->send_face();
    // Started from another thread, before or while the writer waits.
    std::thread pipeline([&] { stream->start(destination.dest(), source.source(), aux.dest()); });
    EXPECT_EQ(send_text(data, "ab"), 0);
    data.EndData();
    pipeline.join();
    EXPECT_EQ(test_support::letter(destination.next().get()), '.');
    EXPECT_EQ(test_support::letters(aux.drain()), "BDE");
    stream->Release();
}

TEST(HvSendData, AnswersItsFacesButNotRunnable) {
    auto* stream = make_stream();
    for (const char* name : {"IHvSendData", "IPoG"}) {
        IHvUnknown* face = static_cast<IHvUnknown*>(stream->QueryInterface(name));
        EXPECT_NE(face, nullptr) << name;
        if (face != nullptr)
            face->Release();
    }
    EXPECT_EQ(stream->QueryInterface("IRunnable"), nullptr);
    stream->Release();
}

} // namespace
