// Job states: the classifiers and texts, the files and counters each state
// entry deletes or keeps (on real files), hold and release with the
// device-link slot, and the slot taken from two threads at once.
#include "JobFixture.h"

#include "colour/DeviceLinkSlot.h"
#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/MessageQueue.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <latch>
#include <memory>
#include <thread>

namespace job_test {
namespace {

class JobStatesTest : public JobFixture {
protected:
    JobStatesTest() { rip_busy_flag = 0; }
    ~JobStatesTest() override { rip_busy_flag = 0; }
};

TEST(JobStateClasses, EachClassifierAnswersItsStatesAndZeroOtherwise) {
    auto members = [](JobState (*classify)(JobState)) {
        std::vector<JobState> states;
        for (JobState s = -1; s <= 33; ++s)
            if (const JobState answer = classify(s)) {
                EXPECT_EQ(answer, s);
                states.push_back(s);
            }
        return states;
    };
    auto range = [](JobState first, JobState last) {
        std::vector<JobState> states;
        for (JobState s = first; s <= last; ++s)
            states.push_back(s);
        return states;
    };
    std::vector<JobState> active{6};
    for (JobState s : range(8, 21))
        active.push_back(s);
    EXPECT_EQ(members(is_active_state), active);
    EXPECT_EQ(members(is_finished_state), (std::vector<JobState>{7, 24, 25, 26, 27}));
    EXPECT_EQ(members(is_rip_phase_state), range(8, 12));
    EXPECT_EQ(members(is_rip_running_state), (std::vector<JobState>{9, 10, 12, 13, 14, 15, 16}));
    EXPECT_EQ(members(is_flagged_state), (std::vector<JobState>{2, 3, 26, 27, 31}));
}

TEST_F(JobStatesTest, StateTextsAreTheCatalogueTextsFrom208) {
    for (JobState s = 0; s < 32; ++s)
        EXPECT_EQ(job_state_text(s), get_text(208 + uint32_t(s))) << s;
    EXPECT_FALSE(job_state_text(0).empty());
    EXPECT_EQ(job_state_text(-1), L"");
    EXPECT_EQ(job_state_text(32), L"");
}

// Which of a job's files entering a state deletes, on real files.
TEST_F(JobStatesTest, EnteringAStateDeletesWhatItAsksFor) {
    struct Flags {
        bool keep_ripped = false, rip_only = false, varl_proof = false, hold_for_preview = false;
        bool delete_input = true;
    };
    const struct {
        const char* name;
        JobState state;
        int32_t source_kind;
        Flags flags;
        bool produced_deleted, list_emptied, owned_deleted, spool_deleted;
    } cases[] = {
        {"done, spooled input", 1, Job::source_spooled, {}, true, true, true, true},
        {"done, keep RIP'ed pages", 1, Job::source_spooled, {.keep_ripped = true}, false, false, true, true},
        {"done, RIP only", 1, Job::source_spooled, {.rip_only = true}, false, false, true, true},
        {"done, add-on proof", 1, Job::source_spooled, {.varl_proof = true}, false, false, true, true},
        {"done, held for preview", 1, Job::source_spooled, {.hold_for_preview = true}, false, false, true, true},
        {"done, input kept", 1, Job::source_spooled, {.delete_input = false}, true, true, true, false},
        {"done, generated file", 1, Job::source_generated, {}, true, true, true, false},
        {"done, file from elsewhere", 1, Job::source_other, {}, false, true, true, false},
        {"error", 2, Job::source_spooled, {}, false, false, false, true},
        {"deleted", 3, Job::source_spooled, {.keep_ripped = true}, true, true, true, true},
        {"deleted, re-created job", 3, Job::source_recreated, {}, false, true, true, false},
        {"held keeps its spool file", 7, Job::source_spooled, {}, true, true, true, false},
        {"printer error", 26, Job::source_generated, {}, true, true, true, false},
        {"waiting to print", 23, Job::source_spooled, {}, false, false, false, false},
        {"printed", 24, Job::source_spooled, {}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job(4);
        job.source_kind = c.source_kind;
        job.settings.keep_ripped = c.flags.keep_ripped;
        job.settings.rip_only = c.flags.rip_only;
        job.settings.varl_proof = c.flags.varl_proof;
        job.settings.hold_for_preview = c.flags.hold_for_preview;
        job.settings.delete_input = c.flags.delete_input;
        const std::wstring page = make_file("page.hvf"), owned = make_file("page.pyr"), spool = make_file("job.ps");
        job.add_file(page, {1});
        job.add_file(L"", {});
        job.owned_files = {owned};
        job.spool_path = spool;

        EXPECT_EQ(job.set_state(c.state), c.state);
        EXPECT_EQ(!exists(page), c.produced_deleted);
        EXPECT_EQ(job.files.empty(), c.list_emptied);
        EXPECT_EQ(!exists(owned), c.owned_deleted);
        EXPECT_EQ(job.owned_files.empty(), c.owned_deleted);
        EXPECT_EQ(!exists(spool), c.spool_deleted);
    }
    EXPECT_TRUE(log.lines().empty()) << "every deletion succeeded";
}

TEST_F(JobStatesTest, FilesThatCannotBeDeletedAreLoggedAndPassedOver) {
    Job job = new_job();
    const std::wstring locked = make_file("locked.hvf"), other = make_file("other.hvf");
    ASSERT_EQ(::chmod(platform::to_utf8(locked).c_str(), 0444), 0);
    job.add_file(locked, {});
    job.add_file(other, {});
    job.spool_path = make_file("gone.ps");
    std::filesystem::remove(platform::to_utf8(job.spool_path));

    job.set_state(3);
    EXPECT_TRUE(exists(locked));
    EXPECT_FALSE(exists(other));
    EXPECT_TRUE(job.files.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{format_text2(252, L"5", locked) + L"\t1",
                                                      format_text2(253, L"2", job.spool_path) + L"\t1"}));
}

TEST_F(JobStatesTest, HeldAndFailedJobsLoseTheirCountersPrintedOnesTheirPrintTimes) {
    const struct {
        JobState state;
        bool counters_cleared, print_times_cleared;
    } cases[] = {{7, true, true}, {26, true, true}, {24, false, true}, {25, false, true},
                 {27, false, true}, {23, false, false}, {1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Job job = new_job();
        job.page_count = 3;
        job.pages_ripped = 2;
        job.spool_started = job.spool_ended = 10;
        job.rip_started = job.rip_ended = 20;
        job.print_started = job.print_ended = 30;
        job.set_state(c.state);
        EXPECT_EQ(job.page_count == 0 && job.pages_ripped == 0 && job.rip_started == 0 && job.rip_ended == 0,
                  c.counters_cleared);
        EXPECT_EQ(job.print_started == 0 && job.print_ended == 0, c.print_times_cleared);
        EXPECT_EQ(job.spool_started, 10) << "the spool times stay";
    }
}

TEST_F(JobStatesTest, HoldAndReleaseMoveTheJobsOwnStates) {
    enum Slot { free_slot, taken_slot };
    const struct {
        const char* name;
        JobState from;
        bool hold; // else release
        bool advanced_colour, hold_for_preview, rip_only;
        int32_t rip_kind;
        Slot slot_before;
        JobState to;
        Slot slot_after;
    } cases[] = {
        {"hold waiting for the link", 5, true, false, false, false, 4, free_slot, 7, free_slot},
        {"hold waiting to RIP", 22, true, false, false, false, 4, free_slot, 7, free_slot},
        {"hold waiting for paper", 28, true, false, false, false, 4, free_slot, 7, free_slot},
        {"hold to print", 23, true, false, false, false, 4, free_slot, 24, free_slot},
        {"hold to print, for preview", 23, true, false, true, false, 4, free_slot, 25, free_slot},
        {"hold a held job", 7, true, false, false, false, 4, free_slot, 7, free_slot},
        {"hold a new job", 4, true, false, false, false, 4, free_slot, 4, free_slot},
        {"release, basic colour", 7, false, false, false, false, 4, taken_slot, 22, taken_slot},
        {"release, grey data", 7, false, true, false, false, 1, free_slot, 22, free_slot},
        {"release, link needed, slot free", 7, false, true, false, false, 4, free_slot, 6, taken_slot},
        {"release, link needed, slot taken", 7, false, true, false, false, 4, taken_slot, 5, taken_slot},
        {"release printed", 24, false, false, false, false, 4, free_slot, 23, free_slot},
        {"release preview", 25, false, false, false, false, 4, free_slot, 23, free_slot},
        {"release preview, RIP only", 25, false, false, false, true, 4, free_slot, 1, free_slot},
        {"release printer error", 26, false, false, false, false, 4, free_slot, 22, free_slot},
        {"release flagged", 27, false, false, false, false, 4, free_slot, 23, free_slot},
        {"release to print", 23, false, false, false, false, 4, free_slot, 23, free_slot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another job holds a taken slot.
        rip_busy_flag = c.slot_before == taken_slot ? 99 : 0;
        Job job = new_job(c.from);
        job.settings.colour_mode = c.advanced_colour ? 3 : 2;
        job.settings.hold_for_preview = c.hold_for_preview;
        job.settings.rip_only = c.rip_only;
        job.rip_kind = c.rip_kind;
        job.message = L"Printer jammed";
        job.message_flag = true;
        EXPECT_EQ(c.hold ? job.hold() : job.release(), c.to);
        EXPECT_EQ(job.state, c.to);
        EXPECT_EQ(device_link_slot_taken(), c.slot_after == taken_slot);
        const bool message_cleared = !c.hold && (c.from == 7 || c.from == 26 || c.from == 27);
        EXPECT_EQ(job.message.empty(), message_cleared);
        EXPECT_EQ(!job.message_flag, message_cleared);
    }
}

TEST_F(JobStatesTest, AnActiveJobIsHeldByTheScheduler) {
    Job job = new_job(10);
    {
        SCOPED_TRACE("no Scheduler");
        EXPECT_EQ(job.hold(), 10);
        EXPECT_EQ(log.lines(), std::vector<std::wstring>{L"Initializer Error: \"Scheduler\" pointer is NULL.\t1"});
    }
    auto* queue = new HvObject<MessageQueue>(4);
    set_scheduler_queue(InterfacePtr<IMessageDest>(queue));
    EXPECT_EQ(job.hold(), 10);
    set_scheduler_queue(nullptr);
    std::unique_ptr<Message> message(queue->get());
    auto* hold = dynamic_cast<HoldJobMessage*>(message.get());
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->get_job_id(), 17);
    EXPECT_FALSE(queue->has_messages());
    queue->Release();
}

// Two held jobs that need a device link released at the same moment on two
// threads: exactly one takes the slot, every time.
TEST_F(JobStatesTest, OnlyOneOfTwoReleasesTakesTheDeviceLinkSlot) {
    for (int round = 0; round < 200; ++round) {
        rip_busy_flag = 0;
        Job first = new_job(7), second = new_job(7);
        first.settings.colour_mode = second.settings.colour_mode = 3;
        std::latch start(2);
        auto release = [&start](Job& job) {
            start.arrive_and_wait();
            job.release();
        };
        std::thread a(release, std::ref(first)), b(release, std::ref(second));
        a.join();
        b.join();
        std::vector<JobState> states{first.state, second.state};
        std::sort(states.begin(), states.end());
        ASSERT_EQ(states, (std::vector<JobState>{5, 6})) << "round " << round;
        ASSERT_TRUE(device_link_slot_taken());
    }
}

// A job that leaves state 6 before its device link was computed (cancelled,
// deleted, failed) frees the slot it holds, and never one another job holds.
TEST_F(JobStatesTest, LeavingStateSixFreesTheJobsOwnSlotOnly) {
    const struct {
        const char* name;
        JobState from, to;
        int32_t holder_before, holder_after;
    } cases[] = {
        {"deleted waiting for its pipeline", 6, 3, 17, 0},
        {"failed to start", 6, 26, 17, 0},
        {"link computed", 6, 22, 17, 0},
        {"the slot went to another job", 6, 22, 18, 18},
        {"stays in state 6", 6, 6, 17, 17},
        {"never in state 6", 5, 7, 17, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job(c.from);
        ASSERT_EQ(job.id, 17);
        rip_busy_flag = c.holder_before;
        job.set_state(c.to);
        EXPECT_EQ(rip_busy_flag.load(), c.holder_after);
    }
}

TEST_F(JobStatesTest, PrintableAgainNeedsEveryProducedFile) {
    const std::wstring page = make_file("page.hvf");
    const struct {
        JobState state;
        bool with_file, file_present;
        bool again;
        JobState printable;
    } cases[] = {
        {20, false, false, false, 20}, {20, true, true, true, 20},  {20, true, false, false, 20},
        {17, true, true, true, 0},     {22, true, true, false, 0},  {26, true, true, false, 0},
        {27, true, true, true, 27},    {16, true, true, false, 0},  {24, true, true, true, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        Job job = new_job(c.state);
        if (c.with_file)
            job.add_file(c.file_present ? page : page + L".gone", {});
        EXPECT_EQ(job.can_print_again(), c.again);
        EXPECT_EQ(job.done_state(), c.again ? 24 : 7);
        EXPECT_EQ(job.printable_state(), c.printable);
    }
    TestInputType raster(L"HVF", "mm", 4, true);
    Job fixed = new_job(4);
    fixed.set_rip_data(raster.create_rip_data());
    EXPECT_EQ(fixed.printable_state(), 4) << "a raster file is printable in any state";
}

} // namespace
} // namespace job_test
