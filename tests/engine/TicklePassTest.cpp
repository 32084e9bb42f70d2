// The tickle pass's walk over the queue: a new job's next state, the wait for
// the device-link slot, the polling of the printer a job was handed to, and
// the cancel or hold of such a job, which asks its printer to stop.

#include "jobinput/SubmissionFixture.h"

#include "colour/DeviceLinkSlot.h"
#include "core/SchedulerLink.h"
#include "engine/Scheduler.h"
#include "foundation/HvObject.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "support/CollectingJobLog.h"
#include "support/CollectingSink.h"
#include "support/FakePrinter.h"
#include "support/FakePrinterList.h"
#include "support/TickleScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace job_state;
using submission_test::SubmissionFixture;
using test_support::CollectingSink;
using test_support::FakePrinter;

constexpr int32_t press_id = 5;

class TicklePassTest : public SubmissionFixture {
protected:
    TicklePassTest() {
        printers.add(press_id, {L"Proofer A", L"Fake Printer", L"Fake Press"}, press);
        scheduler = new HvObject<Scheduler>();
        scheduler->create_queue({});
        EXPECT_TRUE(scheduler->start().started);
    }
    ~TicklePassTest() override {
        EXPECT_TRUE(scheduler->stop());
        scheduler->Release();
        release_device_link_slot(other_holder);
    }

    // A queued job in state.
    void queue(int32_t id, JobState state, const std::function<void(Job&)>& set_up = {}) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        job->id = id;
        job->set_state(state);
        job->printer_id = press_id;
        if (set_up)
            set_up(*job);
        list.add_and_save(std::move(job));
    }
    // Posts a message and waits until the Scheduler has handled it: a tickle
    // posted after it is answered after it.
    void handled(Message* message) {
        post_to_scheduler(message);
        tickle();
    }
    void tickle() { ASSERT_TRUE(test_support::tickle_scheduler()); }
    std::unique_ptr<Job> queued(int32_t id) {
        const auto order = list.get_order();
        if (std::find(order.begin(), order.end(), id) == order.end())
            return nullptr;
        return std::unique_ptr<Job>(list.get(id));
    }
    JobState state_of(int32_t id) {
        auto job = queued(id);
        return job ? job->get_state() : none; // none: left the queue
    }

    static constexpr int32_t other_holder = 999;
    CollectingJobLog job_log;
    FakePrinterList printers;
    InterfacePtr<FakePrinter> press{new HvObject<FakePrinter>(), false};
    HvObject<Scheduler>* scheduler = nullptr;
};

// A job held for preview is RIP'ed first: it waits with its pages, not before.
TEST_F(TicklePassTest, ANewJobIsMadeReadyForRIPAlsoWhenItIsHeldForPreview) {
    queue(1, new_job);
    queue(2, new_job, [](Job& job) { job.settings.hold_for_preview = true; });
    tickle();
    EXPECT_EQ(state_of(1), waiting_to_rip);
    EXPECT_EQ(state_of(2), waiting_to_rip);
}

// A job that comes is taken up by the pass its coming asks for, not only by
// the timer's next tickle: no tickle is posted here, so without the pass the
// wait below would run out.
TEST_F(TicklePassTest, AJobThatComesIsTakenUpByAPassAtOnceWithoutATickle) {
    auto changes = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
    list.add_listener(static_cast<IMessageDest*>(changes.get()));
    queue(1, new_job);
    ask_scheduler_for_pass();
    EXPECT_NE(changes->wait_for<JobList::ChangeItemMessage>(), nullptr) << "no pass came";
    list.remove_listeners();
    EXPECT_EQ(state_of(1), waiting_to_rip);
}

TEST_F(TicklePassTest, AJobThatNeedsALinkWaitsWhileTheSlotIsTakenAndGoesOnWhenItIsFree) {
    ASSERT_TRUE(take_device_link_slot(other_holder));
    queue(1, new_job, [](Job& job) { job.settings.colour_mode = advanced_colour_mode; });
    tickle();
    EXPECT_EQ(state_of(1), waiting_for_link);
    tickle();
    EXPECT_EQ(state_of(1), waiting_for_link);

    ASSERT_TRUE(release_device_link_slot(other_holder));
    tickle();
    // Its link is computed by a pipeline of its own now; the tests have no
    // colour engine, so the pipeline fails it.
    for (int i = 0; i < 500 && state_of(1) != failed; ++i)
        tickle();
    EXPECT_EQ(state_of(1), failed);
    log.expect_error_line(
        L"RIP pipeline error : job 1 : in DeviceLinkCalculator : The colour engine could not be "
        L"loaded: its library is missing from the VEK folder or incomplete.");
}

TEST_F(TicklePassTest, ThePrinterOfAHandedOverJobIsPolledUntilItIsDone) {
    struct Case {
        const char* name;
        FakePrinter::JobAnswer answer;
        JobState before;
        JobState after; // none: printed and gone
    };
    const Case cases[] = {
        {"still printing", {5, 0}, sent_to_printer, printer_printing},
        {"no news", {0, 0}, printer_printing, printer_printing},
        {"printed", {3, 4}, sent_to_printer, none},
        {"finished: the done state", {2, 0}, printer_printing, held},
        {"failed: flagged", {1, 0}, printer_printing, failed},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press->set_job_answer(++id, c.answer);
        queue(id, c.before);
        tickle();
        EXPECT_EQ(state_of(id), c.after);
    }
    // The printer that vanished leaves its job in error, named as it was
    // when printing started.
    queue(++id, sent_to_printer, [](Job& job) {
        job.printer_id = 9;
        job.printer_name = L"Press 9";
    });
    tickle();
    EXPECT_EQ(state_of(id), error);
    EXPECT_EQ(queued(id)->message, format_text1(895, L"Press 9"));
}

TEST_F(TicklePassTest, ACancelOrHoldOfAHandedOverJobAsksItsPrinterToStop) {
    struct Case {
        const char* name;
        bool hold;
        FakePrinter::JobAnswer stop;
        JobState after;
    };
    const Case cases[] = {
        {"cancel: gone", false, {0, 1}, none},
        {"cancel, printed already: gone", false, {3, 2}, none},
        {"hold: the done state", true, {0, 1}, held},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press->set_stop_answer(c.stop);
        queue(++id, printer_printing);
        handled(c.hold ? static_cast<Message*>(new HoldJobMessage(id)) : new CancelJobMessage(id));
        EXPECT_EQ(state_of(id), c.after);
        if (auto job = queued(id)) {
            EXPECT_EQ(job->printed_count, c.stop.pages);
        }
    }
}

} // namespace
