// The queue document over the running core's job list: its rows and their
// selection, what each Job List message makes of them, the switches, the
// hints to the views and windows, and what a missing list leaves behind.

#include "Win/layer/Profile.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "core/ScopedSystemLog.h"
#include "core/StartUpFixture.h"
#include "jobinput/InputList.h"
#include "jobinput/JobInputParts.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"

#include <gtest/gtest.h>

namespace {

using namespace job_state;
using Hints = std::vector<std::string>;

// Whatever gets a hint writes down who it is and the hint.
struct HintLog {
    Hints seen;
    void note(const std::string& who, int hint) {
        // An entry is the name, one blank and the number in decimal, so hint 2 at the view reads
        // "view 2". The tests compare these strings in order, so both the wording and the sequence
        // of calls count.
        seen.push_back(who + " " + std::to_string(hint));
    }
};

class View : public ui::IView {
public:
    // The log is held by reference and must outlive the view.
    View(HintLog& log) : log_(log) {}
    void on_update(ui::IView*, int hint) override { log_.note("view", hint); }

private:
    HintLog& log_;
};

class Window : public IDocumentWindow {
public:
    Window(std::string name, HintLog& log) : name_(std::move(name)), log_(log) {}
    void OnDocumentHint(int hint) override { log_.note(name_, hint); }
    // Destruction is written down as -1 and nothing is deleted: the tests keep their windows on
    // the stack, and the entry alone shows that the document asked for the close.
    void DestroyWindow() override { log_.note(name_, -1); }

private:
    std::string name_;
    HintLog& log_;
};

// The printer list as far as the document asks it.
class Printers : public IPrinterListAccess {
public:
    // The object registers itself as the process-wide printer list for its own lifetime. The
    // destructor sets null rather than an earlier list, so two of these must not be nested.
    Printers() { set_printer_list_access(this); }
    ~Printers() { set_printer_list_access(nullptr); }
    std::vector<int32_t> get_printer_ids() override { return {5}; }
    bool get_printer_names(int32_t id, PrinterNames& names) override {
        // An unknown id leaves the names untouched and answers false; the row of such a printer
        // then shows an empty name.
        if (id != 5)
            return false;
        names.name = L"Proofer A";
        return true;
    }
    bool get_printing_enabled() override { return printing; }
    void set_printing_enabled(bool on) override { printing = on; }
    // Starts as on, so that a switch to off can be seen as a change.
    bool printing = true;
};

// Runs the document over a started core, with one view that records its hints. The tests change
// the job list directly and then call the document's handlers themselves, so each step shows what
// that one call did.
class QueueDocumentTest : public test_support::StartUpFixture {
protected:
    QueueDocumentTest() {
        install_job_input_parts(core_parts());
        install("every_type");
        EXPECT_EQ(start(), L"");
        expect_first_start_lists();
        doc.OnNewDocument();
        // The view joins after the new document is set up, so hints sent during that set-up are
        // not in its log.
        doc.add_view(&view);
    }
    ~QueueDocumentTest() override {
        doc.remove_view(&view);
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // The pointer is dereferenced unchecked, so this works only while the core is running.
    JobList& list() { return *get_the_job_list(); }
    // A queued job with its name, state and printer.
    void queue(int32_t id, JobState state, int32_t printer_id = 0) {
        auto job = std::make_unique<Job>(JobSettings(), 0, Job::source_other,
                                         L"/proofs/job" + std::to_wstring(id) + L".ps");
        // All fields are set before the list takes the job, because the pointer is empty once it
        // has been moved. The helper does not tell the document; a test must rebuild or pass a
        // message before it looks at the rows.
        job->id = id;
        job->set_name(L"Proof " + std::to_wstring(id));
        job->set_state(state);
        job->printer_id = printer_id;
        list().add_and_save(std::move(job));
    }
    std::vector<int32_t> row_ids() const {
        std::vector<int32_t> ids;
        // The ids come in row order, so comparing them checks the order of the queue as well as
        // its members.
        for (int i = 0; i < doc.GetRowCount(); ++i)
            ids.push_back(doc.GetRow(i)->job_id);
        return ids;
    }
    // Reading empties the log, so an expectation covers just the hints since the last call. Tests
    // also call it without using the result, to drop what their preparation caused.
    Hints take_hints() { return std::exchange(hints.seen, {}); }

    // The log comes first because the view binds to it; members are destroyed in reverse, so the
    // document goes before the view and the view before the log.
    HintLog hints;
    View view{hints};
    CHalvion6Doc doc;
};

TEST_F(QueueDocumentTest, RowsFollowTheQueueAndSelectTheLastActiveJobElseTheFirst) {
    struct Case {
        const char* name;
        std::vector<JobState> states; // jobs 1, 2, 3 ... in queue order
        // The id that must be selected, or -1 where there is no row to select.
        int32_t selected;
    };
    const Case cases[] = {
        {"an idle job and two active ones: the last active", {new_job, ripping, printing}, 3},
        {"the first active, the rest idle", {spooling, held, waiting_to_print}, 1},
        {"nothing active: the first", {waiting_to_rip, held, printable_again}, 1},
        {"no jobs: none", {}, -1},
    };
    // The cases share one document, so a selection is also shown not to carry over: the first case
    // leaves job 3 selected, and the second must choose job 1 although its list has a job 3 too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list().clear();
        for (size_t i = 0; i < c.states.size(); ++i)
            queue(static_cast<int32_t>(i + 1), c.states[i]);
        take_hints();
        doc.RebuildRows();
        EXPECT_EQ(doc.GetRowCount(), static_cast<int>(c.states.size()));
        EXPECT_EQ(doc.GetSelectedJobId(), c.selected);
        const JobRow* selected = doc.GetSelectedRow();
        EXPECT_EQ(selected ? selected->job_id : -1, c.selected);
        // A rebuild sends hint 2 before hint 1, and does so for an empty list as well.
        EXPECT_EQ(take_hints(), (Hints{"view 2", "view 1"}));
    }
    // The last case left no rows, so index 0 is already past the end. An index out of range on
    // either side gives null.
    EXPECT_EQ(doc.GetRow(0), nullptr);
    EXPECT_EQ(doc.GetRow(-1), nullptr);
}

TEST_F(QueueDocumentTest, ARowCarriesItsJobsTextsStateClassesAndPrinter) {
    // Must exist before the rebuild, which is when the rows get their printer names.
    Printers printers;
    struct Case {
        JobState state;
        int32_t printer_id;
        // The three classes are separate answers, not one scale: a held job is finished without an
        // error, a failed one is both, a job in state error is not finished, and a new job is none
        // of the three.
        bool finished, active, error;
        const wchar_t* printer_name;
    };
    const Case cases[] = {
        {new_job, 0, false, false, false, L""},
        {computing_link, 0, false, true, false, L""},
        {held, 0, true, false, false, L""},
        {spooling, 0, false, true, false, L""},
        {printer_printing, 5, false, true, false, L"Proofer A"},
        {waiting_to_print, 9, false, false, false, L""}, // a printer the list does not know
        {printable_again, 5, true, false, false, L"Proofer A"},
        {failed, 0, true, false, true, L""},
        {failed_printable_again, 0, true, false, true, L""},
        {error, 0, false, false, true, L""},
        {deleted, 0, false, false, true, L""},
        {manual_feed_cancelled, 0, false, false, true, L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        queue(static_cast<int32_t>(i + 1), cases[i].state, cases[i].printer_id);
    doc.RebuildRows();
    ASSERT_EQ(doc.GetRowCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.state);
        // Row i belongs to job i + 1, because the jobs were queued in case order: row 4 is job 5,
        // with the path /proofs/job5.ps.
        const JobRow& row = *doc.GetRow(static_cast<int>(i));
        EXPECT_EQ(row.state, c.state);
        EXPECT_EQ(row.finished, c.finished);
        EXPECT_EQ(row.active, c.active);
        EXPECT_EQ(row.error, c.error);
        EXPECT_EQ(row.state_text, job_state_text(c.state));
        EXPECT_EQ(row.printer_id, c.printer_id);
        EXPECT_EQ(row.printer_name, c.printer_name);
        EXPECT_EQ(row.document_path, L"/proofs/job" + std::to_wstring(i + 1) + L".ps");
        EXPECT_EQ(row.job_name, L"Proof " + std::to_wstring(i + 1));
        EXPECT_EQ(row.pages_text, L"?") << "no pages counted yet";
    }
    // Printer 5 has rows 4 and 6, in the states printer_printing and printable_again, so the state
    // tells which of them was found.
    EXPECT_EQ(doc.FindRowByPrinter(5)->state, printer_printing) << "the first row of that printer";
    EXPECT_EQ(doc.FindRowByPrinter(7), nullptr);
    EXPECT_TRUE(doc.AnyRowActive());
}

TEST_F(QueueDocumentTest, EachJobListMessageRebuildsOnlyWhenTheRowsMustChange) {
    queue(1, new_job);
    queue(2, ripping);
    doc.RebuildRows();
    // No job here has the id 0, so this moves the selection off job 2. Without it the later check
    // could not tell a fresh choice from a selection that was merely kept.
    doc.SetSelectedJob(0);
    take_hints();

    // Added, but already a row (the rebuild saw it): nothing.
    doc.OnJobAdded(JobList::AddItemMessage(2));
    EXPECT_EQ(take_hints(), Hints{});
    // A job that has no row yet.
    queue(3, new_job);
    doc.OnJobAdded(JobList::AddItemMessage(3));
    EXPECT_EQ(row_ids(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(take_hints(), (Hints{"view 2", "view 1"}));
    EXPECT_EQ(doc.GetSelectedJobId(), 2) << "the rebuild chose the active job again";

    // A changed job has its row filled again, and only that row.
    JobCheckout copy = list().checkout(3);
    copy->set_name(L"Renamed");
    // The change has to be back in the list before the message is handled: the message is made
    // from the id alone, and the new name is expected in the row.
    list().checkin(std::move(copy));
    doc.OnJobChanged(JobList::ChangeItemMessage(3));
    // Hint 3 without hints 2 and 1 shows that the rows were not rebuilt.
    EXPECT_EQ(take_hints(), Hints{"view 3"});
    // Starts at -1 so that an index left unwritten would fail the check; job 3 is the third row,
    // hence 2.
    int index = -1;
    ASSERT_NE(doc.GetChangedRow(&index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(doc.GetChangedRow()->job_name, L"Renamed");

    // A change of a job that left the list before its message came.
    list().remove(list().checkout(1));
    doc.OnJobChanged(JobList::ChangeItemMessage(1));
    EXPECT_EQ(row_ids(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(take_hints(), (Hints{"view 2", "view 1"}));

    // Job 77 is neither in the list nor in a row. Job 1 above had lost its place in the list but
    // still had a row, and that is what made a rebuild necessary.
    doc.OnJobChanged(JobList::ChangeItemMessage(77));
    doc.OnJobRemoved(JobList::RemoveItemMessage(77));
    EXPECT_EQ(take_hints(), Hints{}) << "no row, nothing to do";

    list().move_to_front(3);
    doc.OnJobsReordered(JobList::ReorderListMessage());
    EXPECT_EQ(row_ids(), (std::vector<int32_t>{3, 2}));
}

TEST_F(QueueDocumentTest, SwitchesKeepTheirValueAndOnlyOneTurnsTheServerOn) {
    Printers printers;
    InputList& inputs = *get_the_input_list();
    // Set running first, so that switching spooling off below is a real change.
    inputs.set_running(true);
    HintLog& seen = hints;
    Window rip("rip", seen), print("print", seen), job_log("job log", seen),
        system_log("system log", seen);
    // The windows are registered in another order than the one in which they are hinted, so the
    // expected sequence below cannot come from the order of registration.
    doc.SetWindow(DocumentWindow::system_log, &system_log);
    doc.SetWindow(DocumentWindow::rip_status, &rip);
    doc.SetWindow(DocumentWindow::job_log, &job_log);
    doc.SetWindow(DocumentWindow::printer_status, &print);

    doc.SetPrinting(2);
    EXPECT_EQ(doc.GetPrinting(), 2);
    EXPECT_FALSE(printers.printing) << "only 1 means on";
    // The view hears of a switch before the windows do.
    EXPECT_EQ(take_hints(), (Hints{"view 5", "rip 5", "print 5", "job log 5", "system log 5"}));
    doc.SetPrinting(1);
    EXPECT_TRUE(printers.printing);

    doc.SetRipping(0);
    EXPECT_FALSE(get_ripping_switch());
    doc.SetRipping(1);
    EXPECT_TRUE(get_ripping_switch());

    doc.SetSpooling(0);
    EXPECT_FALSE(inputs.is_running());
    doc.SetSpooling(1);
    EXPECT_TRUE(inputs.is_running());
    doc.SetAttendedMode(0);
    EXPECT_EQ(doc.GetAttendedMode(), 0);
    // Spooling was switched twice, which gives the view two hints 6. The attended mode came last,
    // so the final entry is hint 7 at the last window.
    const Hints after = take_hints();
    EXPECT_EQ(std::count(after.begin(), after.end(), "view 6"), 2);
    EXPECT_EQ(after.back(), "system log 7");

    // The log hints go to their own log's window alone.
    doc.OnLogLineAdded(CHalvion6Doc::system_log_id);
    doc.OnLogCleared(CHalvion6Doc::job_log_id);
    doc.OnLogLineAdded(4);
    // Id 4 belongs to neither log and reaches nobody, and the view gets none of these hints.
    EXPECT_EQ(take_hints(), (Hints{"system log 15", "job log 16"}));

    // The queue window closes: the open windows close, and the profile keeps which.
    doc.SetWindow(DocumentWindow::printer_status, nullptr);
    doc.PreCloseFrame();
    // The printer window was taken out of its slot beforehand, so it gets no close and its profile
    // value becomes 0.
    EXPECT_EQ(take_hints(), (Hints{"rip -1", "job log -1", "system log -1"}));
    EXPECT_EQ(doc.GetWindow(DocumentWindow::rip_status), nullptr);
    // The default of -1 tells a value that was never stored from a stored 0.
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"RIPStatusOpen", -1), 1);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"PrintStatusOpen", -1), 0);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"JobLogOpen", -1), 1);
    EXPECT_EQ(ui::get_profile_int(ui::settings_section, L"SystemLogOpen", -1), 1);
}

// Statistics that count their own end.
class CountedStats : public SchedulerJobStatsMessage {
public:
    // The counter is held by reference and must still exist when the statistics are destroyed.
    explicit CountedStats(int& destroyed) : destroyed_(destroyed) {}
    ~CountedStats() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST_F(QueueDocumentTest, TheDocumentKeepsTheLatestStatisticsUntilTheNextReplaceThem) {
    int destroyed = 0;
    doc.SetJobStats(std::make_unique<CountedStats>(destroyed));
    // Kept only to compare addresses. The second object is created while the first still lives, so
    // the two addresses must differ.
    const SchedulerJobStatsMessage* first = doc.GetJobStats();
    EXPECT_EQ(take_hints(), Hints{"view 9"});
    doc.SetJobStats(std::make_unique<CountedStats>(destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(doc.GetJobStats(), first);
    // Null drops the statistics held. It also ends the last object while the local counter exists,
    // because the document is a fixture member and outlives this test body.
    doc.SetJobStats(nullptr);
    EXPECT_EQ(destroyed, 2);
}

// Without the core's lists: each step that needs one writes the initializer
// error line and leaves the rows as they are.
TEST(QueueDocumentWithoutCoreTest, AMissingListIsReportedAndItsStepSkipped) {
    // Stands before the document so that it collects each line the steps below write.
    ScopedSystemLog log;
    HintLog hints;
    View view(hints);
    Window job_log("job log", hints);
    CHalvion6Doc doc;
    doc.add_view(&view);
    doc.SetWindow(DocumentWindow::job_log, &job_log);
    doc.RebuildRows();
    doc.SetSpooling(0);
    doc.SetPrinting(0);
    doc.OnLogLineAdded(CHalvion6Doc::job_log_id);
    EXPECT_EQ(doc.GetSpooling(), 0);
    // The two switches send their hints even though their lists are missing. The rebuild and the
    // log line send none, so neither hint 2 nor hint 15 appears.
    EXPECT_EQ(hints.seen, (Hints{"view 6", "job log 6", "view 5", "job log 5"}));
    // One line for each of the four steps, in the order of the calls.
    EXPECT_EQ(log.lines(),
              (std::vector<std::wstring>{L"Initializer Error: \"Job List\" pointer is NULL.\t1",
                                         L"Initializer Error: \"Input List\" pointer is NULL.\t1",
                                         L"Initializer Error: \"Printer List\" pointer is NULL.\t1",
                                         L"Initializer Error: \"Job Log\" pointer is NULL.\t1"}));
    EXPECT_EQ(doc.GetSelectedRow(), nullptr);
}

} // namespace
