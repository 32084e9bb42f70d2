// Every job dropped into a hot folder of the running server keeps its record:
// PostScript, EPS and PDF jobs each leave a job-log line with their page
// counts, a PDF that Ghostscript repaired says so there, and a job whose
// interpreter worker is killed stays in the queue failed with its reason
// while the next job prints on a new worker.

#include "RoadFixture.h"

#include "core/CoreObjects.h"
#include "jobs/JobLog.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"
#include "support/ChildProcesses.h"
#include "support/RunProgram.h"

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>
#include <vector>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr const char* two_pages =
    "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n"
    "%%Page: 1 1\n0 0 0 1 setcmykcolor 72 72 100 100 rectfill showpage\n"
    "%%Page: 2 2\n1 0 0 0 setcmykcolor 72 72 100 100 rectfill showpage\n%%EOF\n";
constexpr const char* picture = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n"
                                "0 1 0 0 setcmykcolor 0 0 200 100 rectfill\n%%EOF\n";

// A job-log line's columns; the time columns hold a tab of their own, so
// the page count (column 14) is field 14 and the summary (column 10) field 10.
struct LoggedJob {
    std::string summary;
    int pages = 0;
    int printed = 0;
};

class JobRecordRoadTest : public RoadFixture {
protected:
    // The job log's lines by the document's file name.
    std::map<std::string, LoggedJob> logged_jobs() {
        std::map<std::string, LoggedJob> jobs;
        auto* log = dynamic_cast<JobLog*>(get_job_log());
        for (int32_t i = 0; log != nullptr && i < log->line_count(); ++i) {
            std::vector<wchar_t> line(size_t(log->line_length(i)) + 1);
            log->get_line(i, line.data(), int32_t(line.size()));
            std::vector<std::string> fields;
            std::stringstream columns(platform::to_utf8(line.data()));
            for (std::string field; std::getline(columns, field, '\t');)
                fields.push_back(field);
            if (fields.size() < 15)
                continue;
            const std::string document = fs::path(fields[0]).filename().string();
            jobs[document] = {fields[10], std::atoi(fields[14].c_str()),
                              std::atoi(fields[9].c_str())};
        }
        return jobs;
    }
    // A PDF made from PostScript by Ghostscript, as a print shop gets them.
    std::string pdf_of(const std::string& postscript) {
        const fs::path source = program.path().parent_path() / "source.ps";
        const fs::path made = program.path().parent_path() / "made.pdf";
        test_support::write_file(source, postscript);
        EXPECT_EQ(test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                             "-sDEVICE=pdfwrite", "-sOutputFile=" + made.string(),
                                             source.string()}),
                  0);
        return test_support::read_file(made);
    }
    // The queued job of the document, 0 when there is none.
    int32_t job_of(const std::string& document) {
        for (const int32_t id : get_the_job_list()->get_order())
            if (std::unique_ptr<Job> job(get_the_job_list()->get(id));
                job && platform::to_utf8(job->source_name) == document)
                return id;
        return 0;
    }

    fs::path output = press_output(L"DUD11x0");
};

TEST_F(JobRecordRoadTest, EveryJobKeepsItsRecordAndItsReason) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");

    // One job of each input type: each printed, each with its job-log line.
    const std::string pdf = pdf_of(two_pages);
    drop("pages.ps", two_pages);
    drop("picture.eps", picture);
    drop("pages.pdf", pdf);
    EXPECT_TRUE(
        tickle_until([&] { return logged_jobs().size() == 3 && queued_jobs().empty(); }, 180s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    EXPECT_EQ(pages_in(output).size(), 5u);
    std::map<std::string, LoggedJob> lines = logged_jobs();
    EXPECT_EQ(lines.size(), 3u);
    for (const auto& [document, pages] :
         {std::pair{"pages.ps", 2}, std::pair{"picture.eps", 1}, std::pair{"pages.pdf", 2}}) {
        SCOPED_TRACE(document);
        ASSERT_EQ(lines.count(document), 1u);
        EXPECT_EQ(lines[document].pages, pages);
        EXPECT_EQ(lines[document].printed, pages);
    }

    // A PDF cut before its cross-reference table: Ghostscript repairs it, the
    // job prints and its record says to check the proof.
    drop("repaired.pdf", pdf.substr(0, pdf.rfind("\nxref\n") + 1));
    EXPECT_TRUE(tickle_until(
        [&] { return logged_jobs().count("repaired.pdf") == 1 && queued_jobs().empty(); }, 120s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    EXPECT_EQ(pages_in(output).size(), 7u);
    EXPECT_NE(logged_jobs()["repaired.pdf"].summary.find(
                  "The PDF file was damaged and has been repaired; check the proof"),
              std::string::npos)
        << logged_jobs()["repaired.pdf"].summary;

    // The worker killed while it RIPs a job's second page: the job fails and
    // stays in the queue with its reason, no page of it printed; the system
    // log names the signal; the next job prints on a new worker.
    drop("endless.ps",
         "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n72 72 100 100 rectfill showpage\n"
         "(second page begun) print flush\n%%Page: 2 2\n{} loop\n");
    // The interpreter's output log shows it past the first page.
    const auto interpreter_said = [&](const std::string& text) {
        if (fs::exists(program / "PS Logs"))
            for (const auto& log : fs::directory_iterator(program / "PS Logs"))
                if (log.path().filename().string().starts_with("PS Out") &&
                    test_support::read_file(log.path()).find(text) != std::string::npos)
                    return true;
        return false;
    };
    ASSERT_TRUE(tickle_until([&] { return interpreter_said("second page begun"); }, 60s))
        << testing::PrintToString(queued_jobs());
    const int32_t id = job_of("endless.ps");
    ASSERT_NE(id, 0);
    const std::vector<test_support::ChildProcess> workers =
        test_support::children_running("PostScriptWorker");
    ASSERT_EQ(workers.size(), 1u);
    ASSERT_EQ(::kill(workers.front().pid, SIGKILL), 0);
    ASSERT_TRUE(tickle_until([&] { return state_of(id) == job_state::failed; }, 60s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    std::unique_ptr<Job> failed(get_the_job_list()->get(id));
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(platform::to_utf8(failed->get_summary_text())
                  .find("The PostScript interpreter stopped unexpectedly"),
              std::string::npos)
        << platform::to_utf8(failed->get_summary_text());
    EXPECT_EQ(failed->printed_count, 0);
    EXPECT_NE(system_log_text().find("its worker was ended by signal 9"), std::string::npos)
        << system_log_text();

    drop("next.ps", two_pages);
    EXPECT_TRUE(tickle_until([&] { return logged_jobs().count("next.ps") == 1; }, 60s))
        << testing::PrintToString(queued_jobs()) << system_log_text();
    EXPECT_EQ(pages_in(output).size(), 9u);
    EXPECT_EQ(state_of(id), job_state::failed)
        << "the failed job stays until the operator deletes it";
    // The reasons checked above are the run's error lines.
    logged();
}

} // namespace
