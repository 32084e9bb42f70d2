/*
 * Logs jobs and refused files through a JobLog, then reads them back as tab-separated lines, rows,
 * stored jobs or an export. The log spans two files in the fixture's program folder, jlog.txt for
 * the lines and jlog.dat for the stored jobs, and the two are checked separately because they can
 * hold different things. Calling open_log() a second time within a case shows what really reached
 * the disk. Inside the cases the plain name log is the JobLog under test, while this->log is the
 * fixture's own record of log output.
 */
#include "jobs/JobLog.h"

#include "JobFixture.h"

#include "foundation/TextCatalogue.h"
#include "jobs/JobState.h"
#include "support/FileSizeLimit.h"

namespace {

using job_test::JobFixture;
using test_support::read_file;
using test_support::wide;

// Keeps empty parts, so n separators give n + 1 parts: "a\t\tb" splits into "a", "" and "b", and
// an empty text into one empty part. The column counts below rely on this, as a tab at the end of
// a line adds a last, empty column.
std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// After the loop at stands just behind the last CR LF. For "a\r\nb\r\n" it moves 0, 3, 6 and ends
// at the text's size; an unfinished last line fails the check and is left out of the result. An
// empty text passes and gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
    return lines;
}

class JobLogTest : public JobFixture {
protected:
    std::wstring log_path() const { return wide(folders.program() / "jlog.txt"); }
    std::wstring data_path() const { return wide(folders.program() / "jlog.dat"); }

    // Opens the log in the order a case needs: construct on the text file, then load the data
    // file. The existence check comes before both, so nothing they do to the folder can change its
    // answer.
    std::unique_ptr<JobLog> open_log() {
        const bool first_start = !std::filesystem::exists(folders.program() / "jlog.dat");
        auto log = std::make_unique<JobLog>(log_path());
        log->load(data_path());
        // The message about a new list file is expected only when there was no data file. The
        // local log hides the fixture's member, hence this->.
        if (first_start)
            this->log.expect_new_list_file(data_path());
        return log;
    }
    // The buffer is one character longer than the line to leave room for the terminator, which is
    // cut off again at the end: a line of 5 characters uses a buffer of 6 and returns 5.
    static std::wstring line(JobLog& log, int32_t i) {
        std::wstring text(static_cast<size_t>(log.line_length(i)) + 1, L'\0');
        log.get_line(i, text.data(), static_cast<int32_t>(text.size()));
        text.resize(text.size() - 1);
        return text;
    }
    // The id is set by hand rather than drawn from a counter, so that the cases can compare with
    // fixed texts such as "41".
    Job logged_job(int32_t id, const std::wstring& name) {
        Job job = new_job(job_state::printable_again);
        job.id = id;
        job.job_name = name;
        return job;
    }
};

TEST_F(JobLogTest, HoursMinutesAndSeconds) {
    // Fractions are cut off, not rounded (59.99 stays at 59 seconds), and hours may take more than
    // two digits: 360000 / 3600 gives 100. 3725.9 is 1 hour, 2 minutes and 5.9 seconds.
    const std::pair<double, const wchar_t*> cases[] = {
        {3725.9, L"01:02:05"}, {0, L"00:00:00"}, {360000, L"100:00:00"}, {59.99, L"00:00:59"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(JobLog::format_hms(seconds), text) << seconds;
}

TEST_F(JobLogTest, LoggedJobIsLinedUpStoredAndReadBack) {
    auto log = open_log();
    Job job = logged_job(41, L"Brochure");
    // With neither path to show, the first column has to come from spool_path: /spool/00041.ps
    // gives 00041.ps.
    job.document_path.clear();
    job.submitted_path.clear();
    job.set_state(job_state::error);
    job.spool_path = L"/spool/00041.ps";
    job.settings.media_type = L"Glossy";
    job.settings.scale = 0.756;
    job.settings.tracking_code = L"T-7";
    log->add_job(job);

    ASSERT_EQ(log->line_count(), 1);
    const auto columns = split(line(*log, 0), L'\t');
    // Seven time texts fill two columns each.
    ASSERT_EQ(columns.size(), 33u + 7u);
    EXPECT_EQ(columns[0], L"00041.ps") << "the spool file's name stands in for the document";
    EXPECT_EQ(columns[2], L"Brochure");
    EXPECT_EQ(columns[3], L"<Glossy>") << "a media the printer type does not know";
    EXPECT_EQ(columns[4], L"<" + get_text(613) + L">") << "no page size at all";
    EXPECT_EQ(columns[6], L" ") << "clipped, with the page size unknown";
    EXPECT_EQ(columns[13], L"0.00x0.00");
    EXPECT_EQ(columns[25], L"0.756");
    EXPECT_EQ(columns[29], L"1") << "the flagged state";
    EXPECT_EQ(columns[30], L"41");
    EXPECT_EQ(columns[37], L"T-7");

    EXPECT_THROW(log->add_job(job), osl_logic_error);
    EXPECT_EQ(log->line_count(), 1) << "a job logged twice writes no second line";

    // The new log loads while the old one still exists, because the assignment destroys the old
    // one after open_log() has returned. What is read here was therefore written by add_job, not
    // by a destructor.
    log = open_log();
    // The caller owns the job that get_job returns. A job from checkout is different: it goes back
    // through undo_checkout.
    std::unique_ptr<Job> stored(log->get_job(41));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->source_kind, Job::source_recreated)
        << "the logged copy never deletes the job's files";
    EXPECT_EQ(stored->get_state(), job_state::error) << "loading leaves a flagged job as it was";
    EXPECT_EQ(log->line_count(), 1);
    Job* held = log->checkout(41);
    EXPECT_NE(held, nullptr) << "and not checked out";
    log->undo_checkout(41, held);
}

TEST_F(JobLogTest, RefusedFileIsLoggedWithItsError) {
    // Has to exist when the file is added. With it the refused file also gets a row, which get_row
    // finds below; the next case does without it.
    job_test::TestInputType unsupported(L"Unsupported", "%UNSUP");
    auto log = open_log();
    log->add_unsupported_file(L"/in/photo.xyz", L"Unknown file format\r\nsecond line", 52);

    const std::wstring text = line(*log, 0);
    const auto columns = split(text, L'\t');
    ASSERT_EQ(columns.size(), 33u + 10u + 1u) << "ten time texts and a tab after the last";
    EXPECT_EQ(columns[0], L"/in/photo.xyz");
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_EQ(columns[i], L" ");
    // CR and LF are replaced one for one, which is why two spaces stand between the sentences.
    EXPECT_EQ(columns[10], L"Unknown file format  second line") << "the log holds no line break";
    EXPECT_EQ(columns[13], L"0.00x0.00");
    EXPECT_EQ(columns[14], L"1");
    EXPECT_EQ(columns[18], L"00:00:00");
    EXPECT_EQ(columns[30], L"52");
    EXPECT_EQ(columns.back(), L"");

    JobLogRow row;
    ASSERT_TRUE(log->get_row(0, row));
    EXPECT_EQ(row.id, L"52");
    EXPECT_EQ(row.document_path, L"/in/photo.xyz");
    EXPECT_EQ(row.summary.find_first_of(L"\r\n"), std::wstring::npos);
    EXPECT_TRUE(row.name.empty());
    EXPECT_FALSE(row.reprintable || row.spool_present || row.needs_check);
}

TEST_F(JobLogTest, RefusedFileWithoutTheUnsupportedTypeLeavesOnlyItsLine) {
    auto log = open_log();
    log->add_unsupported_file(L"/in/photo.xyz", L"Unknown file format", 53);
    // The text side and the data side part ways here: one line is written, but the order of stored
    // jobs stays empty.
    EXPECT_EQ(log->line_count(), 1);
    EXPECT_TRUE(log->get_order().empty());
}

TEST_F(JobLogTest, ExportHasATitleLineAndALinePerJob) {
    auto log = open_log();
    Job first = logged_job(7, L"First");
    first.settings.scale = 0.756;
    Job second = logged_job(8, L"Second");
    second.settings.scale = 1.0;
    log->add_job(first);
    log->add_job(second);

    const auto exported = [&](bool with_proofing) {
        // Both exports go to the same path, so the second one also shows that an old export is
        // replaced and not added to: it has three lines again.
        const auto path = folders.program() / "export.txt";
        EXPECT_TRUE(log->export_text(wide(path), with_proofing));
        return lines_of(read_file(path));
    };
    const auto plain = exported(false);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].substr(0, 7), "Job ID\t");
    EXPECT_EQ(plain[0].back(), '\t') << "each title is followed by a tab";
    const auto first_values = split(platform::from_utf8(plain[1]), L'\t');
    ASSERT_EQ(first_values.size(), 39u);
    EXPECT_EQ(first_values[0], L"7");
    EXPECT_EQ(first_values[2], L"First");
    // The scale is exported as a rounded percentage: 0.756 becomes 76 and 1.0 becomes 100.
    EXPECT_EQ(first_values[20], L"76");
    EXPECT_EQ(split(platform::from_utf8(plain[2]), L'\t')[20], L"100");
    EXPECT_EQ(first_values[16], get_text(576)) << "page size unknown";
    EXPECT_EQ(first_values[30], get_text(576)) << "duplexing without a loaded printer type";

    const auto with_proofing = exported(true);
    ASSERT_EQ(with_proofing.size(), 3u);
    // 40 titles with a tab after each split into 41 parts, the last one empty. A job's line splits
    // into 40, one more than the 39 without proofing.
    EXPECT_EQ(split(platform::from_utf8(with_proofing[0]), L'\t').size(), 41u);
    EXPECT_EQ(split(platform::from_utf8(with_proofing[1]), L'\t').size(), 40u);
    EXPECT_EQ(split(platform::from_utf8(with_proofing[1]), L'\t')[33], get_text(639));
}

TEST_F(JobLogTest, AnExportToAFullDiskFailsAndLeavesTheOldExport) {
    auto log = open_log();
    // Ten jobs make the export too long for the limit of 2000 bytes set below.
    for (int32_t id = 20; id < 30; ++id)
        log->add_job(logged_job(id, L"Job"));
    const auto path = folders.program() / "export.txt";
    test_support::write_file(path, "the export of yesterday");
    {
        const test_support::FileSizeLimit full_disk(2000);
        // Without a working limit the export would succeed, and the checks after it would say
        // nothing about a full disk.
        ASSERT_TRUE(full_disk.active());
        EXPECT_FALSE(log->export_text(wide(path), false));
    }
    EXPECT_EQ(read_file(path), "the export of yesterday");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(JobLogTest, ClearEmptiesBothFilesAndTheWindow) {
    auto log = open_log();
    log->add_job(logged_job(9, L"Gone"));
    // The qualified name runs the base class's clear, which leaves the stored jobs to clear_data()
    // on the next line.
    log->LogFile::clear();
    log->clear_data();

    EXPECT_EQ(read_file(folders.program() / "jlog.txt"), "");
    EXPECT_EQ(read_file(folders.program() / "jlog.dat"), "");
    // Starts with one stale row, so the result is empty only if get_rows drops what the vector
    // held.
    std::vector<JobLogRow> rows(1);
    log->get_rows(rows);
    EXPECT_TRUE(rows.empty());

    // The data file exists but is empty, so open_log() does not treat this as a first start, and
    // the one line that loading adds has to be counted here.
    const size_t lines_before = this->log.lines().size();
    log = open_log();
    EXPECT_TRUE(log->get_order().empty());
    EXPECT_EQ(this->log.lines().size(), lines_before + 1) << "the empty data file is reported";
}

} // namespace
