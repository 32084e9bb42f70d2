// The job list: its list file after each change and across a crash, the
// repairs of loading, check-out and check-in as the listeners see them, the
// queue commands, and check-outs and saves from several threads at once.
#include "JobFixture.h"
#include "JobRecordBytes.h"

#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/MessageQueue.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobList.h"
#include "support/CollectingJobLog.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <thread>

namespace job_test {
namespace {

using namespace job_state;

using Ids = std::vector<int32_t>;
using Strings = std::vector<std::string>;

class JobListTest : public JobFixture {
protected:
    JobListTest() {
        queue_ = new HvObject<MessageQueue>(1000);
        holder_ = InterfacePtr<IMessageDest>(queue_, false);
        list.load(path());
        list.add_listener(queue_);
        log_lines_at_start = log.lines().size();
    }
    ~JobListTest() override { list.remove_listeners(); }

    std::wstring path() const { return test_support::wide(folders.program() / "jlist.dat"); }
    std::filesystem::path file() const { return folders.program() / "jlist.dat"; }

    std::unique_ptr<Job> job(int32_t id, JobState state = job_state::new_job) {
        auto j = std::make_unique<Job>(new_job(state));
        j->id = id;
        return j;
    }

    // What a fresh list reads from the list file: the ids in order with their states.
    std::vector<std::pair<int32_t, JobState>> reloaded() {
        JobList other;
        other.load(path());
        std::vector<std::pair<int32_t, JobState>> seen;
        for (int32_t id : other.get_order()) {
            std::unique_ptr<Job> j(other.get(id));
            seen.emplace_back(id, j ? j->get_state() : -1);
        }
        return seen;
    }

    Strings received() {
        Strings seen;
        while (queue_->has_messages()) {
            std::unique_ptr<Message> m(queue_->get());
            if (auto* a = dynamic_cast<const JobList::AddItemMessage*>(m.get()))
                seen.push_back("add " + std::to_string(a->get_item_id()));
            else if (auto* c = dynamic_cast<const JobList::ChangeItemMessage*>(m.get()))
                seen.push_back("change " + std::to_string(c->get_item_id()));
            else if (auto* r = dynamic_cast<const JobList::RemoveItemMessage*>(m.get()))
                seen.push_back("remove " + std::to_string(r->get_item_id()));
            else if (dynamic_cast<const JobList::ReorderListMessage*>(m.get()))
                seen.push_back("reorder");
        }
        return seen;
    }

    std::vector<std::wstring> new_log_lines() {
        auto lines = log.lines();
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(log_lines_at_start));
        return lines;
    }

    JobList list;
    HvObject<MessageQueue>* queue_;
    InterfacePtr<IMessageDest> holder_;
    size_t log_lines_at_start = 0;
};

using Queue = std::vector<std::pair<int32_t, JobState>>;

TEST_F(JobListTest, FirstStartFindsNoFileAndAnEmptyQueueSavesACountOfZero) {
    // The fixture's load found no list file: no error line, an empty queue,
    // and the empty queue's file made at once.
    EXPECT_EQ(log_lines_at_start, 0u);
    EXPECT_TRUE(list.get_order().empty());
    EXPECT_EQ(test_support::read_bytes(file()), byte_order_word() + std::string(4, '\0'));
    list.save();
    EXPECT_EQ(test_support::read_bytes(file()), byte_order_word() + std::string(4, '\0'));
}

TEST_F(JobListTest, EveryChangeIsInTheListFileWhenTheCallReturns) {
    list.add_and_save(job(1));
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}}));
    JobCheckout checked_out = list.add_and_checkout(job(2));
    ASSERT_NE(checked_out, nullptr);
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}, {2, job_state::new_job}}));

    checked_out->set_state(waiting_to_rip);
    list.checkin(std::move(checked_out));
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}, {2, waiting_to_rip}}));

    list.move_to_head(2);
    EXPECT_EQ(reloaded(), (Queue{{2, waiting_to_rip}, {1, job_state::new_job}}));

    JobCheckout done = list.checkout(1);
    done->set_state(job_state::done);
    list.checkin(std::move(done));
    EXPECT_EQ(reloaded(), (Queue{{2, waiting_to_rip}}));

    list.delete_job(2);
    EXPECT_EQ(reloaded(), (Queue{}));
    EXPECT_EQ(received(), (Strings{"add 1", "add 2", "change 2", "reorder", "change 1", "remove 1",
                                   "change 2", "remove 2"}));
}

// A crash while the list file is written leaves a ".tmp" file beside the
// previous list; a write that fails half-way (a full disk) leaves the list
// file as it was. Either way the next start reads the last complete queue.
TEST_F(JobListTest, ACrashOrAFailedWriteLosesNothingThatWasSaved) {
    list.add_and_save(job(1));
    list.add_and_save(job(2, waiting_to_rip));
    const std::string saved = test_support::read_bytes(file());
    test_support::write_file(folders.program() / "jlist.dat.tmp",
                             saved.substr(0, saved.size() / 2));
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}, {2, waiting_to_rip}}));

    // The queue goes on in memory, and the full disk is seen: one error line
    // for the saves that fail one after the other, one more once a save
    // worked in between.
    const std::wstring not_saved = format_text2(0x70023, path(), format_text1(0x70002, L"27"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            // Room for the list as it is, not for a longer one; the system
            // log stays below it.
            test_support::FileSizeLimit full_disk(test_support::read_bytes(file()).size());
            ASSERT_TRUE(full_disk.active());
            list.add_and_save(job(3 + 2 * round));
            list.add_and_save(job(4 + 2 * round));
        }
        log.expect_error_line(not_saved);
        EXPECT_EQ(new_log_lines().size(), size_t(round + 1)) << "one line for both saves";
        EXPECT_FALSE(std::filesystem::exists(folders.program() / "jlist.dat.tmp"));
        if (round == 0) {
            EXPECT_EQ(test_support::read_bytes(file()), saved);
        }
        list.save();
    }
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job},
                                 {2, waiting_to_rip},
                                 {3, job_state::new_job},
                                 {4, job_state::new_job},
                                 {5, job_state::new_job},
                                 {6, job_state::new_job}}));
}

TEST_F(JobListTest, LoadingRepairsWhatTheLastRunLeftBehind) {
    list.add_and_save(job(1, computing_link)); // held the device-link slot
    auto flagged = job(2, error);
    flagged->data_size = 100;
    list.add_and_save(std::move(flagged));
    list.add_and_save(job(3, spooling_ripping_wants_printer)); // was rendering: comes back flagged
    list.add_and_save(job(4, printer_started)); // was printing, no files to print again
    list.add_and_save(job(5, waiting_to_print));

    JobList other;
    other.load(path());
    EXPECT_EQ(other.get_order(), (Ids{1, 4, 5}));
    std::unique_ptr<Job> first(other.get(1)), fourth(other.get(4));
    EXPECT_EQ(first->get_state(), waiting_for_link);
    EXPECT_EQ(fourth->get_state(), waiting_to_rip);
    // Job 2 holds data and goes to the job log, which is not there.
    const std::wstring no_log = L"Initializer Error: \"Job Log\" pointer is NULL.\t1";
    EXPECT_EQ(new_log_lines(), (std::vector<std::wstring>{no_log}));
    EXPECT_EQ(reloaded(),
              (Queue{{1, waiting_for_link}, {4, waiting_to_rip}, {5, waiting_to_print}}))
        << "the repairs are saved";
}

// A job leaves its record in the job log when it brought data or printed
// pages; one that brought nothing and printed nothing leaves none.
TEST_F(JobListTest, JobsThatBroughtDataOrPrintedAreLoggedAsTheyLeave) {
    CollectingJobLog job_log;
    struct Case {
        const char* name;
        int64_t data_size;
        int32_t printed;
        bool logged;
    } cases[] = {
        {"nothing brought, nothing printed", 0, 0, false},
        {"printed, its size unknown", 0, 3, true},
        {"data, not printed", 1024, 0, true},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto queued = job(++id, done);
        queued->data_size = c.data_size;
        queued->printed_count = c.printed;
        list.add_and_save(std::move(queued));
        const size_t logged_before = job_log.ids().size();
        JobCheckout leaving = list.checkout(id);
        ASSERT_NE(leaving, nullptr);
        EXPECT_TRUE(list.remove(std::move(leaving)));
        EXPECT_EQ(job_log.ids().size() - logged_before, c.logged ? 1u : 0u);
    }
    EXPECT_EQ(job_log.ids(), (Ids{2, 3}));
}

// A job whose input type is gone, and a damaged record, are dropped; the
// jobs around them are read.
TEST_F(JobListTest, RecordsThatCannotBeReadAreDroppedAndTheRestIsLoaded) {
    list.add_and_save(job(1));
    auto retired = job(2);
    retired->rip_type_name = L"Retired Type";
    list.add_and_save(std::move(retired));
    list.add_and_save(job(3));
    const std::string stored = test_support::read_bytes(file());
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}, {3, job_state::new_job}}));
    // Job 2 is kept with the whole file until its input type is back.
    log.expect_error_line(format_text1(258, L"/submitted/doc.ps"));
    const std::wstring copy = test_support::wide(folders.program() / "jlist damaged.dat");
    log.expect_error_line(format_text2(0x70021, path(), copy));
    EXPECT_EQ(test_support::read_bytes(folders.program() / "jlist damaged.dat"), stored);

    // The count promises a third record the file does not hold; the copy of
    // the first damage stays and this one gets a name of its own.
    std::string bytes = stored;
    bytes[4] = 3;
    test_support::write_file(file(), bytes.substr(0, bytes.size() - 10));
    EXPECT_EQ(reloaded(), (Queue{{1, job_state::new_job}}));
    log.expect_error_line(format_text1(258, L"/submitted/doc.ps"));
    log.expect_error_line(format_text1(258, L"/submitted/doc.ps"));
    log.expect_error_line(format_text2(
        0x70021, path(), test_support::wide(folders.program() / "jlist damaged~00.dat")));
    EXPECT_EQ(test_support::read_bytes(folders.program() / "jlist damaged.dat"), stored);

    // Each start on a file that stays damaged names the copy kept of it at
    // the first; none is added.
    const struct {
        std::string bytes;
        int record_errors;
        const char* copy;
    } again[] = {{stored, 1, "jlist damaged.dat"},
                 {bytes.substr(0, bytes.size() - 10), 2, "jlist damaged~00.dat"}};
    for (const auto& start : again) {
        SCOPED_TRACE(start.copy);
        test_support::write_file(file(), start.bytes);
        reloaded();
        for (int i = 0; i < start.record_errors; ++i)
            log.expect_error_line(format_text1(258, L"/submitted/doc.ps"));
        log.expect_error_line(
            format_text2(0x70021, path(), test_support::wide(folders.program() / start.copy)));
    }
    EXPECT_FALSE(std::filesystem::exists(folders.program() / "jlist damaged~01.dat"));
}

// A list file damaged where the queue's own numbers lie: each case keeps a
// copy of the file as it was, and the next save cannot make the loss for
// good unseen. A record stores no length of its own, so one whose length
// field is damaged cannot be stepped over: the records after it are lost.
TEST_F(JobListTest, ADamagedCountOrLengthKeepsACopyOfTheListFile) {
    for (int32_t id = 1; id <= 3; ++id)
        list.add_and_save(job(id));
    const std::string good = test_support::read_bytes(file());
    // The length field of the first job's submitted path.
    const size_t length_field = good.find(test_support::ascii_utf16le("/submitted/doc.ps")) - 4;
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        Ids loaded;
        // Error lines before the line of the copy: the job's own when a record
        // fails inside the job, the reader's when it runs out of ids.
        size_t lines_before;
    } cases[] = {
        // The records follow the count: a count damaged short loses none.
        {"count zero", [](std::string& b) { b[4] = 0; }, {1, 2, 3}, 0},
        {"count negative", [](std::string& b) { b[7] = char(0x80); }, {1, 2, 3}, 0},
        {"count one short", [](std::string& b) { b[4] = 2; }, {1, 2, 3}, 0},
        {"count beyond the file", [](std::string& b) { b[4] = 9; }, {1, 2, 3}, 1},
        {"cut inside the last record", [](std::string& b) { b.resize(b.size() - 3); }, {1, 2}, 1},
        // The first record's string reaches beyond the file: it and every
        // record after it are lost.
        {"a length field damaged",
         [&](std::string& b) { b[length_field + 3] = char(0x7F); },
         {},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folders.program() / "jlist damaged.dat");
        std::string bytes = good;
        c.damage(bytes);
        test_support::write_file(file(), bytes);
        JobList other;
        other.load(path());
        const Ids order = other.get_order();
        EXPECT_EQ(order, c.loaded);
        const auto lines = new_log_lines();
        log_lines_at_start = log.lines().size();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(),
                  format_text2(0x70021, path(),
                               test_support::wide(folders.program() / "jlist damaged.dat")) +
                      L"\t1");
        EXPECT_EQ(test_support::read_bytes(folders.program() / "jlist damaged.dat"), bytes);
        EXPECT_EQ(lines.size(), c.lines_before + 1);
    }
}

// A damaged list id or job id: the job is queued under its own id, so that
// check-in and delete find it, with a line naming both ids.
TEST_F(JobListTest, AJobFiledUnderAnotherIdIsQueuedUnderItsOwn) {
    list.add_and_save(job(101));
    std::string bytes = test_support::read_bytes(file());
    bytes[8] = char(154); // the list's id of the first record
    test_support::write_file(file(), bytes);
    JobList other;
    other.load(path());
    EXPECT_EQ(other.get_order(), Ids{101});
    log.expect_error_line(format_text3(0x70020, path(), L"101", L"154"));
    JobCheckout copy = other.checkout(101);
    ASSERT_NE(copy, nullptr);
    copy->set_state(waiting_to_rip);
    other.checkin(std::move(copy));
    other.delete_job(101);
    EXPECT_TRUE(other.get_order().empty()) << "delete found the job";
}

TEST_F(JobListTest, ASecondCheckoutGetsNothingAndFindGivesAReadOnlyCopy) {
    list.add_and_save(job(1));
    JobCheckout copy = list.checkout(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list.checkout(1), nullptr);
    FoundJob plain = list.find(1);
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_FALSE(plain.checked_out) << "read-only";
    EXPECT_NE(plain.get(), copy.get());
    list.undo_checkout(std::move(copy));
    FoundJob again = list.find(1);
    EXPECT_TRUE(again.checked_out) << "not read-only";
    list.checkin(std::move(again.checked_out));
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { list.checkout(9); }),
              L"ListManager<class Job>::find_id - item 9 not found");
}

// The copy of another list is the stranger a handle can hold: refused, it
// goes back to its own list, which destroys it.
TEST_F(JobListTest, CheckingInAnotherCopyRaisesAndDestroysIt) {
    list.add_and_save(job(1));
    JobCheckout held = list.checkout(1);
    JobList other;
    other.load(path() + L".other");
    log.expect_new_list_file(path() + L".other");
    other.add_and_save(job(1));
    JobCheckout stranger = other.checkout(1);
    stranger->message = L"not the checked-out copy";
    // The stranger goes back to its own list; the leak checker would see it otherwise.
    EXPECT_EQ(
        test_support::expect_error<osl_logic_error>([&] { list.checkin(std::move(stranger)); }),
        L"ListManager<class Job>::update - invalid udpate, item 1");
    std::unique_ptr<Job> published(list.get(1));
    EXPECT_EQ(published->message, L"");
    EXPECT_NE(other.checkout(1), nullptr) << "the stranger's check-out was undone";
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { list.checkin(JobCheckout()); }),
              L"ListManager<class Job>::update - invalid udpate, item 0");
    list.checkin(std::move(held));
}

TEST_F(JobListTest, AJobMarkedForRemovalGoesAtCheckin) {
    JobCheckout j = list.add_and_checkout(job(1));
    j->remove_on_checkin = true;
    list.checkin(std::move(j));
    EXPECT_TRUE(list.get_order().empty());
    EXPECT_EQ(received(), (Strings{"add 1", "change 1", "remove 1"}));
    EXPECT_TRUE(new_log_lines().empty()) << "a job without data is not logged";
}

TEST_F(JobListTest, DeleteCancelsWhatThePrinterOrSomebodyElseHolds) {
    const std::wstring spool = make_file("delete-me.ps");
    auto waiting = job(1, waiting_to_rip);
    waiting->spool_path = spool;
    list.add_and_save(std::move(waiting));
    list.add_and_save(job(2, printer_printing));
    list.add_and_save(job(3, waiting_to_rip));
    JobCheckout held_elsewhere = list.checkout(3);

    auto* scheduler = new HvObject<MessageQueue>(10);
    set_scheduler_queue(InterfacePtr<IMessageDest>(scheduler));
    list.delete_job(1);
    list.delete_job(2);
    list.delete_job(3);
    set_scheduler_queue(nullptr);

    EXPECT_FALSE(exists(spool)) << "deleting a job deletes its spooled input";
    EXPECT_EQ(list.get_order(), (Ids{2, 3}));
    Ids cancelled;
    while (scheduler->has_messages()) {
        std::unique_ptr<Message> m(scheduler->get());
        auto* cancel = dynamic_cast<CancelJobMessage*>(m.get());
        ASSERT_NE(cancel, nullptr);
        cancelled.push_back(cancel->get_job_id());
    }
    scheduler->Release();
    EXPECT_EQ(cancelled, (Ids{2, 3}));
    JobCheckout again = list.checkout(2);
    EXPECT_NE(again, nullptr) << "the cancelled job's checkout was undone";
    list.undo_checkout(std::move(again));

    list.delete_job(2);
    EXPECT_EQ(new_log_lines(),
              (std::vector<std::wstring>{L"Initializer Error: \"Scheduler\" pointer is NULL.\t1"}));
    list.delete_job(42); // not queued: nothing happens
    list.checkin(std::move(held_elsewhere));
}

// The Scheduler as a hold finds the queue: it checks the job out the moment
// the request comes.
class CheckingScheduler : public IMessageDest {
public:
    explicit CheckingScheduler(JobList& list) : list_(list) {}
    void put(Message* message) override {
        const std::unique_ptr<Message> owned(message);
        if (auto* hold = dynamic_cast<HoldJobMessage*>(message)) {
            JobCheckout job = list_.checkout(hold->get_job_id());
            took.push_back(job != nullptr);
            if (job != nullptr)
                list_.undo_checkout(std::move(job));
        }
    }
    void put_flush(Message* message) override { put(message); }
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name))
            return static_cast<IMessageDest*>(this);
        return nullptr;
    }
    std::vector<bool> took;

private:
    JobList& list_;
};

TEST_F(JobListTest, AHoldOfAJobBeingProcessedFindsItBackInTheListForTheScheduler) {
    for (const JobState state : {ripping, printing, sent_to_printer, printer_printing}) {
        SCOPED_TRACE(state);
        list.add_and_save(job(state, state));
        InterfacePtr<HvObject<CheckingScheduler>> scheduler(new HvObject<CheckingScheduler>(list),
                                                            false);
        set_scheduler_queue(
            InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(scheduler.get())));
        EXPECT_FALSE(list.hold_or_release(state)) << "the Scheduler changes its state";
        set_scheduler_queue(nullptr);
        EXPECT_EQ(scheduler->took, std::vector<bool>{true});
        JobCheckout again = list.checkout(state);
        ASSERT_NE(again, nullptr) << "nothing is left checked out";
        EXPECT_EQ(again->get_state(), state);
        list.undo_checkout(std::move(again));
    }
}

TEST_F(JobListTest, MoveToHeadGoesBehindTheJobsBeingWorkedOn) {
    struct Queued {
        int32_t id;
        JobState state;
        bool aligned;
    };
    const struct {
        const char* name;
        std::vector<Queued> queue;
        int32_t moved;
        Ids expected;
        bool reorder_sent;
    } cases[] = {
        {"behind the active job",
         {{1, spooling_ripping_wants_printer, false},
          {2, waiting_to_print, false},
          {3, waiting_to_print, false}},
         3,
         {1, 3, 2},
         true},
        {"no anchor: to the front",
         {{1, waiting_to_rip, false}, {2, waiting_to_print, false}, {3, waiting_to_print, false}},
         3,
         {3, 1, 2},
         true},
        {"behind the last aligned job",
         {{1, waiting_to_print, true}, {2, waiting_to_print, false}, {3, waiting_to_print, false}},
         3,
         {1, 3, 2},
         true},
        {"an aligned job is not its own anchor",
         {{1, waiting_to_print, false}, {2, waiting_to_print, false}, {3, waiting_to_print, true}},
         3,
         {3, 1, 2},
         true},
        {"the last active job stays",
         {{1, waiting_to_print, false},
          {2, spooling_ripping_printer_started, false},
          {3, waiting_to_print, false}},
         2,
         {1, 2, 3},
         false},
        {"already first",
         {{1, waiting_to_print, false}, {2, waiting_to_print, false}},
         1,
         {1, 2},
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobList queue;
        queue.load(path() + L".moves" + std::to_wstring(++n));
        log.expect_new_list_file(path() + L".moves" + std::to_wstring(n));
        for (const Queued& q : c.queue) {
            auto j = job(q.id, q.state);
            j->alignment_set = q.aligned;
            queue.add(q.id, j.release());
        }
        auto* seen = new HvObject<MessageQueue>(10);
        InterfacePtr<IMessageDest> seen_holder(seen, false);
        queue.add_listener(seen);
        queue.move_to_head(c.moved);
        queue.remove_listeners();
        EXPECT_EQ(queue.get_order(), c.expected);
        EXPECT_EQ(seen->has_messages(), c.reorder_sent);
        while (seen->has_messages())
            std::unique_ptr<Message>(seen->get());
    }
}

TEST_F(JobListTest, WalksAskWhatTheQueueHolds) {
    list.add_and_save(job(1, waiting_to_print));
    EXPECT_FALSE(list.any_active());
    auto aligned = job(2, printable_again);
    aligned->set_alignment(1, 2, 3, 4);
    aligned->printer_id = 5; // not stored, but kept by the list's own record
    list.add_and_save(std::move(aligned));
    list.add_and_save(job(3, ripping_wants_printer));
    EXPECT_TRUE(list.any_active());
    EXPECT_TRUE(list.has_aligned_jobs_for_printer(5));
    EXPECT_FALSE(list.has_aligned_jobs_for_printer(6));
}

// Two threads after one job: exactly one gets the copy while both try.
// Meanwhile a third thread adds and saves: the save lock comes before the
// list lock everywhere, so none of them can wait for the others for good.
TEST_F(JobListTest, CheckoutsAndSavesFromSeveralThreads) {
    list.add_and_save(job(1));
    for (int round = 0; round < 50; ++round) {
        std::latch start(3), tried(2);
        std::atomic<int> copies{0};
        auto take = [&] {
            start.arrive_and_wait();
            JobCheckout copy = list.checkout(1);
            if (copy != nullptr)
                ++copies;
            tried.arrive_and_wait();
            if (copy != nullptr) {
                copy->page_count = round;
                list.checkin(std::move(copy));
            }
        };
        std::thread a(take), b(take);
        std::thread saver([&] {
            start.arrive_and_wait();
            JobCheckout j = list.add_and_checkout(job(100 + round));
            if (j != nullptr)
                list.checkin(std::move(j));
        });
        a.join();
        b.join();
        saver.join();
        ASSERT_EQ(copies.load(), 1) << "round " << round;
    }
    EXPECT_EQ(reloaded().size(), 51u);
    std::unique_ptr<Job> last(list.get(1));
    EXPECT_EQ(last->page_count, 49);
}

} // namespace
} // namespace job_test
