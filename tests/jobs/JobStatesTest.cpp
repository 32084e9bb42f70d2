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
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <latch>
#include <memory>
#include <thread>

namespace job_test {
namespace {

using namespace job_state;

// The flag is global and outlives a test, so it is cleared on both sides. A slot left taken would
// otherwise turn computing_link into waiting_for_link in the next test.
class JobStatesTest : public JobFixture {
protected:
    JobStatesTest() { rip_busy_flag = 0; }
    ~JobStatesTest() override { rip_busy_flag = 0; }
};

TEST(JobStateClasses, EachClassifierAnswersItsStatesAndZeroOtherwise) {
    // A classifier returns the state itself for a member and 0 otherwise, so state 0 cannot be
    // seen as a member here. The loop goes past both ends of the states that have texts, 0 to 31,
    // to show that numbers outside are refused.
    auto members = [](JobState (*classify)(JobState)) {
        std::vector<JobState> states;
        for (JobState s = -1; s <= 33; ++s)
            if (const JobState answer = classify(s)) {
                EXPECT_EQ(answer, s);
                states.push_back(s);
            }
        return states;
    };
    // Both ends belong to the range.
    auto range = [](JobState first, JobState last) {
        std::vector<JobState> states;
        for (JobState s = first; s <= last; ++s)
            states.push_back(s);
        return states;
    };
    // members() collects in rising order, so the expected lists must be in that order too.
    // computing_link comes first because its number is below that of spooling.
    std::vector<JobState> active{computing_link};
    for (JobState s : range(spooling, printer_printing))
        active.push_back(s);
    EXPECT_EQ(members(is_active_state), active);
    EXPECT_EQ(members(is_finished_state),
              (std::vector<JobState>{held, printable_again, held_for_preview, failed,
                                     failed_printable_again}));
    EXPECT_EQ(members(is_rip_phase_state), range(spooling, spooling_ripping_printer_started));
    // These states are listed one by one because the RIP phase also holds states in which the RIP
    // is not running.
    EXPECT_EQ(
        members(is_rip_running_state),
        (std::vector<JobState>{spooling_ripping, spooling_ripping_wants_printer,
                               spooling_ripping_printer_started, ripping, ripping_wants_printer,
                               ripping_printing, ripping_printer_started}));
    EXPECT_EQ(members(is_flagged_state),
              (std::vector<JobState>{error, deleted, failed, failed_printable_again,
                                     manual_feed_cancelled}));
}

TEST_F(JobStatesTest, StateTextsAreTheCatalogueTextsFrom208) {
    // State 0 has text 208 and state 31 has text 239. The numbers on either side, -1 and 32, give
    // an empty text instead of a neighbouring entry of the catalogue.
    for (JobState s = 0; s < 32; ++s)
        EXPECT_EQ(job_state_text(s), get_text(208 + uint32_t(s))) << s;
    // Without this check the comparisons above would also pass if both sides were empty.
    EXPECT_FALSE(job_state_text(0).empty());
    EXPECT_EQ(job_state_text(-1), L"");
    EXPECT_EQ(job_state_text(32), L"");
}

// Which of a job's files entering a state deletes, on real files.
TEST_F(JobStatesTest, EnteringAStateDeletesWhatItAsksFor) {
    // The defaults describe an ordinary job that deletes its input, so a case names just the flag
    // in which it differs.
    struct Flags {
        bool keep_ripped = false, rip_only = false, varl_proof = false, hold_for_preview = false;
        bool delete_input = true;
    };
    // The four results are separate because they do not move together. A re-created job that is
    // deleted empties its list but leaves the page file on disk, and error deletes the spool file
    // alone. held and failed drop the pages but keep the spool file, and releasing such a job
    // sends it back to be RIP'ed. deleted removes the pages even with keep_ripped set, while done
    // respects that flag.
    const struct {
        const char* name;
        JobState state;
        int32_t source_kind;
        Flags flags;
        bool produced_deleted, list_emptied, owned_deleted, spool_deleted;
    } cases[] = {
        {"done, spooled input", done, Job::source_spooled, {}, true, true, true, true},
        {"done, keep RIP'ed pages",
         done,
         Job::source_spooled,
         {.keep_ripped = true},
         false,
         false,
         true,
         true},
        {"done, RIP only", done, Job::source_spooled, {.rip_only = true}, false, false, true, true},
        {"done, add-on proof",
         done,
         Job::source_spooled,
         {.varl_proof = true},
         false,
         false,
         true,
         true},
        {"done, held for preview",
         done,
         Job::source_spooled,
         {.hold_for_preview = true},
         false,
         false,
         true,
         true},
        {"done, input kept",
         done,
         Job::source_spooled,
         {.delete_input = false},
         true,
         true,
         true,
         false},
        {"done, generated file", done, Job::source_generated, {}, true, true, true, true},
        {"done, generated file kept",
         done,
         Job::source_generated,
         {.delete_input = false},
         true,
         true,
         true,
         false},
        {"done, file from elsewhere", done, Job::source_other, {}, true, true, true, false},
        {"error", error, Job::source_spooled, {}, false, false, false, true},
        {"deleted", deleted, Job::source_spooled, {.keep_ripped = true}, true, true, true, true},
        {"deleted, re-created job", deleted, Job::source_recreated, {}, false, true, true, false},
        {"held keeps its spool file", held, Job::source_spooled, {}, true, true, true, false},
        {"printer error", failed, Job::source_generated, {}, true, true, true, false},
        {"waiting to print", waiting_to_print, Job::source_spooled, {}, false, false, false, false},
        {"printed", printable_again, Job::source_spooled, {}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job();
        job.source_kind = c.source_kind;
        job.settings.keep_ripped = c.flags.keep_ripped;
        job.settings.rip_only = c.flags.rip_only;
        job.settings.varl_proof = c.flags.varl_proof;
        job.settings.hold_for_preview = c.flags.hold_for_preview;
        job.settings.delete_input = c.flags.delete_input;
        // The files are made again for each case, because the case before may have deleted them.
        const std::wstring page = make_file("page.hvf"), owned = make_file("page.pyr"),
                           spool = make_file("job.ps");
        job.add_file(page, {1});
        // An entry without a path must be passed over quietly: it may not add a log line, which
        // the check after the loop would catch.
        job.add_file(L"", {});
        // Owned files have a list of their own. In these cases the list is emptied exactly when
        // the file is deleted, whereas the list of produced files can be emptied while its file
        // stays.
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
    // POSIX lets a read-only file be removed when its directory is writable, so the mode alone
    // does not stop the deletion. The deleting code has to respect the read-only mode itself for
    // this file to survive.
    ASSERT_EQ(::chmod(platform::to_utf8(locked).c_str(), 0444), 0);
    job.add_file(locked, {});
    job.add_file(other, {});
    job.spool_path = make_file("gone.ps");
    // The path stays in the job while the file is gone, which must not add a second line to the
    // log.
    std::filesystem::remove(platform::to_utf8(job.spool_path));

    job.set_state(deleted);
    EXPECT_TRUE(exists(locked));
    EXPECT_FALSE(exists(other));
    // The list is emptied although the locked file is still there, so the job no longer refers to
    // it afterwards.
    EXPECT_TRUE(job.files.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{format_text2(252, L"5", locked) + L"\t1"}))
        << "a spool file already gone is no failure";
}

TEST_F(JobStatesTest, HeldAndFailedJobsLoseTheirCountersPrintedOnesTheirPrintTimes) {
    // Clearing has two levels. held and failed lose page counts, RIP times and print times; the
    // states that can print again lose only the print times, because their ripped pages are still
    // of use.
    const struct {
        JobState state;
        bool counters_cleared, print_times_cleared;
    } cases[] = {{held, true, true},
                 {failed, true, true},
                 {printable_again, false, true},
                 {held_for_preview, false, true},
                 {failed_printable_again, false, true},
                 {waiting_to_print, false, false},
                 {done, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Job job = new_job();
        // All values start above zero so that clearing them can be seen.
        job.page_count = 3;
        job.pages_ripped = 2;
        job.spool_started = job.spool_ended = 10;
        job.rip_started = job.rip_ended = 20;
        job.print_started = job.print_ended = 30;
        job.set_state(c.state);
        EXPECT_EQ(job.page_count == 0 && job.pages_ripped == 0 && job.rip_started == 0 &&
                      job.rip_ended == 0,
                  c.counters_cleared);
        EXPECT_EQ(job.print_started == 0 && job.print_ended == 0, c.print_times_cleared);
        EXPECT_EQ(job.spool_started, 10) << "the spool times stay";
    }
}

TEST_F(JobStatesTest, HoldAndReleaseMoveTheJobsOwnStates) {
    enum Slot { free_slot, taken_slot };
    // Holding a job that still waits for its RIP leads to held; holding one that waits to print
    // leads to printable_again, or to held_for_preview when the job asks for a preview. Release
    // goes the other way, and a previewed job that is RIP only ends in done.
    const struct {
        const char* name;
        JobState from;
        bool hold; // else release
        bool advanced_colour, hold_for_preview, rip_only;
        // Together with colour_mode 3 this decides whether a release needs the device link: with 4
        // it does, with 1 the job goes straight to waiting_to_rip and leaves the slot alone.
        int32_t rip_kind;
        // A job that needs the link takes a free slot and starts computing. If the slot is taken,
        // the job waits and the slot stays with its holder.
        Slot slot_before;
        JobState to;
        Slot slot_after;
    } cases[] = {
        {"hold waiting for the link", waiting_for_link, true, false, false, false, 4, free_slot,
         held, free_slot},
        {"hold waiting to RIP", waiting_to_rip, true, false, false, false, 4, free_slot, held,
         free_slot},
        {"hold waiting for paper", waiting_for_paper, true, false, false, false, 4, free_slot, held,
         free_slot},
        {"hold to print", waiting_to_print, true, false, false, false, 4, free_slot,
         printable_again, free_slot},
        {"hold to print, for preview", waiting_to_print, true, false, true, false, 4, free_slot,
         held_for_preview, free_slot},
        {"hold a held job", held, true, false, false, false, 4, free_slot, held, free_slot},
        {"hold a new job", job_state::new_job, true, false, false, false, 4, free_slot,
         job_state::new_job, free_slot},
        {"release, basic colour", held, false, false, false, false, 4, taken_slot, waiting_to_rip,
         taken_slot},
        {"release, grey data", held, false, true, false, false, 1, free_slot, waiting_to_rip,
         free_slot},
        {"release, link needed, slot free", held, false, true, false, false, 4, free_slot,
         computing_link, taken_slot},
        {"release, link needed, slot taken", held, false, true, false, false, 4, taken_slot,
         waiting_for_link, taken_slot},
        {"release printed", printable_again, false, false, false, false, 4, free_slot,
         waiting_to_print, free_slot},
        {"release preview", held_for_preview, false, false, false, false, 4, free_slot,
         waiting_to_print, free_slot},
        {"release preview, RIP only", held_for_preview, false, false, false, true, 4, free_slot,
         done, free_slot},
        {"release printer error", failed, false, false, false, false, 4, free_slot, waiting_to_rip,
         free_slot},
        {"release flagged", failed_printable_again, false, false, false, false, 4, free_slot,
         waiting_to_print, free_slot},
        {"release to print", waiting_to_print, false, false, false, false, 4, free_slot,
         waiting_to_print, free_slot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another job holds a taken slot.
        rip_busy_flag = c.slot_before == taken_slot ? 99 : 0;
        // Inside the fixture the plain name new_job means the function that makes a job, so the
        // table has to write job_state::new_job for the state of that name.
        Job job = new_job(c.from);
        // Mode 3 stands for the cases that may need a link and mode 2 for the basic colour case,
        // which passes to waiting_to_rip even while the slot is taken.
        job.settings.colour_mode = c.advanced_colour ? 3 : 2;
        job.settings.hold_for_preview = c.hold_for_preview;
        job.settings.rip_only = c.rip_only;
        job.rip_kind = c.rip_kind;
        job.message = L"Printer jammed";
        job.message_flag = true;
        EXPECT_EQ(c.hold ? job.hold() : job.release(), c.to);
        EXPECT_EQ(job.get_state(), c.to);
        // A job the operator holds reads as held, whichever held state it is in.
        if (c.hold && c.to != c.from) {
            // rfind with position 0 tests for a prefix, so printable_again and held_for_preview
            // may add words after the text of held but must begin with it.
            EXPECT_EQ(job_state_text(c.to).rfind(job_state_text(held), 0), 0u)
                << platform::to_utf8(job_state_text(c.to));
        }
        EXPECT_EQ(device_link_slot_taken(), c.slot_after == taken_slot);
        // Releasing a held or failed job clears its old message. Releasing from printable_again or
        // held_for_preview keeps it, and so does any hold.
        const bool message_cleared =
            !c.hold && (c.from == held || c.from == failed || c.from == failed_printable_again);
        EXPECT_EQ(job.message.empty(), message_cleared);
        EXPECT_EQ(!job.message_flag, message_cleared);
    }
}

TEST_F(JobStatesTest, AnActiveJobIsHeldByTheScheduler) {
    // An active job does not change its own state on hold(). It asks the Scheduler by a message,
    // so the state returned is the old one in both halves of this test.
    Job job = new_job(spooling_ripping_wants_printer);
    {
        SCOPED_TRACE("no Scheduler");
        // With no queue set, the request is dropped with one log line and the job runs on
        // unchanged.
        EXPECT_EQ(job.hold(), spooling_ripping_wants_printer);
        EXPECT_EQ(log.lines(), std::vector<std::wstring>{
                                   L"Initializer Error: \"Scheduler\" pointer is NULL.\t1"});
    }
    // The raw pointer stays usable after the Scheduler's queue is unset below, because the test
    // keeps a reference of its own until the Release at the end.
    auto* queue = new HvObject<MessageQueue>(4);
    set_scheduler_queue(InterfacePtr<IMessageDest>(queue));
    EXPECT_EQ(job.hold(), spooling_ripping_wants_printer);
    // The queue is taken out before the checks, so a failing ASSERT cannot leave it set for a
    // later test.
    set_scheduler_queue(nullptr);
    // The message taken from the queue belongs to the caller, and the unique_ptr deletes it.
    std::unique_ptr<Message> message(queue->get());
    auto* hold = dynamic_cast<HoldJobMessage*>(message.get());
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->get_job_id(), 17);
    // One hold must send exactly one message.
    EXPECT_FALSE(queue->has_messages());
    queue->Release();
}

// Two held jobs that need a device link released at the same moment on two
// threads: exactly one takes the slot, every time.
TEST_F(JobStatesTest, OnlyOneOfTwoReleasesTakesTheDeviceLinkSlot) {
    // A race may show only now and then, so the release is repeated 200 times with new jobs.
    for (int round = 0; round < 200; ++round) {
        // The round before ended with the slot taken, so without this neither job could get it.
        rip_busy_flag = 0;
        Job first = new_job(held), second = new_job(held);
        first.settings.colour_mode = second.settings.colour_mode = 3;
        // Each thread waits at the latch until the other has arrived, which brings the two calls
        // to release() as close together as possible.
        std::latch start(2);
        auto release = [&start](Job& job) {
            start.arrive_and_wait();
            job.release();
        };
        // std::thread copies its arguments, so std::ref is needed for the threads to work on these
        // two jobs.
        std::thread a(release, std::ref(first)), b(release, std::ref(second));
        // Both threads must have ended before the states are read, or the reading would itself
        // race with release().
        a.join();
        b.join();
        std::vector<JobState> states{first.get_state(), second.get_state()};
        // Either thread may win, so the states are sorted before comparing. waiting_for_link has
        // the lower number and comes first.
        std::sort(states.begin(), states.end());
        ASSERT_EQ(states, (std::vector<JobState>{waiting_for_link, computing_link}))
            << "round " << round;
        ASSERT_TRUE(device_link_slot_taken());
    }
}

TEST_F(JobStatesTest, PrintableAgainNeedsEveryProducedFile) {
    const std::wstring page = make_file("page.hvf");
    // Printing again needs both a suitable state and files that exist: sent_to_printer fails with
    // no file in the list and also with one missing from disk. The last column is a separate
    // question. ripped_wants_printer can print again but has no printable state, while
    // sent_to_printer has one even without files.
    const struct {
        JobState state;
        bool with_file, file_present;
        bool again;
        JobState printable;
    } cases[] = {
        {sent_to_printer, false, false, false, sent_to_printer},
        {sent_to_printer, true, true, true, sent_to_printer},
        {sent_to_printer, true, false, false, sent_to_printer},
        {ripped_wants_printer, true, true, true, none},
        {waiting_to_rip, true, true, false, none},
        {failed, true, true, false, none},
        {failed_printable_again, true, true, true, failed_printable_again},
        {ripping_printer_started, true, true, false, none},
        {printable_again, true, true, true, printable_again},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        Job job = new_job(c.state);
        if (c.with_file)
            job.add_file(c.file_present ? page : page + L".gone", {});
        EXPECT_EQ(job.can_print_again(), c.again);
        // A finished job goes to printable_again only if its pages can be used again; otherwise it
        // falls back to held, from where a release leads to a new RIP.
        EXPECT_EQ(job.done_state(), c.again ? printable_again : held);
        EXPECT_EQ(job.printable_state(), c.printable);
    }
    // Here the RIP data comes from the input type and decides the answer: the new job has no
    // produced files, yet printable_state() returns its own state and not none.
    TestInputType raster(L"HVF", "mm", 4, true);
    Job fixed = new_job();
    fixed.set_rip_data(raster.create_rip_data());
    EXPECT_EQ(fixed.printable_state(), job_state::new_job)
        << "a raster file is printable in any state";
}

} // namespace
} // namespace job_test
