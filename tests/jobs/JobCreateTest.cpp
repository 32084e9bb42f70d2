// New jobs: for a submitted file (its name repaired, or refused with the
// reason, and the refusal logged), for a stream, and the copies that print a
// finished job again.
#include "JobFixture.h"

#include "foundation/TextCatalogue.h"
#include "jobs/JobLogAccess.h"

#include <gtest/gtest.h>

#include <chrono>

namespace job_test {
namespace {

// The job log as the job model sees it, recording what reaches it.
class RecordingJobLog : public IJobLogAccess {
public:
    // Registers itself as the one job log of the process. The destructor sets null and does not
    // bring back an earlier log, so two of these must not overlap in one test.
    RecordingJobLog() { set_job_log_access(this); }
    ~RecordingJobLog() { set_job_log_access(nullptr); }
    void add_job(const Job& job) override { jobs.push_back(job.id); }
    void add_unsupported_file(const std::wstring& name, const std::wstring& error,
                              int32_t id) override {
        // Name, reason and id are joined with bars so that a test can compare one refusal as a
        // single string.
        unsupported.push_back(name + L"|" + error + L"|" + std::to_wstring(id));
    }
    std::vector<int32_t> jobs;
    std::vector<std::wstring> unsupported;
};

class JobCreateTest : public JobFixture {
protected:
    // Input 7 and the tray are fixed so that the tests can see them arrive in the job. An id of 0
    // asks for a new one from the counter, while another value, such as 40 or 12, becomes the
    // job's id.
    std::unique_ptr<Job> create(const std::wstring& name, const std::wstring& path,
                                std::wstring* error, int32_t source_kind = Job::source_spooled,
                                int32_t id = 0) {
        JobSettings settings;
        settings.input_slot = L"Tray 2";
        return Job::create_for_file(settings, 7, source_kind, name, path, id, error);
    }
};

TEST_F(JobCreateTest, ASpooledFileBecomesANewJobOfItsInputType) {
    const std::wstring path = make_file("brochure.ps");
    // Success must not touch the error text, so it starts with a value the test can recognise.
    std::wstring error = L"unchanged";
    const std::unique_ptr<Job> job = create(L"brochure.ps", path, &error);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(error, L"unchanged");
    EXPECT_NE(job->id, 0) << "a new id from the counter";
    EXPECT_EQ(job->get_state(), job_state::new_job);
    EXPECT_EQ(job->input_id, 7);
    EXPECT_EQ(job->spool_path, path);
    EXPECT_EQ(job->submitted_path, L"brochure.ps");
    EXPECT_EQ(job->rip_type_name, L"PostScript");
    EXPECT_EQ(job->settings.input_slot, L"Tray 2")
        << "a hot folder's job keeps the tray its settings give";
    EXPECT_EQ(job->get_display_name(true), L"brochure.ps")
        << "the queue shows the name the job was made with";
    EXPECT_EQ(job->notes, std::vector<std::wstring>{L"applied by PostScript"});

    // Passes no error text at all, which is allowed, and an id of its own that the job has to
    // keep.
    const std::unique_ptr<Job> generated =
        create(L"form.ps", make_file("form.ps"), nullptr, Job::source_generated, 40);
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->id, 40);
    EXPECT_EQ(generated->settings.input_slot, L"Tray 2");
}

TEST_F(JobCreateTest, PrivateUseCharactersInTheNameAreRepairedByRenaming) {
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the 1 would become part of the first character. Each of the two private use characters turns
    // into an underscore, which gives "Q_1 report_.ps".
    const std::wstring mac_name = L"Q\xF022"
                                  L"1 report\xF024.ps";
    const std::wstring path = test_support::wide(spool_folder()) + L"/" + mac_name;
    test_support::write_file(platform::to_utf8(path), "%!PS\n");
    const std::unique_ptr<Job> job = create(mac_name, path, nullptr, Job::source_spooled, 12);
    ASSERT_NE(job, nullptr);
    const std::wstring repaired = test_support::wide(spool_folder()) + L"/Q_1 report_.ps";
    EXPECT_EQ(job->spool_path, repaired);
    EXPECT_EQ(job->submitted_path, L"Q_1 report_.ps");
    // Both checks together show a rename and not a copy: the repaired name exists and the old one
    // is gone.
    EXPECT_TRUE(exists(repaired));
    EXPECT_FALSE(exists(path));
    // The note names the old and the new file name. It stands at the front of the job's notes and
    // goes to the system log with the id passed in above.
    const std::wstring note = format_text2(266, mac_name, L"Q_1 report_.ps");
    EXPECT_EQ(job->notes.front(), note);
    EXPECT_EQ(log.lines().back(), L"Job 12 : " + note + L"\t1");
}

TEST_F(JobCreateTest, FilesThatCannotBeJobsGiveTheReasonAndGoToTheJobLog) {
    // One file for each way to fail: nothing at the path, a question mark that the repair does not
    // replace, and contents that the registered input type does not recognise. The first two
    // reasons carry the path, the third is a fixed text.
    const std::wstring missing = test_support::wide(spool_folder()) + L"/missing.ps";
    const std::wstring illegal = make_file("what?.ps");
    const std::wstring foreign = make_file("picture.bin", "GIF89a");
    const struct {
        const char* name;
        std::wstring path;
        std::wstring error;
    } cases[] = {
        {"missing", missing, format_text1(0x40005, missing)},
        {"a name no repair makes legal", illegal, format_text1(0x40003, illegal)},
        {"no input type knows it", foreign, get_text(254)},
    };
    // Must be in place before the loop, since the refusals are reported while create runs.
    RecordingJobLog job_log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring error;
        EXPECT_EQ(create(L"doc", c.path, &error, Job::source_spooled, 33), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(job_log.unsupported.back(), L"doc|" + c.error + L"|33");
    }
    EXPECT_TRUE(exists(illegal)) << "left under its own name";
    EXPECT_EQ(job_log.unsupported.size(), 3u);

    // Takes the log away while the recorder is still alive. The refusal itself must not depend on
    // it: create still returns null, and the system log says that the job log is missing.
    set_job_log_access(nullptr);
    EXPECT_EQ(create(L"doc", missing, nullptr), nullptr);
    EXPECT_EQ(log.lines().back(), L"Initializer Error: \"Job Log\" pointer is NULL.\t1");
}

TEST_F(JobCreateTest, AStreamJobIsAPostScriptJobWithoutFiles) {
    JobSettings settings;
    // Set so that the check below can see it removed: a stream job loses the tray, where a file's
    // job keeps it.
    settings.input_slot = L"Tray 2";
    const std::unique_ptr<Job> job = Job::create_for_stream(settings, 3, 21);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->id, 21);
    EXPECT_EQ(job->input_id, 3);
    EXPECT_EQ(job->source_kind, Job::source_spooled);
    EXPECT_EQ(job->get_state(), job_state::new_job);
    EXPECT_EQ(job->spool_path, L"");
    EXPECT_EQ(job->document_path, L"");
    EXPECT_FALSE(job->document_path_fixed);
    EXPECT_EQ(job->rip_type_name, L"PostScript");
    EXPECT_EQ(job->settings.input_slot, L"");
    EXPECT_EQ(job->notes, std::vector<std::wstring>{L"applied by PostScript"});
}

// A plain TEST on purpose: without the fixture there is no "PostScript" input type, and a stream
// job cannot be made without one.
TEST(JobStream, NoneWithoutAPostScriptType) {
    EXPECT_EQ(Job::create_for_stream(JobSettings(), 3, 21), nullptr);
}

TEST_F(JobCreateTest, AReprintCopyKeepsThePagesAndStartsAfresh) {
    const std::wstring page = make_file("page1.hvf");
    // Thirty days back, so that a fresh write time on the page after the copy can only come from
    // the copying.
    const auto long_ago =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    std::filesystem::last_write_time(platform::to_utf8(page), long_ago);
    // State, kept pages and a page on disk are what lets a job print again from its pages. The
    // copy therefore starts at waiting to print and is not ripped a second time.
    Job done = new_job(job_state::sent_to_printer);
    done.settings.keep_ripped = true;
    done.add_file(page, {});
    done.add_note(L"warning");
    // From here on every value is set to something other than its default, so that the checks on
    // the copy show a reset.
    done.message = L"message";
    done.message_flag = true;
    done.printed_count = done.pages_ripped = 3;
    done.rip_started = done.rip_ended = done.print_started = done.print_ended = fixed_now;
    done.spool_started = done.spool_ended = fixed_now;

    const std::unique_ptr<Job> copy = Job::clone_for_reprint(done);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id, done.id);
    EXPECT_EQ(copy->get_state(), job_state::waiting_to_print);
    EXPECT_EQ(copy->files.size(), 1u);
    EXPECT_TRUE(copy->notes.empty());
    EXPECT_EQ(copy->message, L"");
    EXPECT_FALSE(copy->message_flag);
    EXPECT_EQ(copy->printed_count + copy->pages_ripped, 0);
    EXPECT_EQ(copy->rip_started + copy->rip_ended + copy->print_started + copy->print_ended +
                  copy->spool_started + copy->spool_ended,
              0);
    // The same object, not an equal one: both jobs share the rip data.
    EXPECT_EQ(copy->rip_data.get(), done.rip_data.get());
    EXPECT_GT(std::filesystem::last_write_time(platform::to_utf8(page)), long_ago)
        << "kept from the clean-up";
}

TEST_F(JobCreateTest, AJobWithoutItsPagesIsMadeAgainFromItsSpoolFile) {
    const std::wstring spool = make_file("kept.ps");
    // No page is added to this job, so the spool file is all it can be made from. The new job
    // starts from the beginning under its own source kind, and input 9 is not carried over.
    Job done = new_job(job_state::done);
    done.spool_path = spool;
    done.submitted_path = L"kept.ps";
    done.document_path = L"/docs/original.ps";
    done.input_id = 9;
    const std::unique_ptr<Job> again = Job::clone_for_reprint(done);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_state(), job_state::new_job);
    EXPECT_EQ(again->source_kind, Job::source_recreated);
    EXPECT_EQ(again->input_id, 0);
    EXPECT_EQ(again->spool_path, spool);

    // With neither pages nor spool file nothing is left to print from, and the result is null.
    done.spool_path += L".gone";
    EXPECT_EQ(Job::clone_for_reprint(done), nullptr);
    // The refused file goes to the job log, which this test has none of.
    log.expect_error_line(L"Initializer Error: \"Job Log\" pointer is NULL.");
}

} // namespace
} // namespace job_test
