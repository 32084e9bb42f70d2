// The Scheduler: its register of pipelines and its stop, which waits for every
// pipeline it halted while still answering tickles; the job statistics and
// notes for jobs; and the streamed job's road: queued, spooled whole into a
// file of its own inside the spool folder, given up when the writer or the
// server cancels it, and refused at once when all twelve job slots are busy.

#include "core/StreamQueue.h"
#include "jobinput/SubmissionFixture.h"

#include "core/CoreObjects.h"
#include "core/SchedulerLink.h"
#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodType.h"
#include "core/contract/IHvSendData.h"
#include "engine/Scheduler.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/HvJobSubmission.h"
#include "jobinput/NewSpooledJobMessage.h"
#include "platform/Unicode.h"
#include "support/CollectingJobLog.h"
#include "support/CollectingSink.h"
#include "support/CountedMessage.h"
#include "support/FakePrinterList.h"
#include "support/JobChangeHook.h"
#include "support/ScriptedStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using submission_test::SubmissionFixture;
using test_support::CollectingSink;
using test_support::Gate;
using test_support::ScriptedStage;
using test_support::send_text;
using test_support::StreamQueue;

constexpr int32_t input_id = 7;

// The Scheduler with its own queue opened, to post as a pipeline would.
class OpenScheduler : public Scheduler {
public:
    using SchedulerBase::own_queue;
};

InterfacePtr<HvObject<CollectingSink>> new_sink() {
    return InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
}

InterfacePtr<IMessageDest> dest_of(const InterfacePtr<HvObject<CollectingSink>>& sink) {
    return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(sink.get()));
}

class SchedulerTest : public SubmissionFixture {
protected:
    CollectingJobLog job_log;
    FakePrinterList printers;

    SchedulerTest() : submission(new HvObject<HvJobSubmission>(), false) {
        JobSettings settings;
        settings.delete_input = false; // streams spool into the saved-jobs folder
        submission->set(settings, input_id);
        std::filesystem::create_directories(platform::to_utf8(prefs.get_saved_jobs_folder()));
        // These tests follow jobs to the end of their spooling. With RIP'ing
        // on, a pass the Scheduler makes for a later job (a stream's end asks
        // for one) starts the RIP of an earlier job that has spooled already,
        // which this fixture has no interpreter for: the job would fail with
        // an error line, or leave its spooled state before the test looks.
        set_ripping_switch(false);
        list.add_listener(changes.dest().get());
        scheduler = new HvObject<OpenScheduler>();
        scheduler->create_queue(dest_of(ui));
        EXPECT_TRUE(scheduler->start().started);
    }
    ~SchedulerTest() override {
        if (!stopped) {
            EXPECT_TRUE(scheduler->stop());
        }
        scheduler->Release();
        list.remove_listeners();
        set_ripping_switch(true);
    }

    // Waits, a list change at a time, until done answers true.
    void wait_until(const std::function<bool()>& done) {
        while (!done())
            changes.next();
    }
    // The queued job's copy, or null.
    std::unique_ptr<Job> queued(int32_t id) {
        return std::unique_ptr<Job>(gone(id) ? nullptr : list.get(id));
    }
    bool spooled(int32_t id) {
        auto job = queued(id);
        return job != nullptr && job->spool_ended != 0;
    }
    bool gone(int32_t id) {
        const auto order = list.get_order();
        return std::find(order.begin(), order.end(), id) == order.end();
    }
    // Posts a streamed job whose source stage is a scripted one.
    void post_scripted_job(int32_t id, InterfacePtr<IPoG> source) {
        JobSettings settings;
        settings.delete_input = false;
        auto job = std::make_unique<Job>(settings, input_id, Job::source_spooled, L"");
        job->id = id;
        post_to_scheduler(new NewSpooledJobMessage(0, std::move(job), std::move(source)));
    }
    bool in_state(int32_t id, JobState state) {
        auto job = queued(id);
        return job != nullptr && job->get_state() == state;
    }
    // Posts a tickle and waits for its answer; false when none comes.
    bool tickle_answered() {
        auto replies = new_sink();
        post_to_scheduler(new TickleMessage(dest_of(replies)));
        return replies->wait_for<TickleMessage>() != nullptr;
    }
    std::unique_ptr<SchedulerJobStatsMessage> job_stats() {
        auto replies = new_sink();
        post_to_scheduler(new GetSchedulerJobStatsMessage(dest_of(replies)));
        if (replies->wait_for<SchedulerJobStatsMessage>() == nullptr)
            return nullptr;
        auto all = replies->take_all();
        return std::unique_ptr<SchedulerJobStatsMessage>(
            dynamic_cast<SchedulerJobStatsMessage*>(all[0].release()));
    }
    std::filesystem::path saved_jobs() {
        std::string folder = platform::to_utf8(prefs.get_saved_jobs_folder());
        if (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder;
    }

    InterfacePtr<HvJobSubmission> submission;
    StreamQueue changes;
    InterfacePtr<HvObject<CollectingSink>> ui = new_sink();
    HvObject<OpenScheduler>* scheduler = nullptr;
    bool stopped = false; // by the test itself: a second stop would wait for nothing
};

// The input-method test plug-in, loaded through the loader, streams a job in
// blocks from its own thread.
TEST_F(SchedulerTest, StreamedBlocksArriveWholeAndInOrder) {
    std::vector<HvRegistration> found;
    PluginRegistry::instance().find_type(HvInputMethodTypeName, found);
    ASSERT_EQ(found.size(), 1u);
    auto type = create_plugin_object<IHvInputMethodType>(found[0]);
    MemArchive no_settings;
    InterfacePtr<IHvInputMethod> method(
        type->CreateInputMethod(submission.get(), nullptr, nullptr, no_settings), false);
    ASSERT_TRUE(method);
    method->SetName(L"stream Net Job|%!PS-Adobe-3.0\n|(one) show\n|(two) show\n|showpage\n");
    ASSERT_EQ(method->Start(), 0);
    method->Stop();
    const std::wstring report = method->GetDescription();
    ASSERT_NE(report.find(L"results=0000 "), std::wstring::npos) << platform::to_utf8(report);
    const int32_t id = std::stoi(report.substr(3));
    wait_until([&] { return spooled(id); });
    auto job = queued(id);
    EXPECT_EQ(job->job_name, L"Net Job");
    EXPECT_EQ(job->rip_type_name, L"PostScript");
    EXPECT_EQ(job->spool_started, submission_test::fixed_now);
    const std::filesystem::path spool = platform::to_utf8(job->spool_path);
    EXPECT_EQ(spool.parent_path(), saved_jobs());
    EXPECT_EQ(test_support::read_file(spool), "%!PS-Adobe-3.0\n(one) show\n(two) show\nshowpage\n");
}

// Streamed in through the input plug-in, a job ends spooled and ready for the
// RIP with the facts its comments give: its title, its owner, its pages and
// its size.
TEST_F(SchedulerTest, AStreamedJobEndsSpooledWithItsFacts) {
    // The pass that follows the spooling would start the job's RIP, which this
    // bed has no interpreter for: the job is to stay ready for RIP until the
    // Scheduler has stopped.
    set_ripping_switch(false);
    struct SwitchBack {
        ~SwitchBack() { set_ripping_switch(true); }
    } switch_back;
    std::vector<HvRegistration> found;
    PluginRegistry::instance().find_type(HvInputMethodTypeName, found);
    ASSERT_EQ(found.size(), 1u);
    auto type = create_plugin_object<IHvInputMethodType>(found[0]);
    MemArchive no_settings;
    InterfacePtr<IHvInputMethod> method(
        type->CreateInputMethod(submission.get(), nullptr, nullptr, no_settings), false);
    ASSERT_TRUE(method);
    const std::string bytes =
        "%!PS-Adobe-3.0\n%%Title: (Quarterly Report)\n%%For: (Ann)\n%%Pages: 2\n"
        "(one) show showpage\n(two) show showpage\n";
    method->SetName(
        L"stream Net Job|%!PS-Adobe-3.0\n%%Title: (Quarterly Report)\n|%%For: (Ann)\n%%Pages: 2\n|"
        L"(one) show showpage\n|(two) show showpage\n");
    ASSERT_EQ(method->Start(), 0);
    method->Stop();
    const std::wstring report = method->GetDescription();
    ASSERT_NE(report.find(L"results=0000 "), std::wstring::npos) << platform::to_utf8(report);
    const int32_t id = std::stoi(report.substr(3));
    wait_until([&] { return in_state(id, job_state::waiting_to_rip) && spooled(id); });
    auto job = queued(id);
    const std::filesystem::path spool = platform::to_utf8(job->spool_path);
    EXPECT_EQ(spool.filename(), "Quarterly Report.ps");
    EXPECT_EQ(spool.parent_path(), saved_jobs());
    EXPECT_EQ(job->document_path, L"Quarterly Report.ps");
    EXPECT_EQ(job->job_name, L"Net Job") << "the owner names only a job without a name";
    EXPECT_EQ(job->page_count, 2);
    EXPECT_EQ(job->data_size, int64_t(bytes.size()));
    EXPECT_EQ(test_support::read_file(spool), bytes);
    EXPECT_TRUE(scheduler->stop());
    stopped = true;
}

TEST_F(SchedulerTest, StreamNameCannotLeaveTheSpoolFolder) {
    int32_t id = 0;
    InterfacePtr<IHvSendData> data(
        submission->SubmitStream(&id, 0, L"../../outside/evil.ps", false), false);
    ASSERT_TRUE(data);
    ASSERT_EQ(send_text(*data.get(), "%!PS\n"), 0);
    data->EndData();
    wait_until([&] { return spooled(id); });
    const std::filesystem::path spool = platform::to_utf8(queued(id)->spool_path);
    EXPECT_EQ(spool.parent_path(), saved_jobs());
    EXPECT_EQ(spool.filename(), "evil.ps");
    EXPECT_TRUE(std::filesystem::exists(spool));
}

// Given up by the writer, or by the server while the writer still sends:
// the job leaves the queue and no spool file stays behind.
TEST_F(SchedulerTest, CancelledStreamLeavesNothing) {
    for (const bool by_server : {false, true}) {
        SCOPED_TRACE(by_server ? "by the server" : "by the writer");
        int32_t id = 0;
        InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"cancelled", false),
                                       false);
        ASSERT_TRUE(data);
        ASSERT_EQ(send_text(*data.get(), "%!PS\n"), 0);
        if (by_server)
            post_to_scheduler(new CancelJobMessage(id));
        else
            data->Cancel();
        wait_until([&] { return gone(id); });
        if (by_server) {
            EXPECT_EQ(send_text(*data.get(), "more"), 2);
            EXPECT_EQ(inputs.last_stopped, id);
        }
        EXPECT_TRUE(std::filesystem::is_empty(saved_jobs()));
    }
}

// Held while it spools: the stream still goes into the spool file whole, and
// the job leaves its pipeline held rather than ready for the RIP.
TEST_F(SchedulerTest, AHeldStreamIsSpooledWholeAndStaysHeld) {
    int32_t id = 0;
    InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"held", false), false);
    ASSERT_EQ(send_text(*data.get(), "%!PS\n"), 0);
    post_to_scheduler(new HoldJobMessage(id));
    ASSERT_EQ(send_text(*data.get(), "showpage\n"), 0) << "the stream goes on";
    data->EndData();
    wait_until([&] {
        auto job = queued(id);
        return job != nullptr && job->get_state() == job_state::held;
    });
    EXPECT_EQ(test_support::read_file(platform::to_utf8(queued(id)->spool_path)),
              "%!PS\nshowpage\n");
}

// Held for preview once RIP'ed, not before: the spooled job goes on to the RIP.
TEST_F(SchedulerTest, AStreamHeldForPreviewEndsSpooledAndReadyForTheRIP) {
    JobSettings settings;
    settings.delete_input = false;
    settings.hold_for_preview = true;
    submission->set(settings, input_id);
    int32_t id = 0;
    InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"kept", false), false);
    ASSERT_EQ(send_text(*data.get(), "%!PS\nshowpage\n"), 0);
    data->EndData();
    wait_until([&] { return in_state(id, job_state::waiting_to_rip) && spooled(id); });
    EXPECT_TRUE(in_state(id, job_state::waiting_to_rip));
}

TEST_F(SchedulerTest, StreamWithoutFreeSlotIsRefusedAtOnce) {
    std::vector<InterfacePtr<IHvSendData>> open;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Scheduler::max_spool_pipelines; ++i) {
        int32_t id = 0;
        open.emplace_back(submission->SubmitStream(&id, 0, L"busy", false), false);
        ids.push_back(id);
        // Sent only once the Scheduler has started the stream in its slot.
        ASSERT_EQ(send_text(*open.back().get(), "%!"), 0);
    }
    int32_t refused_id = 0;
    InterfacePtr<IHvSendData> refused(
        submission->SubmitStream(&refused_id, 0, L"one too many", false), false);
    // Woken rather than left to its start time-out.
    EXPECT_EQ(send_text(*refused.get(), "%!"), 2);
    const auto lines = new_log_lines();
    ASSERT_FALSE(lines.empty());
    const std::wstring ending = L" failed - no available job slots\t1";
    EXPECT_EQ(lines.back().substr(lines.back().size() - ending.size()), ending);

    for (auto& data : open)
        data->EndData();
    wait_until([&] {
        return std::all_of(ids.begin(), ids.end(), [&](int32_t id) { return spooled(id); });
    });
}

} // namespace

TEST_F(SchedulerTest, TheFifthTickleWritesTheQueueSnapshot) {
    Job job(JobSettings(), 0, Job::source_other, L"/in/queued.ps");
    job.id = 31;
    // Held: the pass leaves it queued (a job waiting to print would look for
    // a printer on the printer list, which this test has none of).
    job.set_state(job_state::held);
    list.add_and_save(std::make_unique<Job>(job));

    for (int i = 0; i < 5; ++i)
        post_to_scheduler(new TickleMessage());
    // Messages are handled in order: once the stop has ended the thread,
    // every tickle before it was handled.
    EXPECT_TRUE(scheduler->stop());
    stopped = true;

    const std::string bytes = test_support::read_file(folders.program() / "jlist.txt");
    EXPECT_EQ(bytes.substr(0, 6), std::string("3\0"
                                              "1\0\t\0",
                                              6))
        << "the job's id, then a tab";
}

// The stop halts every pipeline as a cancel and ends the thread with the last
// of their DoneMessages; until then tickles are answered.
TEST_F(SchedulerTest, StopWaitsForEveryPipelineAndAnswersTicklesMeanwhile) {
    Gate gates[2];
    const int32_t ids[2] = {41, 42};
    for (int i = 0; i < 2; ++i) {
        post_scripted_job(ids[i], test_support::scripted_stage(
                                      test_support::scripts::block_until_released(gates[i])));
        ASSERT_TRUE(gates[i].wait_entered());
        wait_until([&] { return in_state(ids[i], job_state::spooling); });
    }
    post_to_scheduler(new StopMessage());
    post_to_scheduler(new StopMessage()); // a second one changes nothing
    EXPECT_TRUE(tickle_answered()) << "while both pipelines still run";

    gates[0].release();
    wait_until([&] { return gone(ids[0]); });
    EXPECT_TRUE(tickle_answered()) << "one pipeline still runs";
    EXPECT_FALSE(gone(ids[1]));

    gates[1].release();
    EXPECT_TRUE(scheduler->stop());
    stopped = true;
    EXPECT_TRUE(gone(ids[1])) << "halted as cancelled: the job left the queue";
    EXPECT_FALSE(tickle_answered()) << "the thread has ended";
}

TEST_F(SchedulerTest, StrayAndUnknownMessagesAreDroppedAndTheSchedulerGoesOn) {
    test_support::MessageCounter counter;
    post_to_scheduler(new test_support::CountedMessage(counter, 1));
    auto* stray = new DoneMessage(999, {}, nullptr);
    scheduler->own_queue()->put(stray);
    EXPECT_TRUE(tickle_answered());
    EXPECT_EQ(counter.live(), 0) << "a class the Scheduler does not handle is deleted";
    const auto lines = new_log_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"Scheduler: pipeline not found (999)\t1");
}

TEST_F(SchedulerTest, TwoInterleavedStreamsSpoolApart) {
    int32_t ids[2] = {0, 0};
    InterfacePtr<IHvSendData> streams[2];
    for (int i = 0; i < 2; ++i)
        streams[i] =
            InterfacePtr<IHvSendData>(submission->SubmitStream(&ids[i], 0, L"mixed", false), false);
    for (int block = 0; block < 6; ++block)
        ASSERT_EQ(send_text(*streams[block % 2].get(), std::string(1, char('a' + block))), 0);
    for (auto& stream : streams)
        stream->EndData();
    // Spooled whole, each job leaves its pipeline ready for the RIP.
    wait_until([&] {
        return in_state(ids[0], job_state::waiting_to_rip) &&
               in_state(ids[1], job_state::waiting_to_rip);
    });
    EXPECT_EQ(test_support::read_file(platform::to_utf8(queued(ids[0])->spool_path)), "ace");
    EXPECT_EQ(test_support::read_file(platform::to_utf8(queued(ids[1])->spool_path)), "bdf");
}

// The first stream spooled whole before the second ends: the pass the
// Scheduler makes for the second's end walks the first, ready for the RIP,
// which stays as it is while RIP'ing is off (this fixture's, having no
// interpreter to RIP with).
TEST_F(SchedulerTest, AStreamSpooledBeforeAnotherEndsStaysReadyForTheRip) {
    int32_t ids[2] = {0, 0};
    InterfacePtr<IHvSendData> streams[2];
    for (int i = 0; i < 2; ++i) {
        streams[i] = InterfacePtr<IHvSendData>(
            submission->SubmitStream(&ids[i], 0, L"in turn", false), false);
        ASSERT_EQ(send_text(*streams[i].get(), "%!"), 0);
    }
    streams[0]->EndData();
    wait_until([&] { return in_state(ids[0], job_state::waiting_to_rip) && spooled(ids[0]); });
    streams[1]->EndData();
    wait_until([&] {
        return in_state(ids[1], job_state::waiting_to_rip) ||
               !in_state(ids[0], job_state::waiting_to_rip);
    });
    EXPECT_TRUE(in_state(ids[0], job_state::waiting_to_rip));
    EXPECT_TRUE(in_state(ids[1], job_state::waiting_to_rip));
}

// A source stage whose thread cannot start: the job leaves its slot at once,
// checked back in with the failure.
TEST_F(SchedulerTest, ASourceThatCannotStartFreesItsSlotAtOnce) {
    auto source = InterfacePtr<HvObject<ScriptedStage>>(
        new HvObject<ScriptedStage>(ScriptedStage::pass_everything), false);
    source->refuse_start();
    post_scripted_job(43, InterfacePtr<IPoG>(source.get()));
    // The job takes its state as it leaves the pipeline, on the Scheduler's
    // thread; the statistics answer comes after that.
    wait_until([&] { return in_state(43, job_state::failed); });
    const auto stats = job_stats();
    ASSERT_NE(stats, nullptr);
    JobCheckout copy = list.checkout(43);
    ASSERT_NE(copy, nullptr) << "checked back in";
    EXPECT_EQ(copy->message, L"the stage's thread could not be started");
    list.undo_checkout(std::move(copy));
    EXPECT_TRUE(stats->entries().empty()) << "no pipeline is registered";
    log.expect_error_line(L"RIP pipeline error : job 43 : in test_support::ScriptedStage : "
                          L"the stage's thread could not be started");
}

TEST_F(SchedulerTest, StatisticsHoldOneEntryPerRunningPipelineAndIdlePrintersAreAsked) {
    InterfacePtr<test_support::FakePrinter> idle(new HvObject<test_support::FakePrinter>(), false);
    InterfacePtr<test_support::FakePrinter> busy(new HvObject<test_support::FakePrinter>(), false);
    printers.add(1, {L"Idle", L"", L"Test Press"}, idle);
    printers.add(2, {L"Busy", L"", L"Test Press"}, busy);
    printers.set_printing_job(2, 99);

    auto none = job_stats();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->entries().empty());
    EXPECT_EQ(none->find_entry(1), nullptr);
    EXPECT_EQ(idle->status_calls(), 1);
    EXPECT_EQ(busy->status_calls(), 0) << "a printer printing a job is not asked";

    int32_t id = 0;
    InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"progress", false), false);
    // The writer writes in blocks of 16384 bytes: one is on disk.
    ASSERT_EQ(send_text(*data.get(), std::string(24000, 'x')), 0);
    wait_until([&] {
        auto job = queued(id);
        return job && job->get_state() == job_state::spooling && job->data_size == 16384;
    });
    const auto stats = job_stats();
    ASSERT_NE(stats, nullptr);
    const SchedulerJobStatsEntry* entry = stats->find_entry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->spooling);
    EXPECT_EQ(entry->spooled, 16384);
    EXPECT_FALSE(entry->rip);
    EXPECT_FALSE(entry->printing);

    // The queue snapshot shows the same progress.
    for (int i = 0; i < 5; ++i)
        post_to_scheduler(new TickleMessage());
    EXPECT_TRUE(tickle_answered());
    const std::string bytes = test_support::read_file(folders.program() / "jlist.txt");
    const std::wstring text = platform::from_utf16(platform::utf16_from_bytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        platform::ByteOrder::little_endian));
    EXPECT_NE(
        text.find(L"\t" + format_text1(241, L" (" + queued(id)->get_size_text() + L")") + L"\t"),
        std::wstring::npos);
    data->EndData();
    wait_until([&] { return spooled(id); });
}

TEST_F(SchedulerTest, NotesReachAQueuedJobOnceOrTheSystemLog) {
    Job job(JobSettings(), 0, Job::source_other, L"/in/waiting.ps");
    job.id = 32;
    job.set_state(job_state::waiting_to_rip);
    list.add_and_save(std::make_unique<Job>(job));
    post_to_scheduler(new AddJobWarningMessage(L"Low toner", 32, 0));
    post_to_scheduler(new AddJobWarningMessage(L"Low toner", 32, 0));
    post_to_scheduler(new AddJobErrorMessage(L"Paper jam", 32, 0));
    post_to_scheduler(new AddJobWarningMessage(L"For nobody", 0, 0));
    EXPECT_TRUE(tickle_answered());
    EXPECT_EQ(queued(32)->notes, std::vector<std::wstring>{L"Low toner"});
    EXPECT_EQ(queued(32)->message, L"Paper jam");
    EXPECT_EQ(new_log_lines().back(), format_text2(880, L"0", L"For nobody") + L"\t1");
}

// The note's check-in fails once the job has gone: the copy the handler held
// is given back once (a second free would abort the sanitised build) and the
// note goes to the system log.
TEST_F(SchedulerTest, ANoteForAJobThatWentWhileItWasHeldGoesToTheSystemLog) {
    Job job(JobSettings(), 0, Job::source_other, L"/in/leaving.ps");
    job.id = 33;
    job.set_state(job_state::held);
    list.add_and_save(std::make_unique<Job>(job));
    // The job goes the moment its first change is announced, as a removal
    // between the handler's check-out and its check-in would: the copy stays
    // checked out, its item and entry go.
    const auto remove_job = [this] {
        delete list.find_id(33).item;
        list.erase_id(33);
    };
    using Hook = HvObject<test_support::JobChangeHook>;
    InterfacePtr<Hook> remover(new Hook(33, remove_job), false);
    list.add_listener(static_cast<IMessageDest*>(remover.get()));
    post_to_scheduler(new AddJobWarningMessage(L"Low toner", 33, 0));
    EXPECT_TRUE(tickle_answered());
    list.remove_listeners();
    EXPECT_TRUE(gone(33));
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{format_text2(880, L"33", L"Low toner") + L"\t1"});
}

TEST_F(SchedulerTest, AFatalInterpreterErrorGoesToTheUserInterface) {
    post_to_scheduler(new PSFatalMessage());
    EXPECT_NE(ui->wait_for<PSFatalMessage>(), nullptr);
}
