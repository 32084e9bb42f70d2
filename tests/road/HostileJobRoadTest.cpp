// Hostile and broken jobs dropped into a hot folder of the running server:
// each ends with a text in its summary or the job log, leaves the machine
// free (nothing of it still runs) and lets the next job print.

#include "RoadFixture.h"

#include "core/CoreObjects.h"
#include "jobs/JobLog.h"
#include "jobs/JobState.h"
#include "platform/Unicode.h"

#include <chrono>
#include <optional>
#include <vector>

namespace {

using namespace road_test;
using namespace std::chrono_literals;

constexpr const char* one_page = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n"
                                 "0 0 0 1 setcmykcolor 72 72 100 100 rectfill showpage\n%%EOF\n";

// A one-page PDF cut off in its first object.
constexpr const char* cut_pdf =
    "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pa";

class HostileJobRoadTest : public RoadFixture {
protected:
    // What the server says of the document: its queued job's summary, else
    // the job log's line of it, else the system log's line of its refusal
    // with the reason before it; nothing while a job of it is still active.
    std::optional<std::string> settled_text(const std::string& document) {
        for (const int32_t id : get_the_job_list()->get_order()) {
            std::unique_ptr<Job> job(get_the_job_list()->get(id));
            if (platform::to_utf8(job->source_name) != document)
                continue;
            if (!is_flagged_state(job->get_state()))
                return std::nullopt;
            return platform::to_utf8(job->get_summary_text());
        }
        auto* log = dynamic_cast<JobLog*>(get_job_log());
        // The whole line: a job's line starts with its document, not a time.
        for (int32_t i = log != nullptr ? log->line_count() - 1 : -1; i >= 0; --i) {
            std::vector<wchar_t> line(size_t(log->line_length(i)) + 1);
            log->get_line(i, line.data(), int32_t(line.size()));
            const std::string text = platform::to_utf8(line.data());
            if (text.find(document) != std::string::npos)
                return text;
        }
        const std::vector<std::wstring> lines = logged_messages();
        for (size_t i = 1; i < lines.size(); ++i)
            if (platform::to_utf8(lines[i]).find("/" + document + " was refused") !=
                std::string::npos)
                return platform::to_utf8(lines[i - 1] + L" " + lines[i]);
        return std::nullopt;
    }

    // The queued job of the document, 0 when there is none.
    int32_t job_of(const std::string& document) {
        for (const int32_t id : get_the_job_list()->get_order()) {
            std::unique_ptr<Job> job(get_the_job_list()->get(id));
            if (platform::to_utf8(job->source_name) == document)
                return id;
        }
        return 0;
    }

    fs::path output = press_output(L"DUD11x0");
};

struct Hostile {
    const char* name;
    std::string file;
    std::string contents;
    // What its summary or job log line holds; null: only that there is one.
    const char* said;
    bool deleted_while_ripped = false;
    // A good job under a hostile name: it prints a page of its own.
    bool prints = false;
};

TEST_F(HostileJobRoadTest, EachHostileJobEndsWithATextAndTheNextJobPrints) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lines();
    add_hot_folder_and_press(L"Didav DUD 11x0");
    const Hostile cases[] = {
        {"an empty file", "empty.ps", "", "The file is not in a format the server can print."},
        {"a file that is not PostScript", "not-postscript.ps",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0garbage",
                     17),
         "The file is not in a format the server can print."},
        // A page size of its own does not size the raster: its page is placed
        // on the job's media, and prints.
        {"a huge page size of its own", "huge-page.ps",
         "%!PS\n<< /PageSize [100000 100000] >> setpagedevice showpage\n", nullptr, false, true},
        {"a huge resolution", "huge-resolution.ps",
         "%!PS\n<< /HWResolution [100000 100000] >> setpagedevice showpage\n",
         "higher than 10000 dpi"},
        {"a job that never ends, deleted", "forever.ps", "%!PS\n{} loop\n", "Deleted", true},
        {"reading outside psfs", "read-outside.ps",
         "%!PS\n(/etc/passwd) (r) file 100 string readstring\n", "invalidfileaccess"},
        {"writing outside psfs", "write-outside.ps",
         "%!PS\n(" + (program / "written.txt").string() + ") (w) file\n", "invalidfileaccess"},
        {"truncated PostScript", "truncated.ps",
         "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n0 0 0 1 setcmykcolor { 72 72 100",
         "syntaxerror"},
        {"a truncated PDF", "truncated.pdf", cut_pdf,
         "The PDF file could not be converted to PostScript: Error: Couldn't initialise file."},
        {"asking for memory without end", "memory.ps",
         "%!PS\n/a [] def { /a [ a 10000000 string ] def } loop\n", "VMerror"},
        // A double quote is one of the characters the server's file names may
        // not hold: refused with that reason, the file kept, nothing run.
        {"a name holding quotes, $( ), ; and spaces", "say \"cheese\"; $(touch pwned) now.ps",
         one_page, "holds characters that file names may not contain"},
    };
    size_t printed = 0;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        drop(c.file, c.contents);
        if (c.deleted_while_ripped) {
            int32_t id = 0;
            // Once its spooled size is recorded: the job log keeps only jobs
            // that brought data.
            ASSERT_TRUE(tickle_until(
                [&] {
                    if ((id = job_of(c.file)) == 0 || !is_rip_running_state(state_of(id)))
                        return false;
                    std::unique_ptr<Job> job(get_the_job_list()->get(id));
                    return job != nullptr && job->data_size != 0;
                },
                60s))
                << testing::PrintToString(queued_jobs());
            get_the_job_list()->delete_job(id);
        }
        drop("next.ps", one_page);
        const size_t expected = printed + (c.prints ? 2 : 1);
        std::optional<std::string> said;
        EXPECT_TRUE(tickle_until(
            [&] {
                said = settled_text(c.file);
                const int32_t job = job_of(c.file);
                // A deleted or printed job leaves the queue for the job log,
                // unless it is kept to be printed again.
                const bool ended =
                    c.deleted_while_ripped ? job == 0
                    : c.prints
                        ? job == 0 ? said.has_value() : state_of(job) == job_state::printable_again
                        : said.has_value();
                return ended && pages_in(output).size() >= expected;
            },
            // Filling the worker's memory to its ceiling takes the longest,
            // half a minute on a quiet machine under the sanitizers.
            300s))
            << testing::PrintToString(queued_jobs()) << system_log_text();
        printed = pages_in(output).size();
        EXPECT_EQ(printed, expected);
        if (c.said != nullptr) {
            ASSERT_TRUE(said);
            EXPECT_NE(said->find(c.said), std::string::npos) << *said;
        }
    }
    EXPECT_FALSE(fs::exists(program / "written.txt"));
    EXPECT_FALSE(fs::exists(program / "pwned"));
    EXPECT_FALSE(fs::exists("pwned")) << "a name is never run as a command";
    // The rows' error lines are the reasons checked above.
    logged();
}

} // namespace
