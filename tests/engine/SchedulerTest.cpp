// The Scheduler as far as it is built: a job an input method streams is
// queued, spooled whole into a file of its own inside the spool folder, given
// up when the writer or the server cancels it, and refused at once when all
// twelve job slots are busy.

#include "core/StreamQueue.h"
#include "jobinput/SubmissionFixture.h"

#include "core/SchedulerLink.h"
#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodType.h"
#include "core/contract/IHvSendData.h"
#include "engine/Scheduler.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "foundation/SchedulerMessages.h"
#include "jobinput/HvJobSubmission.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using submission_test::SubmissionFixture;
using test_support::StreamQueue;
using test_support::send_text;

constexpr int32_t input_id = 7;


class SchedulerTest : public SubmissionFixture {
protected:
    SchedulerTest() : submission(new HvObject<HvJobSubmission>(), false) {
        JobSettings settings;
        settings.delete_input = false; // streams spool into the saved-jobs folder
        submission->set(settings, input_id);
        std::filesystem::create_directories(platform::to_utf8(prefs.get_saved_jobs_folder()));
        list.add_listener(changes.dest().get());
        scheduler = new HvObject<Scheduler>();
        scheduler->create_queue({});
        EXPECT_TRUE(scheduler->start().started);
    }
    ~SchedulerTest() override {
        if (!stopped) {
            EXPECT_TRUE(scheduler->stop());
        }
        scheduler->Release();
        list.remove_listeners();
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
    std::filesystem::path saved_jobs() {
        std::string folder = platform::to_utf8(prefs.get_saved_jobs_folder());
        if (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder;
    }

    InterfacePtr<HvJobSubmission> submission;
    StreamQueue changes;
    HvObject<Scheduler>* scheduler = nullptr;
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
    InterfacePtr<IHvInputMethod> method(type->CreateInputMethod(submission.get(), nullptr, nullptr, no_settings), false);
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

TEST_F(SchedulerTest, StreamNameCannotLeaveTheSpoolFolder) {
    int32_t id = 0;
    InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"../../outside/evil.ps", false), false);
    ASSERT_TRUE(data);
    ASSERT_EQ(send_text(*data.get(), "%!PS\n"), 0);
    data->EndData();
    wait_until([&] { return spooled(id); });
    const std::filesystem::path spool = platform::to_utf8(queued(id)->spool_path);
    EXPECT_EQ(spool.parent_path(), saved_jobs());
    EXPECT_EQ(spool.filename().string().rfind("evil.ps - ", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(spool));
}

// Given up by the writer, or by the server while the writer still sends:
// the job leaves the queue and no spool file stays behind.
TEST_F(SchedulerTest, CancelledStreamLeavesNothing) {
    for (const bool by_server : {false, true}) {
        SCOPED_TRACE(by_server ? "by the server" : "by the writer");
        int32_t id = 0;
        InterfacePtr<IHvSendData> data(submission->SubmitStream(&id, 0, L"cancelled", false), false);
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

TEST_F(SchedulerTest, StreamWithoutFreeSlotIsRefusedAtOnce) {
    std::vector<InterfacePtr<IHvSendData>> open;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Scheduler::job_slot_count; ++i) {
        int32_t id = 0;
        open.emplace_back(submission->SubmitStream(&id, 0, L"busy", false), false);
        ids.push_back(id);
        // Sent only once the Scheduler has started the stream in its slot.
        ASSERT_EQ(send_text(*open.back().get(), "%!"), 0);
    }
    int32_t refused_id = 0;
    InterfacePtr<IHvSendData> refused(submission->SubmitStream(&refused_id, 0, L"one too many", false), false);
    // Woken rather than left to its start time-out.
    EXPECT_EQ(send_text(*refused.get(), "%!"), 2);
    const auto lines = new_log_lines();
    ASSERT_FALSE(lines.empty());
    const std::wstring ending = L" failed - no available job slots\t1";
    EXPECT_EQ(lines.back().substr(lines.back().size() - ending.size()), ending);

    for (auto& data : open)
        data->EndData();
    wait_until([&] { return std::all_of(ids.begin(), ids.end(), [&](int32_t id) { return spooled(id); }); });
}

} // namespace

TEST_F(SchedulerTest, TheFifthTickleWritesTheQueueSnapshot) {
    Job job(JobSettings(), 0, Job::source_other, L"/in/queued.ps");
    job.id = 31;
    job.set_state(job_state::waiting_to_print);
    list.add_and_save(new Job(job));

    for (int i = 0; i < 5; ++i)
        post_to_scheduler(new TickleMessage());
    // Messages are handled in order: once the stop has ended the thread,
    // every tickle before it was handled.
    EXPECT_TRUE(scheduler->stop());
    stopped = true;

    const std::string bytes = test_support::read_file(folders.program() / "jlist.txt");
    EXPECT_EQ(bytes.substr(0, 6), std::string("3\0" "1\0\t\0", 6)) << "the job's id, then a tab";
}
